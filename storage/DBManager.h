#pragma once
// The one place through which the client reaches its local data files: the remembered-accounts
// database of the installation, the self-built groups file and the per-user databases. The
// signed-in session opens its user's stores at its start, each with the path in the user's
// folder and the user's password (openUserStore), and closes them at sign-out. A getter builds the
// path and password of the user of the moment and hands them to the store's instance function:
// the open store for its own file, null for another file (never another user's store); with none
// open (outside a session, as in tests) the first call opens it.
//
// The getters of the per-user stores are defined beside their stores (each a single line calling
// perUserStore), so this library does not depend on the subsystems that use it.

#include <QString>

class DBUsers;
class DBOrg;
class DBTask;
class DBTaskDraft;
class DBChatRecord;
class DBChatContact;
class DBInbox;
class DbInBoxContact;
class DBMailDraft;
class DbMsgSetting;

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

class DBManager {
public:
    // `damage` (may be null: nobody is told) hears of every store set aside; it outlives the
    // manager.
    explicit DBManager(StoreDamageNotice* damage = nullptr);
    ~DBManager();
    DBManager(const DBManager&) = delete;
    DBManager& operator=(const DBManager&) = delete;

    // The first manager made and still alive (the sign-in's), or null. Any thread: its owner
    // outlives the threads that ask (the session stops them before the stores close).
    static DBManager* instance();

    DBUsers* userDb();
    // The process-wide holder of the groups file's path ("groups.xml" in the user's db folder).
    QString* groupsStore();

    DBOrg* orgDb();
    DBTask* taskDb();
    DBTaskDraft* taskDraftDb();
    DBChatRecord* chatRecordDb();
    DBChatContact* chatContactDb();
    DBInbox* inboxDb();
    DbInBoxContact* inboxContactDb();
    DBMailDraft* mailDraftDb();
    DbMsgSetting* settingDb();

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

    // Opens `userId`'s store of a kind: its file in the user's folder, with the user's password.
    // Null when another file of the kind is open (its stores are closed first).
    template <class Store> Store* openUserStore(const QString& userId, const char* fileName) {
        Store* store = Store::instance(perUserDbPathFor(userId, fileName), databasePasswordFor(userId));
        if (store)
            noteOpened(&Store::closeInstance, userId);
        return store;
    }
    // Sets the groups file's path to the one in `userId`'s folder.
    void openGroupsStore(const QString& userId);

    // Every per-user store kind has a static closeInstance() that deletes the one it holds.
    template <class Store> Store* perUserStore(const char* fileName) {
        Store* store = Store::instance(perUserDbPath(fileName), databasePassword());
        if (store)
            noteOpened(&Store::closeInstance);
        return store;
    }

    using Closer = void (*)();
    // Closes every per-user store opened so far and forgets the groups file's path: the next
    // getter call opens the files of the user signed in then. The caller has stopped everything
    // that still uses them (the user's synchronisation threads). Main thread.
    void closeUserStores();
    // Called with the same closer for each kind; a kind closes once however often it was opened.
    // The first store noted since the last close names whose stores are open (`userId`, or the
    // request user of the moment).
    void noteOpened(Closer closer, const QString& userId = QString());
    // Whose folder the open per-user stores are in: the user id of the first store opened since
    // the last close ("" when none is open, or when opened before sign-in).
    QString storesOpenedFor() const;
    bool hasOpenUserStores() const;
    StoreDamageNotice* damageNotice() const { return m_damage; }

private:
    StoreDamageNotice* const m_damage;
};

// What a store's instance() hands when `open` is its open store and `path` was asked: the store for
// its own file, null for any other (a store of another user's folder is never handed out).
template <class Store> Store* ifOpenedAt(Store* open, const QString& path) {
    return open->dbPath() == path ? open : nullptr;
}
