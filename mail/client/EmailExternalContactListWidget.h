#pragma once
// The user's external mail contacts, page 0 of the address book: rows from the contact store in
// its order, then the contacts added while the list is open. Manage form: rows write, edit and
// delete (server first); find form: rows carry check marks.

#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class ActInBoxContactDelete;
class EmailAddContact;
class EmailExternalContactListWidgetItem;
class UserStoreSource;

class EmailExternalContactListWidget : public QListWidget {
    Q_OBJECT
public:
    // The rows are the contacts of the contact store of `stores`, which outlive the list.
    EmailExternalContactListWidget(UserStoreSource& stores, QWidget* parent, bool find);
    ~EmailExternalContactListWidget() override;

    bool selectContactById(const QString& id);
    void checkedMailAddrs(QStringList& out) const;
    EmailExternalContactListWidgetItem* rowWidget(int row) const;
    EmailAddContact* editorOf(const QString& id) const { return m_editors.value(id); }
    bool isDeletionPending(const QString& id) const { return m_deletions.contains(id); }

signals:
    void sigFindExtContactDisplay();
    void sigUpdataFindExternalContactsList();

public slots:
    void slotClickDeleteItem(QString itemId);
    void slotHandleDeleteAct(bool result, QString message, QString itemId);
    void slotClickWriteEmailItem(QString mailBox);
    void slotClickEditItem(QString id, QString name, QString mailBox, QString phone);
    void slotModifContactMsgFinish(QString id, QString name, QString mailBox, QString phone);
    void slotClearEditEmailContactMap(QString mailBox, QString id);
    void slotOnClickedListWidget(QModelIndex index);
    void slotEmailAddContactUpdata(QString contactId);

private:
    void addContactRow(const QString& nickName, const QString& address, const QString& tel,
                       const QString& uuid);
    int findRowById(const QString& id) const;
    void contactsChanged();

    UserStoreSource& m_stores;
    bool m_find = false;
    QMap<QString, ActInBoxContactDelete*> m_deletions;
    QMap<QString, QPointer<EmailAddContact>> m_editors;
};
