#pragma once
// One row of the staff chooser: a check box with the user's name that keeps the user id. A left
// press flips it at once.

#include <QCheckBox>

class SelectStaff_checkbox : public QCheckBox {
    Q_OBJECT
public:
    static const QString& rowStyle();

    explicit SelectStaff_checkbox(const QString& userId, QWidget* parent = nullptr);
    QString userId() const { return m_userId; }

signals:
    void sig_userChecked(QString id, bool checked);

public slots:
    void on_stateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    QString m_userId;
};
