#pragma once
// One finished recipient of the mail address editor, a rounded token with a close button. Keeps
// name, address and id (a user id, a contact uuid, or empty for a typed address).

#include <QLineEdit>

class QPushButton;

class MailAddrDisp : public QLineEdit {
    Q_OBJECT
public:
    MailAddrDisp(const QString& name, const QString& mail, const QString& id, int height,
                 QWidget* parent = nullptr);

    void setAddr(const QString& name, const QString& mail, const QString& id);
    QString getName() const { return m_name; }
    QString getMail() const { return m_mail; }
    QString getId() const { return m_id; }
    QPushButton* closeButton() const { return m_close; }

signals:
    void deleteDisp(QWidget* widget);
    void focusLeft(QWidget* widget);
    void focusRight(QWidget* widget);

public slots:
    void slotCloseBtnClicked();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showValues();
    void placeCloseButton();

    QString m_name;
    QString m_mail;
    QString m_id;
    QPushButton* m_close = nullptr;
};
