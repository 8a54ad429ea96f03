#pragma once
// The one place through which the client reaches its local data files: the remembered-accounts
// database of the installation, the self-built groups file and the per-user databases. The
// signed-in session opens its user's stores at its start, each with the path in the user's
// folder and the user's password, owns them and puts them in place here (useStores) until its
// end. A getter answers the store of the source in place, null with none: no store opens itself.

#include <QAtomicPointer>
#include <QString>

#include "storage/UserStoreSource.h"

class DBUsers;

namespace DBFile {
inline constexpr const char* Users = "en_user.db";
inline constexpr const char* Groups = "groups.xml";
inline constexpr const char* Org = "en_org.db";
inline constexpr const char* Task = "en_task.db";
inline constexpr const char* TaskDraft = "en_taskdraft.db";
inline constexpr const char* ChatRecord = "en_chatrecord.db";
inline constexpr const char* ChatContact = "en_chatcontact.db";
inline constexpr const char* Inbox = "en_inbox.db";
inline constexpr const char* InboxContact = "en_inbox_contact.db";
inline constexpr const char* MailDraft = "en_maildraft.db";
inline constexpr const char* Setting = "en_setting.db";
} // namespace DBFile

class StoreDamageNotice;

// It is itself a source: its getters answer the stores of the source in place, so what is made
// before a sign-in can be handed the manager and reach each session's stores in turn.
class DBManager : public UserStoreSource {
public:
    // `damage` (may be null: nobody is told) hears of every store set aside; it outlives the
    // manager.
    explicit DBManager(StoreDamageNotice* damage = nullptr);
    ~DBManager() override;
    DBManager(const DBManager&) = delete;
    DBManager& operator=(const DBManager&) = delete;

    // The first manager made and still alive (the sign-in's), or null. Any thread: its owner
    // outlives the threads that ask (the session stops them before the stores close).
    static DBManager* instance();

    DBUsers* userDb();

    DBOrg* orgDb() override;
    DBTask* taskDb() override;
    DBTaskDraft* taskDraftDb() override;
    DBChatRecord* chatRecordDb() override;
    DBChatContact* chatContactDb() override;
    DBInbox* inboxDb() override;
    DbInBoxContact* inboxContactDb() override;
    DBMailDraft* mailDraftDb() override;
    DbMsgSetting* settingDb() override;
    SelfGroupFile* groupsFile() override;

    // Six lower-case hexadecimal characters derived from the signed-in user's id; the same for
    // that user on every machine and at every sign-in. Never stored.
    QString databasePassword() const;
    static QString databasePasswordFor(const QString& userId);
    // The remembered-accounts password (installation setting "database/userDbPassword").
    QString userDbPassword() const;

    static QString userDbPath();
    // The per-user file in the signed-in user's db folder; "" before sign-in.
    static QString perUserDbPath(const char* fileName);
    // The per-user file in `userId`'s db folder; "" for an unusable id.
    static QString perUserDbPathFor(const QString& userId, const char* fileName);

    // Makes `stores` (null: none) the source the getters answer from and hands back the previous
    // one. `stores` outlives its time here. Main thread.
    UserStoreSource* useStores(UserStoreSource* stores);
    // Waits for the shared pool's jobs and closes the source's stores. The caller has stopped
    // everything that still uses them (the user's synchronisation threads). Main thread.
    void closeUserStores();
    void closeStores() override { closeUserStores(); }
    StoreDamageNotice* damageNotice() const { return m_damage; }

private:
    StoreDamageNotice* const m_damage;
    QAtomicPointer<UserStoreSource> m_stores;
};
