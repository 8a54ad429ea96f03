// The decisions of the start after login: culture words, default splitter sizes, reminder types,
// task-change signals and the build number.
#include "app/CommonTypes.h"
#include "app/Qv_PublicSignal.h"
#include "mainwindow/StartRules.h"

#include <QSignalSpy>
#include <QTest>

// Checks the StartRules functions as plain input-to-output tables, with no service, store or
// window behind them. Qt Test pairs each slot with the one of the same name ending in _data, runs
// that first to fill the table, then calls the test once per row. Each QFETCH must therefore
// repeat a column's name and type exactly. Rows share no state, so a new case is normally just a
// new row.
class tst_StartRules : public QObject {
    Q_OBJECT
private slots:
    // Slots must stay under "private slots": Qt Test finds them through the meta-object, and a
    // plain method would silently not run.
    void hopeWords_data();
    void hopeWords();
    void splitterDefault_data();
    void splitterDefault();
    void reminderItem_data();
    void reminderItem();
    void taskChange_data();
    void taskChange();
    void buildNumber_data();
    void buildNumber();
};

void tst_StartRules::hopeWords_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("expected");
    const QString fallback = QStringLiteral("让工作快起来！（设置里可改）");
    QTest::newRow("both") << 0 << "王芳"
                          << "经理" << false << "专注——王芳，经理";
    QTest::newRow("speaker only") << 0 << "王芳"
                                  << "" << false << "专注——王芳";
    QTest::newRow("speaker spaces kept") << 0 << " 王芳 "
                                         << "" << false << "专注—— 王芳 ";
    QTest::newRow("blank speaker, job") << 0 << "   "
                                        << "经理" << false << "专注——经理";
    QTest::newRow("both blank") << 0 << " "
                                << "\t" << false << "专注";
    // Words are supplied here as well, so it is the non-zero result alone that forces the
    // fallback.
    QTest::newRow("failed") << 3 << "王芳"
                            << "经理" << false << fallback;
    QTest::newRow("no words") << 0 << ""
                              << "" << true << fallback;
}

// The text is the word, then "——" and the speaker and job that are not blank, joined by "，".
// Blankness is judged without the surrounding spaces, yet a kept speaker is shown with them: " 王芳
// " gives "专注—— 王芳 ".
void tst_StartRules::hopeWords() {
    QFETCH(int, result);
    QFETCH(QString, speaker);
    QFETCH(QString, job);
    QFETCH(bool, empty);
    QFETCH(QString, expected);
    QList<HopeWord> words;
    // The second entry appears in no expected text, which pins that only the first word of the
    // list is shown.
    if (!empty)
        words << HopeWord{QStringLiteral("u1"), QStringLiteral("专注"), speaker, job}
              << HopeWord{QStringLiteral("u2"), QStringLiteral("第二条"), QString(), QString()};
    QCOMPARE(StartRules::hopeWordText(result, words), expected);
}

// The two sizes add up to the width in every row, for example 287 + 1633 = 1920. The left share is
// not constant: about 15 % at 1920 and 1366, but 53 of 300 is nearly 18 %.
void tst_StartRules::splitterDefault_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("1920") << 1920 << QList<int>{287, 1633};
    QTest::newRow("300") << 300 << QList<int>{53, 247};
    QTest::newRow("1366") << 1366 << QList<int>{204, 1162};
}

void tst_StartRules::splitterDefault() {
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QCOMPARE(StartRules::defaultSplitterSizes(width), expected);
}

void tst_StartRules::reminderItem_data() {
    QTest::addColumn<int>("appType");
    QTest::addColumn<int>("checkType");
    QTest::newRow("hr") << 1 << int(CheckWorkAttendance);
    QTest::newRow("finance") << 2 << int(CheckReimburse);
    QTest::newRow("project") << 3 << int(CheckProject);
    QTest::newRow("kpi") << 4 << int(CheckExaminationManage);
    QTest::newRow("customer") << 5 << int(CheckCRM);
    QTest::newRow("bbs") << 6 << int(CheckPostBar);
    QTest::newRow("all") << 0 << int(CheckNone);
    // A number outside the known range ends in CheckNone, the same as 0.
    QTest::newRow("unknown") << 7 << int(CheckNone);
}

void tst_StartRules::reminderItem() {
    QFETCH(int, appType);
    QFETCH(int, checkType);
    QCOMPARE(StartRules::checkTypeForAppType(appType), checkType);
}

void tst_StartRules::taskChange_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("refreshType"); // -1: no sigRefreshTask
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("listRefresh");
    const QStringList ids{"t1", "t2"};
    QTest::newRow("data") << 0 << ids << 0 << false << true;
    QTest::newRow("comment") << 1 << ids << 1 << false << true;
    QTest::newRow("closed") << 2 << ids << -1 << true << true;
    QTest::newRow("list only") << 3 << ids << -1 << false << true;
    // Kind 0 would normally send two signals; without ids even the list refresh is withheld.
    QTest::newRow("empty list") << 0 << QStringList() << -1 << false << false;
    QTest::newRow("unknown kind") << 4 << ids << -1 << false << false;
}

void tst_StartRules::taskChange() {
    QFETCH(int, kind);
    QFETCH(QStringList, ids);
    QFETCH(int, refreshType);
    QFETCH(bool, close);
    QFETCH(bool, listRefresh);
    Qv_PublicSignal hub;
    // The spies must exist before the call, as they record only what is emitted after their
    // construction.
    QSignalSpy refresh(&hub, &Qv_PublicSignal::sigRefreshTask);
    QSignalSpy closed(&hub, &Qv_PublicSignal::sigCloseTask);
    QSignalSpy list(&hub, &Qv_PublicSignal::sigRefreshTaskListForSync);
    StartRules::emitTaskChange(&hub, kind, ids);
    QCOMPARE(refresh.count(), refreshType >= 0 ? 1 : 0);
    // With -1 the spy is empty, and first() on an empty list is not allowed.
    if (refreshType >= 0) {
        QCOMPARE(refresh.first().at(0).value<TaskUpdateType>(), TaskUpdateType(refreshType));
        QCOMPARE(refresh.first().at(1).toStringList(), ids);
    }
    QCOMPARE(closed.count(), close ? 1 : 0);
    QCOMPARE(list.count(), listRefresh ? 1 : 0);
}

void tst_StartRules::buildNumber_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "100"
                           << "100";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    // One letter spoils the whole text: the result is "0", not the leading 10.
    QTest::newRow("letters") << "10a"
                             << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void tst_StartRules::buildNumber() {
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(StartRules::buildNumberText(raw), expected);
}

// Runs on a QCoreApplication, so no display is needed; a case that creates a widget would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(tst_StartRules)
#include "tst_StartRules.moc"
