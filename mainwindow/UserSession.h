#pragma once
// What belongs to one signed-in user, from sign-in to sign-out: the user's request values, the
// per-user stores (in the user's own folder, with the user's password) and the managers that
// keep them in step with the server or move the user's files: the task and mail
// synchronisations and the file transfers. Made after the login succeeded, destroyed at
// sign-out; a second session in the same process opens the second user's files.
//
// While a session lives, SyncManager::instance(), SyncInBoxManager::instance(),
// MailBodyCuts::instance() and EmailCtrlModel::instance() return its objects; before and after,
// they return null. Main thread.

#include "web/WebViewDeps.h"

#include <QPointer>
#include <QString>

#include <memory>

class ChatManagerTransferOps;
class DirectoryLookup;
class EmailCtrlModel;
class MailBodyCuts;
class FileTransferManager;
class SyncInBoxManager;
class SyncManager;

class UserSession {
public:
    struct Values {
        QString userId;
        QString companyId;
        QString token;
    };
    // The values the login left in the process's session values.
    static Values signedInValues();

    // Which parts a session starts. The file transfers need the relay of a signed-in engine.
    enum class Transfers { Start, None };

    // `webViews` outlive the session; its mail windows' views are given them. The mail windows
    // name colleagues from `directory` (null: none), which outlives the session.
    UserSession(const Values& values, const WebViewDeps& webViews, DirectoryLookup* directory,
                Transfers transfers = Transfers::Start);
    // Stops the transfers and the synchronisations (their threads have ended on return), then
    // closes the user's stores.
    ~UserSession();
    UserSession(const UserSession&) = delete;
    UserSession& operator=(const UserSession&) = delete;

    // The session alive now, or null.
    static UserSession* current();

    const Values& values() const { return m_values; }
    SyncManager* taskSync() const { return m_taskSync.get(); }
    SyncInBoxManager* mailSync() const { return m_mailSync.get(); }
    // The user's mail windows (EmailCtrlModel::instance()) and body cuts (MailBodyCuts::instance()).
    EmailCtrlModel* mailWindows() const { return m_mailWindows.get(); }
    MailBodyCuts* mailCuts() const { return m_mailCuts.get(); }
    // Null once the file transfers were stopped (the release stops them first).
    FileTransferManager* transfers() const;

private:
    void openStores();

    Values m_values;
    std::unique_ptr<SyncManager> m_taskSync;
    std::unique_ptr<SyncInBoxManager> m_mailSync;
    SyncManager* m_previousTaskSync = nullptr;
    SyncInBoxManager* m_previousMailSync = nullptr;
    // The cuts of the user's mail bodies, which the mail pages and windows show.
    std::unique_ptr<MailBodyCuts> m_mailCuts;
    std::unique_ptr<EmailCtrlModel> m_mailWindows;
    // What the file transfers ask of the chat manager; outlives them.
    std::unique_ptr<ChatManagerTransferOps> m_transferChats;
    QPointer<FileTransferManager> m_transfers;
};
