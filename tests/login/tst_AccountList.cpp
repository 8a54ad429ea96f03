// The remembered-account list and the account box: heights, hover magnification, selection by
// typed text, deletion, the arrow's two states; and the process list read from /proc.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include "app/UserPaths.h"
#include "login/UserWidgetList.h"
#include "login/Userframe.h"
#include "platform/ProcessList.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/TestStores.h"

namespace {
// Derives each field from n, so tests can spell the values out: account("1") has user id "uid-1",
// login "login-1", mail "1@mail" and phone "1391".
DBUserInfo account(const QString& n) {
    DBUserInfo u;
    u.userId = QStringLiteral("uid-") + n;
    u.loginId = QStringLiteral("login-") + n;
    u.mail = n + QStringLiteral("@mail");
    u.phone = QStringLiteral("139") + n;
    u.name = QStringLiteral("名") + n;
    u.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
    return u;
}
} // namespace

class tst_AccountList : public QObject {
    Q_OBJECT
    TestStores m_stores;
    FakeLoginPrompts m_prompts;

private slots:
    // Runs before every test function and every data row, so neither a refused deletion nor users
    // saved by one test reach the next.
    void init() {
        m_prompts.deleteAnswer = true;
        DBManager::instance()->userDb()->deleteAllUsers();
    }

    void heightsGrowWithRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("listHeight");
        // The totals follow from the row heights 40, 33, 26, 26 plus a fixed 17: one row gives 40
        // + 17 = 57, two give 57 + 33 = 90, then 26 more per row. A fifth row would make 168, but
        // the list stops at 147.
        QTest::newRow("1") << 1 << 57;
        QTest::newRow("2") << 2 << 90;
        QTest::newRow("3") << 3 << 116;
        QTest::newRow("4") << 4 << 142;
        QTest::newRow("5 scrolls") << 5 << 147;
        QTest::newRow("7 scrolls") << 7 << 147;
    }
    void heightsGrowWithRows() {
        QFETCH(int, rows);
        QFETCH(int, listHeight);
        UserWidgetList list;
        for (int i = 0; i < rows; ++i)
            list.addUser(account(QString::number(i)));
        QCOMPARE(list.height(), listHeight);
        QCOMPARE(list.row(0)->height(), 40);
        if (rows > 1)
            QCOMPARE(list.row(1)->height(), 33);
        // From three rows on the last one has the smallest height; with fewer rows the last row is
        // one of the two larger ones checked above.
        if (rows > 2)
            QCOMPARE(list.row(rows - 1)->height(), 26);
        QCOMPARE(list.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // A row's target depends on its distance from the hovered one: 40 at distance 0, 33 at
    // distance 1 and 26 beyond that. Hovering uid-2 of four rows therefore gives 26, 33, 40, 33.
    void hoverMagnifiesNeighbours() {
        UserWidgetList list;
        for (int i = 0; i < 4; ++i)
            list.addUser(account(QString::number(i)));
        // An id that belongs to no row must leave the list at rest.
        list.slotUserWidgetHover(QStringLiteral("unknown"));
        QVERIFY(!list.row(0)->isAnimating());
        list.slotUserWidgetHover(QStringLiteral("uid-2"));
        // Targets are set as soon as the slot returns, while the real heights get there by
        // animation, so the heights below are polled instead of compared once.
        QCOMPARE(list.row(0)->targetHeight(), 26);
        QCOMPARE(list.row(1)->targetHeight(), 33);
        QCOMPARE(list.row(2)->targetHeight(), 40);
        QCOMPARE(list.row(3)->targetHeight(), 33);
        // Row 2 grows from its resting 26 and row 0 shrinks from 40, so both directions of the
        // animation are covered.
        QTRY_COMPARE_WITH_TIMEOUT(list.row(2)->height(), 40, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(list.row(0)->height(), 26, 2000);
        QTRY_VERIFY(!list.row(2)->isAnimating());
        // The list is never shown, so isVisible() would be false for both buttons; isHidden()
        // tells an explicitly hidden button from one that merely has an unshown parent.
        QVERIFY(!list.row(2)->deleteButton()->isHidden());
        QVERIFY(list.row(1)->deleteButton()->isHidden());
    }

    void typedTextSelects_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selectedUserId"); // "" = the default record
        QTest::newRow("login id") << "login-1"
                                  << "uid-1";
        QTest::newRow("mail") << "2@mail"
                              << "uid-2";
        QTest::newRow("user id") << "uid-0"
                                 << "uid-0";
        // "1391" is exactly the phone of account("1"), so getting the default record shows that
        // the field is ignored, not that the text failed to match.
        QTest::newRow("phone is not compared") << "1391"
                                               << "";
        QTest::newRow("case matters") << "LOGIN-1"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void typedTextSelects() {
        QFETCH(QString, typed);
        QFETCH(QString, selectedUserId);
        UserWidgetList list;
        for (int i = 0; i < 3; ++i)
            list.addUser(account(QString::number(i)));
        // The spy is attached after the rows are added, so it counts only what the typed text
        // causes. One signal is expected even when nothing matches.
        QSignalSpy spy(&list, &UserWidgetList::sigUserSelectChange);
        list.slotUserTextEdited(typed);
        QCOMPARE(spy.count(), 1);
        const DBUserInfo got = spy.at(0).at(0).value<DBUserInfo>();
        QCOMPARE(got.userId, selectedUserId);
        // The default record is told apart by its empty user id together with this fixed name.
        if (selectedUserId.isEmpty())
            QCOMPARE(got.name, QStringLiteral("员工姓名"));
    }

    // Takes two accounts down to none: a refused prompt, then a confirmed one that moves the box
    // to the remaining account, then the deletion of that one too.
    void deletingTheShownAccountSwitchesToTheFirst() {
        // The accounts go into the database as well as the frame, because the test later checks
        // that the stored record is gone.
        for (int i = 0; i < 2; ++i)
            DBManager::instance()->userDb()->saveUser(account(QString::number(i)));
        const QString dir = userDirFor(QStringLiteral("uid-0"));
        // Creates a subfolder too, so the deletion has to remove a directory that is not empty.
        QVERIFY(QDir(dir).mkpath(QStringLiteral("db")));
        Userframe frame;
        frame.addUser(account(QStringLiteral("0")));
        frame.addUser(account(QStringLiteral("1")));
        frame.setAccountText(QStringLiteral("login-0"));
        // This id marks uid-0 as the account being shown, which is what makes its deletion switch
        // to another one.
        frame.setUserId(QStringLiteral("uid-0"));
        QSignalSpy switched(&frame, &Userframe::sigSwitchoverUser);

        m_prompts.deleteAnswer = false;
        // Calls the row's slot directly; the fake prompt supplies the answer, so no dialog has to
        // be operated.
        frame.list()->row(0)->on_getDelPbtClickedSig();
        QCOMPARE(frame.list()->count(), 2);
        QVERIFY(QFileInfo::exists(dir));

        m_prompts.deleteAnswer = true;
        frame.list()->row(0)->on_getDelPbtClickedSig();
        QCOMPARE(frame.list()->count(), 1);
        QVERIFY(!QFileInfo::exists(dir));
        DBUserInfo gone;
        QVERIFY(!DBManager::instance()->userDb()->getUserById(QStringLiteral("uid-0"), gone));
        // The spy has been listening since before the refused attempt, so a count of 1 also proves
        // that the refusal emitted nothing.
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.at(0).at(0).value<DBUserInfo>().userId, QStringLiteral("uid-1"));
        QCOMPARE(frame.accountText(), QStringLiteral("login-1"));

        // The last one: an empty box with user id "-1" and the default record.
        frame.list()->row(0)->on_getDelPbtClickedSig();
        // Counts accumulate: index 0 is the switch to uid-1, index 1 the one caused by emptying
        // the list.
        QCOMPARE(switched.count(), 2);
        QCOMPARE(switched.at(1).at(0).value<DBUserInfo>().name, QStringLiteral("员工姓名"));
        QCOMPARE(frame.accountText(), QString());
        QCOMPARE(frame.box()->userId(), QStringLiteral("-1"));
    }

    void deletingAnotherAccountEmitsNothing() {
        Userframe frame;
        frame.addUser(account(QStringLiteral("0")));
        frame.addUser(account(QStringLiteral("1")));
        // The shown account is uid-0 while row 1 holds uid-1, so the row goes away without a
        // switch.
        frame.setUserId(QStringLiteral("uid-0"));
        QSignalSpy switched(&frame, &Userframe::sigSwitchoverUser);
        frame.list()->row(1)->on_getDelPbtClickedSig();
        QCOMPARE(frame.list()->count(), 1);
        QCOMPARE(switched.count(), 0);
    }

    void clickingARowChoosesIt() {
        Userframe frame;
        frame.addUser(account(QStringLiteral("0")));
        frame.addUser(account(QStringLiteral("1")));
        QSignalSpy switched(&frame, &Userframe::sigSwitchoverUser);
        // The press alone makes the choice; no release is sent.
        QTest::mousePress(frame.list()->row(1)->cell(), Qt::LeftButton);
        QCOMPARE(switched.count(), 1);
        QCOMPARE(frame.accountText(), QStringLiteral("login-1"));
        QCOMPARE(frame.box()->lineEdit()->cursorPosition(), 0);
        QCOMPARE(frame.box()->userId(), QStringLiteral("uid-1"));
    }

    // The signal's flag is true for opening and false for closing, and after both presses the
    // arrow is back in its opening state.
    void arrowOpensAndCloses() {
        Userframe frame;
        frame.show();
        QSignalSpy open(frame.box(), &Selectuserdisplay::openUserList);
        QTest::mousePress(frame.box()->arrowButton(), Qt::LeftButton);
        QTest::mousePress(frame.box()->arrowButton(), Qt::LeftButton);
        QCOMPARE(open.count(), 2);
        QCOMPARE(open.at(0).at(0).toBool(), true);
        QCOMPARE(open.at(1).at(0).toBool(), false);
        QVERIFY(frame.box()->opensOnNextPress());
    }

    void firstPressSelectsWholeAccount() {
        Userframe frame;
        frame.show();
        frame.setAccountText(QStringLiteral("login-9"));
        UserName_LineEidt* edit = frame.box()->lineEdit();
        // A right click neither selects the text nor counts as a press, which is why pressCount()
        // is still 1 at the end.
        QTest::mouseClick(edit, Qt::RightButton);
        QVERIFY(!edit->hasSelectedText());
        QTest::mousePress(frame.box()->arrowButton(), Qt::LeftButton); // open
        // Attached after the arrow press, so the opening signal is not recorded and the one entry
        // is the closing caused by pressing the edit.
        QSignalSpy open(frame.box(), &Selectuserdisplay::openUserList);
        QTest::mousePress(edit, Qt::LeftButton);
        QCOMPARE(edit->selectedText(), QStringLiteral("login-9"));
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toBool(), false); // closes the open list
        QCOMPARE(edit->pressCount(), 1);
    }

    void procListFindsThisProcess() {
        ProcProcessList procs;
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(procs.processIdsOf(name).contains(QCoreApplication::applicationPid()));
        // The name is matched without regard to case, unlike the account text above.
        QVERIFY(procs.processIdsOf(name.toUpper()).contains(QCoreApplication::applicationPid()));
        QVERIFY(procs.processIdsOf(QStringLiteral("no-such-program-xyz")).isEmpty());
        // The constructor takes the directory to read; one that does not exist yields an empty
        // list.
        QVERIFY(ProcProcessList(QStringLiteral("/nonexistent")).processIdsOf(name).isEmpty());
    }
};

// QTEST_MAIN supplies the application object that widgets need before they can be created.
QTEST_MAIN(tst_AccountList)
#include "tst_AccountList.moc"
