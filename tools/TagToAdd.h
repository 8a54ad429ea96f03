#pragma once
// One tag put aside in the tag picker: its name followed by "；"; a click edits it in place, a
// delete mark removes it. A tag handed in with an identifier loses it once its name is edited.

#include <QWidget>

class QLabel;
class QLineEdit;

class TagToAdd : public QWidget {
    Q_OBJECT
public:
    TagToAdd(const QString& tagId, const QString& tagName, QWidget* parent = nullptr);
    ~TagToAdd() override;
    QString tagId() const { return m_tagId; }
    QString tagName() const { return m_tagName; }
    QLabel* dispLabel() const { return m_disp; }
    QWidget* editWidget() const { return m_edit; }
    QLineEdit* lineEdit() const { return m_line; }
    QLabel* delLabel() const { return m_del; }

signals:
    void sigTagEditFinished(QString curTagName, QString preTagId, QString preTagName);
    void sigDel();

public slots:
    void on_lineEdit_editingFinished();
    void on_lineEdit_textChanged(QString arg1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_tagId;
    QString m_tagName;
    QLabel* m_disp;
    QWidget* m_edit;
    QLineEdit* m_line;
    QLabel* m_del;
};
