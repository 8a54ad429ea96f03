// Pictures of the post editor and the colleague-circle editor in each kind on the real editor
// page, and of the participants chooser, in build/screenshots/posts/.
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWebFrame>
#include <QtTest>

#include "PostEditorKit.h"
#include "im/groupacts/ActGroupCheckData.h"
#include "pages/WorkHtmlJSMaker.h"
#include "posts/CreateColleagueCircle.h"
#include "posts/CreateNewPost.h"
#include "posts/OptionCell.h"
#include "posts/PostParticipants.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"

namespace {
QString screensDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/posts/"); }
const char* const kKindNames[] = {"share", "notice", "vote", "activity"};

// Waits in two stages. When the kit reports that the page did not load, the short circuit ends the
// wait without asking the page. Otherwise the script variable is polled for up to five seconds,
// and a script that fails yields an invalid value that reads as false, so polling goes on.
bool screensEditorReady(KindEditorView* view) {
    return PostEditorKit::editorLoaded(view) &&
           QTest::qWaitFor(
               [view] {
                   return view->page()
                       ->mainFrame()
                       ->evaluateJavaScript(QStringLiteral("editor !== null"))
                       .toBool();
               },
               5000);
}
} // namespace

class tst_PostScreens : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    // Made in initTestCase and released in cleanupTestCase, so the kit ends while the stores and
    // the dispatchers still live.
    std::unique_ptr<PostEditorKit> m_kit;

private slots:
    void initTestCase() {
        // mkpath also succeeds when the folder exists. Saving a picture creates no folders, so
        // without this step each save would fail.
        QVERIFY(QDir().mkpath(screensDir()));
        m_kit = std::make_unique<PostEditorKit>();
        QVERIFY(m_kit->start());
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin/"));
    }
    void cleanupTestCase() { m_kit.reset(); }

    void editors_data() {
        QTest::addColumn<int>("kind");
        // The loop index is both the kind number and the index into kKindNames, so the two orders
        // must agree. Row 2 is named vote and writes new-post-vote.png and circle-vote.png.
        for (int k = 0; k < 4; ++k)
            QTest::newRow(kKindNames[k]) << k;
    }

    void editors() {
        QFETCH(int, kind);
        const QString name = QString::fromLatin1(kKindNames[kind]);
        {
            CreateNewPost w(kind, WebViewDeps{&m_dispatchers}, m_stores);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(screensEditorReady(w.editor()));
            w.setTitle(QStringLiteral("本周工作分享"));
            if (kind == PostKindVote)
                w.findChild<QPushButton*>(QStringLiteral("m_pAddOptPBtn"))->click();
            // Keeps the event loop running briefly so that pending page and layout updates are
            // painted before the grab.
            QTest::qWait(100);
            QVERIFY(w.grab().save(screensDir() + QStringLiteral("new-post-%1.png").arg(name)));
            QVERIFY(lookcheck::looksFinished(&w, name));
        }
        {
            CreateColleagueCircle w(kind, WebViewDeps{&m_dispatchers}, m_stores);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(screensEditorReady(w.editor()));
            w.themeEdit()->setText(QStringLiteral("周六羽毛球友谊赛"));
            w.editor()->setHtml(QStringLiteral("<p>上午九点体育馆集合。</p>"));
            if (kind == PostKindVote) {
                // The vote editor must open with at least two option cells, because none is added
                // here before at(1) is read.
                w.optionCells().at(0)->contentEdit()->setText(QStringLiteral("上午"));
                w.optionCells().at(1)->contentEdit()->setText(QStringLiteral("下午"));
            }
            QTest::qWait(100);
            QVERIFY(w.grab().save(screensDir() + QStringLiteral("circle-%1.png").arg(name)));
            QVERIFY(lookcheck::looksFinished(&w, name));
        }
    }

    void participantsChooser() {
        // Set before the chooser is built, so that the value is in place when its constructor
        // runs.
        ActGroupCheckData::setGroupListChecked(true);
        PostParticipants d(m_stores, nullptr);
        // The tree shows the kit's company with its departments.
        QStandardItem* company = d.staffTree()->model()->item(1, 0);
        // item() gives null for a row that does not exist, so this stops the test before rowCount
        // is called.
        QVERIFY(company);
        // Counts direct children only; anything nested below the two departments would not change
        // the number.
        QCOMPARE(company->rowCount(), 2);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(100);
        QVERIFY(d.grab().save(screensDir() + QStringLiteral("participants.png")));
        QVERIFY(lookcheck::looksFinished(&d, QStringLiteral("participants")));
    }
};

QTEST_MAIN(tst_PostScreens)
#include "tst_PostScreens.moc"
