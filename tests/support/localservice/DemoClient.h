#pragma once
// What the end-to-end tests and benchmarks do with a whole client on the demo service: point it
// at the service's settings, sign a demo account in through the login window of a main window
// and wait until it is online with its data, open a chat and wait for its transcript, and read
// the commands a test writes to a second client's stdin. Header only: the service library
// itself knows no client.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>

#include <functional>
#include <memory>
#include <unistd.h>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "login/Login.h"
#include "login/Userframe.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/FakeLoginPrompts.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "zul/ZulMsgManager.h"

// Runs the event loop until `done` holds, without QTest's pauses between rounds (a benchmark
// stamps what it sees); false when `ms` passed first.
inline bool demoWaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Moves the whole lines `process` wrote since the last call into `lines`; `buffer` keeps the
// part of a line still being written.
inline void demoReadLines(QProcess& process, QByteArray& buffer, QStringList& lines) {
    buffer += process.readAllStandardOutput();
    int nl;
    while ((nl = buffer.indexOf('\n')) >= 0) {
        lines << QString::fromUtf8(buffer.left(nl));
        buffer.remove(0, nl + 1);
    }
}

// The first line from `process` starting with `prefix` (or "FAILED"), taken out of `lines`, waiting
// up to `ms`; "" when none came.
inline QString demoTakeLine(QProcess& process, QByteArray& buffer, QStringList& lines, const QString& prefix,
                            int ms) {
    QString found;
    demoWaitFor(
        [&] {
            demoReadLines(process, buffer, lines);
            for (int i = 0; i < lines.size(); ++i)
                if (lines.at(i).startsWith(prefix) || lines.at(i).startsWith(QLatin1String("FAILED"))) {
                    found = lines.takeAt(i);
                    return true;
                }
            return false;
        },
        ms);
    return found;
}

// The client talks to the service that wrote `settingsPath`, over plain HTTP on loopback, and
// the login window's notices are not shown.
// The contacts hub of the moment finished its first load.
inline bool hubLoaded() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    return hub && hub->isDataLoaded();
}

inline void demoUseService(const QString& settingsPath) {
    InstallSettings::setFilePath(settingsPath);
    setUseHttpsScheme(false);
    static FakeLoginPrompts quietLogin; // for the rest of the run
}

// Types the demo account and its password into the login window and presses Enter, then waits
// up to `ms` until the client is signed in, online, has its data loaded and `alsoReady` holds.
// On failure `missing` (when given) names the first of these that did not come.
inline bool demoSignIn(MainWindow& main, const QString& account, int ms,
                       const std::function<bool()>& alsoReady = {}, QString* missing = nullptr) {
    auto fail = [missing](const char* what) {
        if (missing)
            *missing = QString::fromLatin1(what);
        return false;
    };
    Login* login = main.loginWindow();
    if (!QTest::qWaitForWindowExposed(login))
        return fail("login window not shown");
    QLineEdit* box = login->form().login_account->box()->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    // A remembered account may fill the box already.
    box->clear();
    QTest::keyClicks(box, account);
    QTest::keyClicks(login->form().login_passwd, QStringLiteral("Demo@2026"));
    bool signedIn = false;
    const QMetaObject::Connection c =
        QObject::connect(&main, &MainWindow::sigSignedIn, [&signedIn] { signedIn = true; });
    QTest::keyClick(login, Qt::Key_Return);
    const bool ready = QTest::qWaitFor(
        [&] {
            return signedIn && main.msgManager()->isOnline() && hubLoaded() && (!alsoReady || alsoReady());
        },
        ms);
    QObject::disconnect(c);
    if (ready)
        return true;
    if (!signedIn)
        return fail("not signed in");
    if (!main.msgManager()->isOnline())
        return fail("not online");
    if (!hubLoaded())
        return fail("data not loaded");
    return fail("not ready");
}

// demoSignIn of a test's own client that then works with chats: also waits for the chat
// manager, up to 50 s in all (15 s to sign in, 10 s online, 10 s the chat manager, 15 s the data).
inline bool demoChatSignIn(MainWindow& main, const QString& account, QString* missing) {
    return demoSignIn(
        main, account, 50000, [] { return MsgChatManager::instance() != nullptr; }, missing);
}

inline MsgCarrierForm* demoChatForm() {
    MsgChatManager* mgr = MsgChatManager::instance();
    return mgr ? qobject_cast<MsgCarrierForm*>(mgr->carrierWidget()) : nullptr;
}

inline MsgChatBaseControl* demoChatPage(MsgCarrierForm* form = demoChatForm()) {
    MsgChatEntry* e = form ? form->currentEntry() : nullptr;
    return e ? qobject_cast<MsgChatBaseControl*>(e->page.data()) : nullptr;
}

// Waits up to `ms` for the chat window's page of `id` with its transcript loaded; null when it
// did not come, or with `orUnloaded` the page of `id` even while its transcript still loads.
inline MsgChatBaseControl* demoWaitForChat(const QString& id, int ms, bool orUnloaded = false) {
    MsgChatBaseControl* page = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            page = demoChatPage();
            return page && page->chatObjId() == id && page->isContentLoaded();
        },
        ms);
    if (loaded)
        return page;
    return orUnloaded && page && page->chatObjId() == id ? page : nullptr;
}

// Shows the chat of `id` (a chat widget type) as a click in the lists does, then demoWaitForChat.
inline MsgChatBaseControl* demoOpenChat(int type, const QString& id, int ms, bool orUnloaded = false) {
    MsgChatManager::instance()->recvShowUserChatWinSig(type, id);
    return demoWaitForChat(id, ms, orUnloaded);
}

// Loads older pages into `page`, as a reader scrolling up for them does, until `found` holds or
// `pages` pages came without it. What the page shows on opening depends on how far the sign-in's
// synchronisation had got, and of the history it fills in later only the last day's part reaches
// an open page: a test looking for an older message asks for it as the reader would.
// `found` may look at the drawn page: each page is first drawn whole (no block left standing in).
inline bool demoLoadOlderUntil(MsgChatBaseControl* page, const std::function<bool()>& found, int pages = 5) {
    QWebFrame* frame = page->contentWidget()->webView()->page()->mainFrame();
    const auto drawn = [&] {
        return demoWaitFor(
            [frame] { return frame->findAllElements(QStringLiteral("div[lazyblock]")).count() == 0; }, 5000);
    };
    for (int i = 0; i < pages && !(drawn() && found()); ++i) {
        const int before = page->contentWidget()->records().size();
        page->slotLoadMoreMsg();
        demoWaitFor([&] { return page->contentWidget()->records().size() > before; }, 5000);
    }
    return drawn() && found();
}

// Calls `onLine` for every line written to stdin; the event loop ends when stdin closes.
inline std::unique_ptr<QSocketNotifier>
demoReadStdinLines(const std::function<void(const QString&)>& onLine) {
    auto input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(input.get(), &QSocketNotifier::activated, [pending, onLine] {
        char buf[1024];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending->append(buf, int(n));
        int nl;
        while ((nl = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending->left(nl));
            pending->remove(0, nl + 1);
            onLine(line);
        }
    });
    return input;
}
