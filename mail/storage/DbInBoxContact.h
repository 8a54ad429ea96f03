#pragma once
// The user's external mail contacts ("en_inbox_contact.db"): addresses outside the organisation
// with a name and a telephone number, deleted ones kept as rows with status 1 and hidden from
// every read, and the highest contact version, from which the next contact list is asked.
// Lists are sorted by the pinyin of the names, which the store computes when it writes. One
// store per process; any thread may call it.

#include "api/MailRecords.h"
#include "mail/storage/MailRebuiltStore.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class UserStoreSource;

class DbInBoxContact : public MailRebuiltStore {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 1;

    DbInBoxContact(const QString& dbPath, const QString& password);
    ~DbInBoxContact() override;

    static QStringList createTableSqls();
    static QStringList dropTableSqls();
    // The list and its version are rebuilt together, also from a newer file, so the next list
    // comes whole from -1.
    bool upgradesNewerFiles() const override { return true; }

    // -1 when the store cannot be opened or is fresh; 0 when the version cannot be read.
    int getMaxVersion();
    // Writes the contacts (replacing those of the same uuid) and sets the stored version to the
    // highest of the list, also when that is lower. False, nothing changed, for an empty list or
    // when any statement fails.
    bool syncContacts(const QList<InBoxContactInfo>& contacts);
    bool saveContact(const QString& uuid, const QString& address, const QString& tel, const QString& nickName,
                     int version, int status);

    // A live contact: uuid, address, tel, name and its pinyin filled; false, untouched, else.
    bool getContactById(InBoxContactInfo& contact, const QString& uuid);
    // The live contact of this exact address with the highest version, when that is not 0:
    // uuid, address, name and pinyin filled (not the tel); an empty uuid when there is none.
    InBoxContactInfo getContactByAddress(const QString& address);
    // The name of the live contact of this address in the contact store of `stores`; empty when
    // there is none, and before sign-in: with no user folder yet a lookup must not make the
    // process's store, or it would keep an empty path for the whole run.
    static QString signedInNickName(UserStoreSource& stores, const QString& address);
    // Appends the live contacts, by the pinyin of their names.
    bool getAllContacts(QList<InBoxContactInfo>& contacts);

private:
    QReadWriteLock m_lock;
    const QString TBL_INBOX_CONTACTLIST = QStringLiteral("TBL_INBOX_CONTACTLIST");
    const QString TBL_INBOX_CONTACTVERSION = QStringLiteral("TBL_INBOX_CONTACTVERSION");
};
