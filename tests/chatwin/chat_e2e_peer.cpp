// A demo person's client started in a second process (DemoPeerProcess): signs in as
// QV_E2E_ACCOUNT (zhangwei when unset), answers "SIGNED", then for each line on stdin:
//   "ROW <type> <id> <n>"  waits up to 10 s until his recent row of that conversation shows n
//                          unread, and answers "ROW <what it shows>" (-1: no row);
//   "OPEN <type> <id> [<file>]"
//                          opens the conversation as a click in the lists does (he reads it),
//                          waits up to 20 s for <file> to be offered when named, and answers
//                          "OPENED <the offered files' names, joined by |>";
//   "LAST <type> <id> <text>"
//                          waits up to 15 s until the conversation's newest message, as his
//                          lists sum it up, contains <text> (his client has stored it), and
//                          answers "LAST <that summary>";
//   "HEAD"                 waits up to 15 s until the title's head shows a picture of the
//                          head-icon folder, and answers "HEAD <the picture it shows>".
// It signs out when stdin closes.

#include <QApplication>
#include <QElapsedTimer>
#include <QWebFrame>
#include <QWebView>

#include <cstdio>

#include "app/UserPaths.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/LatelyListNode.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "mainwindow/MainHead.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/localservice/DemoClient.h"
#include "ui/frame/RoundImageWidget.h"
#include "workplace/Workplace.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int unreadShown(int type, const QString& id) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const LatelyListNode* row = hub ? hub->findLatelyNode(id, type) : nullptr;
    return row ? row->unreadCount() : -1;
}

// The names of the offline files the transcript offers, as drawn.
QString offeredFiles(MsgChatBaseControl* page) {
    QWebView* view = page ? page->contentWidget()->findChild<QWebView*>() : nullptr;
    if (!view)
        return QString();
    return view->page()
        ->mainFrame()
        ->evaluateJavaScript(QStringLiteral(
            "Array.prototype.map.call(document.querySelectorAll('a[onclick*=\"downloadOfflineFile\"]'),"
            " function(a) { return a.textContent; }).join('|')"))
        .toString();
}

// The summary of a conversation's newest message in his lists.
QString summaryOf(int type, const QString& id) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return QString();
    if (type == GROUP_CHAT_WIDGET) {
        const Im_GroupItem* group = hub->getGroupItem(id);
        return group ? group->lastMessage() : QString();
    }
    const Im_UserItemData* user = hub->getUserItem(id);
    return user ? user->lastMessage() : QString();
}

QString titleHead(MainWindow& main) {
    const auto* head = qobject_cast<MainHead*>(main.titleStrip()->head());
    return head ? head->photo()->imagePath() : QString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    demoUseService(qEnvironmentVariable("QV_E2E_SETTINGS"));
    ModalBoxAnswerer boxes; // a box would hold the run
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    QString missing;
    const QString account = qEnvironmentVariable("QV_E2E_ACCOUNT", QStringLiteral("zhangwei"));
    if (!demoChatSignIn(main, account, &missing)) {
        say(QStringLiteral("FAILED sign-in: ") + missing);
        return 1;
    }
    say(QStringLiteral("SIGNED"));
    const auto input = demoReadStdinLines([&main](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 4 && words.at(0) == QLatin1String("ROW")) {
            const int type = words.at(1).toInt();
            demoWaitFor([&] { return unreadShown(type, words.at(2)) == words.at(3).toInt(); }, 10000);
            say(QStringLiteral("ROW %1").arg(unreadShown(type, words.at(2))));
        } else if ((words.size() == 3 || words.size() == 4) && words.at(0) == QLatin1String("OPEN")) {
            MsgChatBaseControl* page = demoOpenChat(words.at(1).toInt(), words.at(2), 20000);
            if (!page) {
                say(QStringLiteral("FAILED open"));
                return;
            }
            // Every block of the opened transcript drawn.
            demoWaitFor([&] { return page->contentWidget()->webView()->lazyBlockCount() == 0; }, 10000);
            if (words.size() == 4) {
                // A file sent while he was away is drawn once the sync has brought it, which on a
                // loaded host may come after the page opened.
                QElapsedTimer waited;
                waited.start();
                const bool offered = demoWaitFor(
                    [&] { return offeredFiles(page).split(QLatin1Char('|')).contains(words.at(3)); }, 20000);
                std::fprintf(stderr, "chat_e2e_peer: %s %s after %lld ms\n", qPrintable(words.at(3)),
                             offered ? "offered" : "not offered", qint64(waited.elapsed()));
            }
            say(QStringLiteral("OPENED ") + offeredFiles(page));
        } else if (words.size() >= 4 && words.at(0) == QLatin1String("LAST")) {
            const int type = words.at(1).toInt();
            const QString text = words.mid(3).join(QLatin1Char(' '));
            demoWaitFor([&] { return summaryOf(type, words.at(2)).contains(text); }, 15000);
            say(QStringLiteral("LAST ") + summaryOf(type, words.at(2)));
        } else if (line == QLatin1String("HEAD")) {
            demoWaitFor([&] { return titleHead(main).startsWith(userHeadIcoDir()); }, 15000);
            say(QStringLiteral("HEAD ") + titleHead(main));
        }
    });
    const int rc = QCoreApplication::exec();
    main.on_MainQuit();
    return rc;
}
