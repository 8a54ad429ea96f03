#pragma once
// One row of the external contact list: name, address, phone, and in the manage form the
// write, delete and edit buttons shown while the pointer is over the row.

#include <QString>
#include <QWidget>

namespace Ui {
class EmailExternalContactListWidgetItem;
}

class EmailExternalContactListWidgetItem : public QWidget {
    Q_OBJECT
public:
    EmailExternalContactListWidgetItem(QWidget* parent, bool find);
    ~EmailExternalContactListWidgetItem() override;

    void setContact(const QString& nickName, const QString& address, const QString& tel, const QString& uuid);
    QString contactId() const { return m_contactId; }
    void setShown(const QString& name, const QString& address, const QString& tel);
    QString shownName() const;
    QString shownAddress() const;
    QString shownPhone() const;
    bool buttonsVisible() const;
    // The name a contact is shown with: its nick name or the address before "@", without any
    // non-word character, at most 20 characters.
    static QString displayName(const QString& nickName, const QString& address);

signals:
    void sigClickDeleteItem(QString itemId);
    void sigClickWriteEmailItem(QString mailBox);
    void sigClickEditItem(QString id, QString name, QString mailBox, QString phone);

public slots:
    void setButtonManage(bool isEnabled);
    void on_contactsDeleteButton_clicked();
    void on_contactsSendEmainButton_clicked();
    void on_contactsEditButton_clicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Ui::EmailExternalContactListWidgetItem* m_ui = nullptr;
    bool m_find = false;
    QString m_contactId;
};
