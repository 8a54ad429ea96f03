// The history pager: button states for the typed number, the page each action asks for, and
// the clamping of a typed number on Return.
#include <QtTest>

#include "im/history/Change_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// "first prev next last" as 1 (usable) and 0.
QString states(Change_page& pager) {
    QString out;
    // The order of these names fixes the order of the digits: "1100" means first and previous are
    // usable while next and last are not.
    for (const char* name : {"cp_firstpage_pushButton", "cp_previouspage_pushButton",
                             "cp_nextpage_pushButton", "cp_finalpage_pushButton"}) {
        auto* b = pager.findChild<QPushButton*>(QLatin1String(name));
        // A style sheet that names a picture ending in U.png counts as the unusable look, so
        // renaming those pictures changes what this helper reports.
        const bool usableLook = !b->styleSheet().contains("U.png");
        // The look and the enabled flag always change together.
        if (usableLook != b->isEnabled())
            return QStringLiteral("look and flag differ on ") + QLatin1String(name);
        // On a mismatch the caller has already received a sentence instead of four digits, so its
        // comparison fails and prints the button's name.
        out += b->isEnabled() ? '1' : '0';
    }
    return out;
}

// Looks the button up by object name, which has to match the name set in the pager. findChild
// returns null when nothing matches, and the callers use the result directly.
QPushButton* button(Change_page& pager, const char* name) {
    return pager.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

// Every test builds its own pager, so no page number or button state carries over. Requests for a
// page are observed through pageIndexChange, with no history window attached.
class TestChange_page : public QObject {
    Q_OBJECT
private slots:
    void startsOnOnePageAllDisabled() {
        Change_page pager;
        QCOMPARE(pager.pageEdit()->text(), QString("1"));
        QCOMPARE(states(pager), QString("0000"));
        QCOMPARE(button(pager, "cp_firstpage_pushButton")->toolTip(), QString("第一页"));
        QCOMPARE(button(pager, "cp_finalpage_pushButton")->toolTip(), QString("最后页"));
    }

    void setPageCountMakesLastCurrent() {
        Change_page pager;
        // Setting the count also moves the pager to the last page, so the box shows 7 without a
        // page having been typed.
        pager.setPageCount(7);
        QCOMPARE(pager.pageEdit()->text(), QString("7"));
        QCOMPARE(pager.pageLabel()->text(), QString("页/7页"));
        QCOMPARE(states(pager), QString("1100"));
        // Going back to a single page has to switch off the two buttons that were usable on page
        // 7.
        pager.setPageCount(1);
        QCOMPARE(states(pager), QString("0000"));
    }

    // Qt Test runs the test of the same name once for each row below. The "states" column is the
    // digit string that states() builds.
    void buttonStatesForTypedNumber_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("states");
        QTest::newRow("one page, 1") << 1 << "1"
                                     << "0000";
        QTest::newRow("one page, 5") << 1 << "5"
                                     << "0000";
        QTest::newRow("first of 3") << 3 << "1"
                                    << "0011";
        QTest::newRow("middle of 3") << 3 << "2"
                                     << "1111";
        QTest::newRow("last of 3") << 3 << "3"
                                   << "1100";
        // Out of range or not a number: the states of the last page stay.
        QTest::newRow("above the count") << 3 << "5"
                                         << "1100";
        QTest::newRow("zero") << 3 << "0"
                              << "1100";
        QTest::newRow("not a number") << 3 << "x"
                                      << "1100";
    }
    void buttonStatesForTypedNumber() {
        QFETCH(int, count);
        QFETCH(QString, typed);
        Change_page pager;
        // The spy exists before setPageCount, so the zero at the end covers both setting the count
        // and typing: neither may ask for a page.
        QSignalSpy asked(&pager, &Change_page::pageIndexChange);
        pager.setPageCount(count);
        // setPageCount has left the last page's number in the box. Without clearing it, typing 2
        // with three pages would give 32.
        pager.pageEdit()->clear();
        QTest::keyClicks(pager.pageEdit(), typed);
        QTEST(states(pager), "states");
        QCOMPARE(asked.count(), 0);
    }

    void actionsAskForPages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        // The pager has three pages in all of these rows. Next and previous step from the typed
        // number as it stands, so 5 leads to 6 or 4 even though both lie above the count. Return
        // is the action that clamps.
        QTest::newRow("next steps from a typed number") << "5"
                                                        << "next" << 6;
        QTest::newRow("previous steps from a typed number") << "5"
                                                            << "previous" << 4;
        QTest::newRow("first") << "2"
                               << "first" << 1;
        QTest::newRow("last") << "1"
                              << "last" << 3;
        QTest::newRow("Return above the count") << "5"
                                                << "return" << 3;
        QTest::newRow("Return on the count") << "3"
                                             << "return" << 3;
        // Zero, a negative number and text that is no number all end on page 1, the lower bound; 5
        // above ends on 3, the upper one.
        QTest::newRow("Return on zero") << "0"
                                        << "return" << 1;
        QTest::newRow("Return below zero") << "-4"
                                           << "return" << 1;
        QTest::newRow("Return on text") << "abc"
                                        << "return" << 1;
        QTest::newRow("Return inside") << "2"
                                       << "return" << 2;
    }
    void actionsAskForPages() {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(int, page);
        Change_page pager;
        pager.show();
        // The count comes first because it writes 3 into the box; the other way round it would
        // overwrite the typed text.
        pager.setPageCount(3);
        pager.pageEdit()->setText(typed);
        // A disabled button cannot be clicked; the user's route is the slot behind it.
        QSignalSpy asked(&pager, &Change_page::pageIndexChange);
        if (action == "return") {
            QTest::keyClick(pager.pageEdit(), Qt::Key_Return);
        } else {
            // Action names other than next, previous and first fall through to the last-page slot,
            // which is how the "last" row gets there.
            const char* slot = action == "next"       ? "on_cp_nextpage_pushButton_clicked"
                               : action == "previous" ? "on_cp_previouspage_pushButton_clicked"
                               : action == "first"    ? "on_cp_firstpage_pushButton_clicked"
                                                      : "on_cp_finalpage_pushButton_clicked";
            // The slot is found by its name at run time, and invokeMethod returns false when there
            // is none, so a renamed slot fails here rather than at compile time.
            QVERIFY(QMetaObject::invokeMethod(&pager, slot));
        }
        // One action gives exactly one request, and the signal's argument, the box and
        // currentPageNumber have to agree on the page.
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toInt(), page);
        QCOMPARE(pager.pageEdit()->text(), QString::number(page));
        QCOMPARE(pager.currentPageNumber(), page);
    }

    void enabledButtonClickAsksForPage() {
        Change_page pager;
        pager.setPageCount(3);
        QSignalSpy asked(&pager, &Change_page::pageIndexChange);
        // The pager starts on page 3, so this click asks for 2 and the next one for 1. click()
        // does nothing on a disabled button, which is why the third click adds no signal.
        button(pager, "cp_previouspage_pushButton")->click();
        button(pager, "cp_firstpage_pushButton")->click();
        button(pager, "cp_firstpage_pushButton")->click(); // disabled on page 1
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(0).first().toInt(), 2);
        QCOMPARE(asked.at(1).first().toInt(), 1);
    }
};

QTEST_MAIN(TestChange_page)
#include "tst_Change_page.moc"
