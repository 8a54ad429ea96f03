#pragma once
// What belongs to one signed-in user, from sign-in to sign-out: the user's values (the request
// token and ids, the user's details: SignedInValues, current while the session lives), the
// per-user stores (SessionStores: opened at its start in the user's own folder, with the user's
// password, owned by it and answered by the stores' manager while it has them in place) and
// the managers that keep them in step with the server or move the user's files: the task and mail
// synchronisations and the file transfers. Made by the program's root after the login succeeded,
// destroyed at sign-out; a second session in the same process opens the second user's files and
// its requests carry the second user's token. After it, the session accessors answer empty.
//
// Its synchronisations are handed to what it makes, never reached through a static. While a
// session lives, MailBodyCuts::instance() and EmailCtrlModel::instance() return its objects;
// before and after, they return null. Main thread.

#include "app/SignedInValues.h"
#include "web/WebViewDeps.h"

#include <QPointer>
#include <QString>

#include <memory>

class ChatManagerTransferOps;
class DBManager;
class DirectoryLookup;
class EmailCtrlModel;
class MailBodyCuts;
class SessionStores;
class UserStoreSource;
class FileTransferManager;
class SyncInBoxManager;
class SyncManager;

class UserSession {
public:
    // Whose session it is and the token its requests carry.
    struct Values {
        QString userId;
        QString companyId;
        QString token;
    };
    // Those a sign-in in progress gathered (the accessors' answers outside a session).
    static Values signedInValues();

    // Which parts a session starts. The file transfers need the relay of a signed-in engine.
    enum class Transfers { Start, None };

    // Takes over what the sign-in gathered of the user (SignedInValues::takeGathered()), with the
    // ids and token of `values`; they are current before anything starts. The user's stores are
    // put in place in `manager` (the stores' manager, which outlives the session) until the
    // release; the mail windows, which may stay open after the session, work on the manager,
    // which answers null once the stores are closed. `webViews` outlive the session; its mail
    // windows' views are given them. The mail windows name colleagues from `directory` (null:
    // none), which outlives it.
    UserSession(DBManager& manager, const Values& values, const WebViewDeps& webViews,
                DirectoryLookup* directory, Transfers transfers = Transfers::Start);
    // The user's work ends (the sign-out's release): stops the transfers and the synchronisations
    // (their threads have ended on return) and closes the user's stores, which the stores'
    // manager stops answering. The values stay current
    // until the session goes, for what the windows and managers write of the user as they go.
    // Once; later calls do nothing.
    void release();
    // Releases when not done yet; only then its values stop being current.
    ~UserSession();
    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;

    // The session alive now, or null.
    static UserSession* current();

    // Whose session it is.
    const QString& userId() const { return m_userId; }
    // The user's stores, opened at the session's start in the user's folder; null once released.
    SessionStores* stores() const { return m_stores.get(); }
    SyncManager* taskSync() const { return m_taskSync.get(); }
    SyncInBoxManager* mailSync() const { return m_mailSync.get(); }
    // The user's mail windows (EmailCtrlModel::instance()) and body cuts (MailBodyCuts::instance()).
    EmailCtrlModel* mailWindows() const { return m_mailWindows.get(); }
    MailBodyCuts* mailCuts() const { return m_mailCuts.get(); }
    // Null once the file transfers were stopped (the release stops them first).
    FileTransferManager* transfers() const;

private:
    void openStores();
    void closeStores();

    DBManager& m_manager;
    const QString m_userId;
    bool m_released = false;
    SignedInValues m_values;
    SignedInValues* m_previousValues = nullptr;
    std::unique_ptr<SessionStores> m_stores;
    UserStoreSource* m_previousStores = nullptr;
    std::unique_ptr<SyncManager> m_taskSync;
    std::unique_ptr<SyncInBoxManager> m_mailSync;
    // The cuts of the user's mail bodies, which the mail pages and windows show.
    std::unique_ptr<MailBodyCuts> m_mailCuts;
    std::unique_ptr<EmailCtrlModel> m_mailWindows;
    // What the file transfers ask of the chat manager; outlives them.
    std::unique_ptr<ChatManagerTransferOps> m_transferChats;
    QPointer<FileTransferManager> m_transfers;
};
