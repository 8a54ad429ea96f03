// wangfang's client of the mail end-to-end test, started by tst_MailClientEndToEnd in a second
// process: signs in, answers "SIGNED", then for "EXPECT <subject> <sha1>" on stdin waits for the
// "新邮件" notice of that mail, clicks it, checks the detail window shows the body, saves the
// attachment from the detail page and answers "OPENED" and "SAVED <sha1>" (or "FAILED ...").

#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>

#include "app/SessionValues.h"
#include "im/sync/pushMsgManager.h"
#include "mail/client/EMailDetailPageItem.h"
#include "mail/client/EMailDetailSubPage.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DBInbox.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "session/UserSession.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "tests/mail/MailEndToEnd.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/TestStores.h"
#include "web/WebOrigin.h"
#include "workplace/Workplace.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

MessageNoticeWidget* noticeOf(const QString& subject) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<MessageNoticeWidget*>(w))
            if (n->isVisible())
                for (QLabel* l : n->findChildren<QLabel*>()) {
                    // The lines are cut and may be broken to fit: the subject's start is enough.
                    const QString text = QString(l->text()).remove(QLatin1Char('\n'));
                    if (text.contains(QStringLiteral("主题：") + subject.left(6)))
                        return n;
                }
    return nullptr;
}

void expect(const QString& subject, const QByteArray& sha1, const QString& folder, ZulMsgManager* engine) {
    MessageNoticeWidget* notice = nullptr;
    if (demoWaitFor([&] { return (notice = noticeOf(subject)) != nullptr; }, 15000)) {
        say("NOTICE");
        QTest::mouseClick(notice, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    } else {
        // No push came: the mail is found by the synchronisation and opened the way a click on
        // its notice opens it.
        say(QStringLiteral("NO-NOTICE online=%1").arg(engine && engine->isOnline() ? 1 : 0));
        UserSession::current()->mailSync()->syncInBox();
        QString id;
        demoWaitFor(
            [&] {
                InboxMailPage page;
                DBManager::instance()->inboxDb()->getMailPage(page, MailBoxReceive, MailNewestFirst, 5, 0);
                for (const InboxMailInfo& m : page.mails)
                    if (m.title == subject)
                        id = m.id;
                return !id.isEmpty();
            },
            15000);
        if (id.isEmpty()) {
            say("FAILED sync");
            return;
        }
        pushMsgManager::instance()->onNoticeWidget(QStringLiteral("MAIL\n%1\n%2").arg(id, subject), 0);
    }
    EMailDetailPageItem* page = nullptr;
    if (!demoWaitFor(
            [&] {
                EMailDetailSubPage* win = EmailCtrlModel::instance()->detailWin();
                page = win && win->tabCount() > 0
                           ? qobject_cast<EMailDetailPageItem*>(win->tabs()->currentWidget())
                           : nullptr;
                return page && page->isLoaded() && e2eFrameText(page).contains(QStringLiteral("E2E-BODY"));
            },
            30000)) {
        say("FAILED detail");
        return;
    }
    say("OPENED");
    const QString target = folder + QStringLiteral("/received.txt");
    static FakePagePrompts prompts;
    prompts.saveAnswer = target;
    e2eRun(page, QStringLiteral("document.querySelector('.file a').click()"));
    QByteArray got;
    demoWaitFor([&] { return (got = e2eSha1(target)) == sha1; }, 30000);
    say(QStringLiteral("SAVED ") + QString::fromLatin1(got));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TestStores stores;
    app.setQuitOnLastWindowClosed(false);
    // The pages and the editor lie beside the program, in the build's bin folder.
    WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    demoUseService(qEnvironmentVariable("QV_E2E_SETTINGS"));
    QTemporaryDir folder;
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    if (!demoSignIn(main, QStringLiteral("wangfang"), 30000)) {
        say("FAILED sign-in");
        return 1;
    }
    say("SIGNED");
    const auto input = demoReadStdinLines([&](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 3 && words.at(0) == QLatin1String("EXPECT"))
            expect(words.at(1), words.at(2).toLatin1(), folder.path(), main.msgManager());
    });
    const int rc = QCoreApplication::exec();
    main.on_MainQuit();
    return rc;
}
