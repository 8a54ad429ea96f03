// What the running program gives the push manager: people from the contacts hub (by id, and by
// exact mail address through the directory), the start after the hub's complete load, and the
// main window's notices, the runs of the session's synchronisations.

#include <QtTest>

#include "app/DirectoryLookup.h"
#include "contacts/HubDirectoryLookup.h"
#include "contacts/Im_UserItemData.h"
#include "im/sync/PushNotice.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "sync/SyncInBoxManager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/support/FakeSessionSyncs.h"
#include "tests/support/TestStores.h"
#include "ui/frame/RoundImageWidget.h"
#include "workplace/WorkplacePushOps.h"

#include <QLabel>
#include <QPropertyAnimation>

namespace {

using namespace OrgTestData;

OrgSyncData pushOrg() {
    PersonInfo lina = person("u1", "李娜");
    lina.fEmail = "lina@x.com"; // the internal mail address
    return batch({dept("d1", "c1", "研发")}, {lina, person("me", "我")}, {mem("u1", "d1"), mem("me", "d1")});
}

// A mail sync that counts the pages it is asked for and never hears back.
class CountingMailSync : public SyncInBoxManager {
public:
    explicit CountingMailSync(UserStoreSource& stores) : SyncInBoxManager(stores) {}
    int asked = 0;

protected:
    void startPageRequest(ReplyCallback, void*) override { ++asked; }
};

} // namespace

class tst_WorkplacePushOps : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // No session unless a test gives one.
    FakeSessionSyncs m_syncs;
    WorkplacePushOps ops{m_syncs};
    // The mail addresses come from the directory the workplace makes.
    HubDirectoryLookup m_directory{m_stores};

private slots:
    // A new-mail push runs the mail sync of the session of the moment: none outside a session,
    // the second one's after a second sign-in.
    void mailRunsReachTheSessionOfTheMoment() {
        ops.syncInBox();
        CountingMailSync first(m_stores);
        CountingMailSync second(m_stores);
        m_syncs.mail = &first;
        ops.syncInBox();
        QCOMPARE(first.asked, 1);
        m_syncs.mail = nullptr;
        ops.syncInBox();
        m_syncs.mail = &second;
        ops.syncInBox();
        QCOMPARE(first.asked, 1);
        QCOMPARE(second.asked, 1);
        m_syncs.mail = nullptr;
    }

    void peopleComeFromTheHub() {
        HubFixture f;
        QVERIFY(f.write(pushOrg()));
        Im_UserListManager* hub = f.loaded();
        DirectoryLookup& directory = m_directory;
        DirectoryItem p;
        QVERIFY(ops.findUser("u1", &p));
        QCOMPARE(p.name, QStringLiteral("李娜"));
        QCOMPARE(p.headImage, hub->findUserItem("u1")->headImage());
        QString byMail;
        QVERIFY(directory.findUserByMail("lina@x.com", nullptr, &byMail));
        QCOMPARE(byMail, QStringLiteral("李娜"));
        QVERIFY(!ops.findUser("u9", &p));
        QVERIFY(!directory.findUserByMail("LINA@x.com", nullptr, &byMail));
        QVERIFY(!directory.findUserByMail("lina@x.com.cn", nullptr, &byMail));
        f.hub.reset();
        QVERIFY(!ops.findUser("u1", &p)); // no hub: nobody known
    }

    void startsAfterEachCompleteLoad() {
        HubFixture f;
        QVERIFY(f.write(pushOrg()));
        Im_UserListManager* hub = f.make();
        QObject context;
        int started = 0;
        ops.whenContactsLoaded(&context, [&started] { ++started; });
        hub->loadInitialData();
        QCoreApplication::processEvents();
        QCOMPARE(started, 0); // the hub is still loading
        f.answerAllFirstLoad();
        QTRY_COMPARE(started, 1);
    }

    void withoutAHubItStartsAtOnce() {
        QObject context;
        int started = 0;
        ops.whenContactsLoaded(&context, [&started] { ++started; });
        QTRY_COMPARE(started, 1);
    }

    void noticesAreTheMainWindowsPopUps() {
        PushNotice n;
        n.id = "TASK\nt1\n任务";
        n.title = "李娜";
        n.firstLine = "修改了任务";
        n.secondLine = "[12]任务";
        NoticePopup* timed = ops.showNotice(n, 5000);
        auto* w = qobject_cast<MessageNoticeWidget*>(timed);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->noticeInfo().id, n.id);
        QCOMPARE(w->noticeInfo().title, n.title);
        QVERIFY(w->disappearTimer().isActive());
        NoticePopup* stays = ops.showNotice(n, 0);
        auto* still = qobject_cast<MessageNoticeWidget*>(stays);
        QVERIFY(still);
        QVERIFY(!still->disappearTimer().isActive());
        // After a click on a notice without a timer the push manager starts one.
        stays->startDisappearTimer(3000);
        QVERIFY(still->disappearTimer().isActive());
        delete w;
        delete still;
    }

    // A notice shown in the open pop-up: its text is replaced, one picture stays, a fade-out that
    // had begun is called off and the timer starts again.
    void anOpenPopUpShowsTheNextNotice() {
        PushNotice n;
        n.id = "TASK\nt1\n任务";
        n.title = "李娜";
        n.photo = ":/public/unknownPerson.png";
        auto* w = qobject_cast<MessageNoticeWidget*>(ops.showNotice(n, 0));
        QVERIFY(w);
        w->on_messagenotice_close_pushButton_clicked(); // begins to fade out
        PushNotice next = n;
        next.id = "TASK\nt2\n别的";
        next.title = "李娜（共2条通知）";
        ops.updateNotice(w, next, 5000);
        QCOMPARE(w->noticeInfo().id, next.id);
        QCOMPARE(w->titleLabel()->text(), next.title);
        QVERIFY(w->disappearTimer().isActive());
        QCOMPARE(w->animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(w->findChildren<RoundImageWidget*>().size(), 1);
        delete w;
    }
};

QTEST_MAIN(tst_WorkplacePushOps)
#include "tst_WorkplacePushOps.moc"
