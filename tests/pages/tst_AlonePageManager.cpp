// The keeping rules of the standalone-window manager on stub windows: one window per kind, one
// card per user, editors kept until they end, and what a second request does to an open one.
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "PageStubs.h"
#include "app/Qv_PublicSignal.h"
#include "pages/AlonePageManager.h"

namespace {
// Windows may be released with deleteLater(), and the tests run without an event loop that would
// carry this out. Sending the DeferredDelete events by hand makes the deletions happen here,
// before the counts are checked.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

using Op = std::function<void(AlonePageManager&)>;

// Turns a row's kind into the call that shows it. A name without a branch falls through to the sms
// prompt, so a new row needs its own branch; otherwise the wrong window opens and the count for
// the new kind stays at 0.
Op opFor(const QString& name) {
    if (name == QLatin1String("proInfo"))
        return [](AlonePageManager& m) { m.showProinfoPage(); };
    if (name == QLatin1String("setHeadImg"))
        return [](AlonePageManager& m) { m.showSetHeadImgWidget(); };
    if (name == QLatin1String("cultureWallSearch"))
        return [](AlonePageManager& m) { m.showCultureWallSearchWin(QStringLiteral("k")); };
    if (name == QLatin1String("advice"))
        return [](AlonePageManager& m) { m.showAdviceWin(); };
    if (name == QLatin1String("presidentWishes"))
        return [](AlonePageManager& m) { m.showPresidentWishes(); };
    if (name == QLatin1String("separationMgr"))
        return [](AlonePageManager& m) { m.showSeparationMgr(); };
    return [](AlonePageManager& m) { m.showSmsPrompt(); };
}
} // namespace

// Two sorts of count are compared. created() counts the windows of a kind ever made and keeps
// growing, while heldCount() is what the manager keeps now. Together they tell a reused window
// from a remade one.
class TestAlonePageManager : public QObject {
    Q_OBJECT
private slots:
    void singleWindowKeptUntilItEnds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("end"); // 0 the user closes it, 1 sig_finished, 2 sigDel
        QTest::newRow("personal information") << "proInfo" << 0;
        QTest::newRow("head image") << "setHeadImg" << 0;
        QTest::newRow("circle search") << "cultureWallSearch" << 0;
        QTest::newRow("feedback") << "advice" << 0;
        QTest::newRow("culture words") << "presidentWishes" << 1;
        QTest::newRow("resigned staff") << "separationMgr" << 2;
        QTest::newRow("sms prompt") << "smsPrompt" << 0;
    }
    // Asking twice must give one window. Once it has ended, the manager must let it go and the
    // next request must make a second one.
    void singleWindowKeptUntilItEnds() {
        QFETCH(QString, kind);
        QFETCH(int, end);
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        const Op op = opFor(kind);
        op(manager);
        op(manager);
        QCOMPARE(StubPageWindow::created().value(kind), 1);
        QCOMPARE(manager.heldCount(kind), 1);
        StubPageWindow* w = StubPageWindow::last(kind);
        QVERIFY(w);
        // The windows end in different ways, and the manager has to react to the one its kind
        // uses. A kind that ends by signal is not closed here, so the signal alone must be enough.
        if (end == 0)
            w->close();
        else if (end == 1)
            emit w->sig_finished();
        else
            emit w->sigDel();
        // Needed before the checks: a window waiting for its deferred deletion would still be
        // counted by countOf().
        flushDeletes();
        QCOMPARE(manager.heldCount(kind), 0);
        QCOMPARE(StubPageWindow::countOf(kind), 0); // the ended window is gone
        op(manager);
        QCOMPARE(StubPageWindow::created().value(kind), 2);
        QCOMPARE(manager.heldCount(kind), 1);
    }

    void kindWithoutMakerIsANoOp() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        // Takes the maker away after install() has set the stubs, so the request finds nothing to
        // build with. It must neither crash nor leave an empty entry behind.
        manager.windows().setMaker(StandaloneWindowKind::Advice, nullptr);
        manager.showAdviceWin();
        QCOMPARE(manager.heldCount(QStringLiteral("advice")), 0);
    }

    void minimisedFeedbackIsRestoredNotRemade() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showAdviceWin();
        StubPageWindow* w = StubPageWindow::last(QStringLiteral("advice"));
        w->showMinimized();
        QVERIFY(w->isMinimized());
        // The second request meets a minimised window. Merely showing it would leave it minimised,
        // so showNormal() has to be called on the same window.
        manager.showAdviceWin();
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("advice")), 1);
        QVERIFY(w->calls.contains(QStringLiteral("showNormal")));
        QVERIFY(!w->isMinimized());
    }

    void profilePageOpensOnTheAskedPage() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        // The first call makes the window and sets page 2; the second finds it open and moves it
        // to page 3. The exact list below also rules out a repeated page call.
        manager.showProinfoPageSetOption(2);
        manager.showProinfoPageSetOption(3);
        StubPageWindow* w = StubPageWindow::last(QStringLiteral("proInfo"));
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("proInfo")), 1);
        QCOMPARE(w->calls,
                 QStringList({QStringLiteral("setCurrentPage(2)"), QStringLiteral("setCurrentPage(3)")}));
    }

    // Cards are kept by user id: u1, u2 and u1 again make two cards, since the third request finds
    // the first card.
    void oneCardPerUser() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showOtherPersonInfo(QStringLiteral("u1"));
        manager.showOtherPersonInfo(QStringLiteral("u2"));
        manager.showOtherPersonInfo(QStringLiteral("u1"));
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("otherPerson")), 2);
        QCOMPARE(manager.heldCount(QStringLiteral("otherPersons")), 2);
        StubPageWindow* u2 = StubPageWindow::last(QStringLiteral("otherPerson"));
        // The signal names the user whose card closes. Just u2's entry may go; u1's card stays,
        // and asking for u2 again makes card number three.
        emit u2->sigCloseOtherPersonInfoWidget(QStringLiteral("u2"));
        flushDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("otherPersons")), 1);
        QCOMPARE(StubPageWindow::countOf(QStringLiteral("otherPerson")), 1);
        manager.showOtherPersonInfo(QStringLiteral("u2"));
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("otherPerson")), 3);
    }

    // Unlike the single windows, a second request for a post opens another editor beside the
    // first.
    void editorsAreListedUntilTheyEnd() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy refresh(&manager, &AlonePageManager::sigrefreshPostPage);
        manager.showCreatePost(1);
        manager.showCreatePost(2);
        manager.showCreateColleagueCircle(0);
        QCOMPARE(manager.heldCount(QStringLiteral("posts")), 2);
        StubPageWindow* second = StubPageWindow::last(QStringLiteral("post"));
        // made() lists the windows in the order they were made, so index 0 is the first post,
        // while last() gives the second.
        StubPageWindow* first = StubPageWindow::made().at(0);
        emit first->newPostClose();
        flushDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("posts")), 1);
        QVERIFY(second && second->isVisible());
        // The second post must still be connected after the first has gone. Its sigReFresh and the
        // circle's sigUpdateCircle both come out as sigrefreshPostPage, which makes 2.
        emit second->sigReFresh();
        StubPageWindow* circle = StubPageWindow::last(QStringLiteral("circle"));
        emit circle->sigUpdateCircle();
        QCOMPARE(refresh.count(), 2);
        emit circle->sigCloseCircleWin();
        flushDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("circles")), 0);
    }

    // One window serves both messages, but the query must run for each request; otherwise the list
    // would go on showing the users of m1 when m2 is asked for.
    void readStateListIsReusedAndQueriedEachTime() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showGroupMsgUnreadList(QStringLiteral("m1"), QStringLiteral("g1"), 20001);
        manager.showGroupMsgUnreadList(QStringLiteral("m2"), QStringLiteral("g1"), 20001);
        QCOMPARE(StubPageWindow::created().value(QStringLiteral("groupUnreadList")), 1);
        QCOMPARE(StubPageWindow::last(QStringLiteral("groupUnreadList"))->calls,
                 QStringList({QStringLiteral("queryUnreadUsers(m1,g1,20001)"),
                              QStringLiteral("queryUnreadUsers(m2,g1,20001)")}));
    }

    void aboutBoxIsRemadeAfterItCloses() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        manager.showAboutWin();
        manager.showAboutWin();
        QCOMPARE(manager.heldCount(QStringLiteral("about")), 1);
        const QString html = AlonePageManager::aboutHtml();
        QVERIFY(html.contains(QStringLiteral("版 本 号：V")));
        QVERIFY(html.contains(QStringLiteral("立即查看")));
        QVERIFY(html.contains(QStringLiteral("href=\"mailto:")));
        // The about box is not one of the stub windows, so it is looked up among the top-level
        // widgets by title or class name. The loop runs over a copy of the list, which stays valid
        // while windows close.
        const QList<QWidget*> tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops)
            if (w->windowTitle() == QStringLiteral("关于阔文软件") || w->inherits("RichtextMessageBox"))
                w->close();
        flushDeletes();
        QCOMPARE(manager.heldCount(QStringLiteral("about")), 0);
        manager.showAboutWin();
        QCOMPARE(manager.heldCount(QStringLiteral("about")), 1);
    }

    void destructionReleasesEverythingHeld() {
        StubFactoryScope stubs;
        {
            // The inner block ends the manager's life while the stubs stay alive, so the checks
            // after it see what its destructor left behind.
            AlonePageManager manager(&stubs.services);
            StubFactoryScope::install(manager);
            QCOMPARE(AlonePageManager::instance(), &manager);
            manager.showAdviceWin();
            manager.showCreatePost(0);
            manager.showOtherPersonInfo(QStringLiteral("u"));
            manager.showTaskModify(QStringLiteral("t"));
        }
        // The cast gives both sides of QCOMPARE the same pointer type.
        QCOMPARE(AlonePageManager::instance(), static_cast<AlonePageManager*>(nullptr));
        // The destructor may release windows through deleteLater(), so the pending deletions are
        // carried out before the pointers are tested. The pointers in made() turn null when their
        // window is destroyed; one that is not null is a window that outlived its manager.
        flushDeletes();
        for (const auto& w : StubPageWindow::made())
            QVERIFY(w.isNull());
    }
};

QTEST_MAIN(TestAlonePageManager)
#include "tst_AlonePageManager.moc"
