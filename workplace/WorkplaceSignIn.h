#pragma once
// The first part of the running program, made of nothing above the login window: it makes the
// stores' manager, prepares the process, makes the login window's verification pictures' fetchers,
// makes the program's downloader (which the login window and the workplace's readers are given
// for the head pictures) and the running processes' list, makes the first of the long-lived managers (engine,
// engine link, signal hub given the link and the root's reader of the newest chat records), starts the
// engine and shows the login window. The workplace made at sign-in takes the login window over, uses these
// managers and hands them back here to be destroyed last, in reverse order of their making; the stores'
// manager goes after everything else.

#include "mainwindow/StoreResetNotice.h"
#include "platform/ProcessList.h"

#include <QPointer>

#include <memory>

class DBManager;
class Downloader;
class LastChatRecordLookup;
class Login;
class LoginWebWindows;
class QSharedMemory;
class Qv_PublicSignal;
class ServerVerifyCodes;
class ZulHubEngineLink;
class ZulMsgManager;

class WorkplaceSignIn {
public:
    // `loginPages` makes the login window's web pages; the signal hub reads the newest chat records
    // through `chatRecords`. Both outlive this.
    WorkplaceSignIn(LoginWebWindows* loginPages, LastChatRecordLookup& chatRecords);
    ~WorkplaceSignIn();
    WorkplaceSignIn(const WorkplaceSignIn&) = delete;
    WorkplaceSignIn& operator=(const WorkplaceSignIn&) = delete;

    // The stores' manager, which answers the per-user stores of the session in place; what the
    // workplace makes is handed it.
    DBManager& stores() const { return *m_stores; }
    Downloader* downloader() const { return m_downloader.get(); }
    ZulMsgManager* msgManager() const { return m_msgManager.get(); }
    ZulHubEngineLink* hubLink() const { return m_hubLink.get(); }
    Qv_PublicSignal* publicSignal() const { return m_publicSignal.get(); }
    Login* login() const;
    QSharedMemory* ownSegment() const;
    QSharedMemory* secondSegment() const;

    // The main window takes the login window and its segments over: they are no longer deleted
    // here.
    void handOverLoginWindow();
    // In reverse order of their making, the engine last.
    void destroyManagers();

private:
    // Tells the user of a damaged store set aside; the stores' manager is given it, so it comes
    // before.
    StoreResetNotice m_storeResetNotice;
    // The stores' manager: the preparation and the login window read the
    // users store, the sessions open and close the per-user stores through it. Made first, gone
    // last.
    std::unique_ptr<DBManager> m_stores;
    // Made after the process is prepared, in this order; they go last, after the managers.
    std::unique_ptr<ServerVerifyCodes> m_verifyCodes;
    // The small downloads' queue (Downloader::instance()); it outlives everything that queues.
    std::unique_ptr<Downloader> m_downloader;
    std::unique_ptr<ZulMsgManager> m_msgManager;
    std::unique_ptr<ZulHubEngineLink> m_hubLink;
    std::unique_ptr<Qv_PublicSignal> m_publicSignal;
    // The running clients, which the login window looks through for an account signed in
    // elsewhere; it outlives the window, also after the hand-over.
    ProcProcessList m_processes;
    QPointer<QSharedMemory> m_ownSegment;
    QPointer<QSharedMemory> m_secondSegment;
    QPointer<Login> m_login;
    bool m_handedOver = false;
};
