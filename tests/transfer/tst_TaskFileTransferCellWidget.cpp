// The rows and the window of the attachment download list: what each state shows, the texts a
// row draws, which signal each button raises, the clear-list question and the close that is
// left to the manager.
#include <QtTest>

#include <memory>

#include "tests/transfer/FakeTransferRowPrompts.h"
#include "transfer/TaskFileTransferCellWidget.h"
#include "transfer/TaskFileTransferManagerWidget.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// A downloading row with fixed texts. Tests change only the field they are about, and the exact
// strings checked below, such as "(0/2.00MB)", come from these values.
TaskFileTransferCellInfo taskRowInfo(const QString& name = QStringLiteral("季度计划.docx")) {
    TaskFileTransferCellInfo info;
    info.state = Downloading;
    info.fileName = name;
    info.totalSizeText = QStringLiteral("2.00MB");
    info.peerName = QStringLiteral("任务");
    info.timeText = QStringLiteral("09:41");
    info.stateText = QStringLiteral("下载中");
    return info;
}

// The widgets of a row that a state may show, in form order.
const char* const kStateWidgets[] = {"progressBar",
                                     "time_label",
                                     "state_label",
                                     "process_label",
                                     "cancelTip_label",
                                     "downloadfaillabel",
                                     "finishcancel_pushbutton",
                                     "openfilefolder_pushbutton",
                                     "openfile_pushbutton",
                                     "cancel_pushButton",
                                     "clycleload_pushButton"};

// Lists the state widgets the row would show. isVisibleTo(row) is asked instead of isVisible()
// because the rows are never shown on screen, and isVisible() would be false for all of them. The
// result keeps the order of kStateWidgets, so it can be compared as a list, and a name the row
// does not have is simply left out.
QStringList shownWidgets(QWidget* row) {
    QStringList out;
    for (const char* name : kStateWidgets) {
        QWidget* w = row->findChild<QWidget*>(QLatin1String(name));
        if (w && w->isVisibleTo(row))
            out << QLatin1String(name);
    }
    return out;
}

// Finds a child by type and object name together. It gives null when either does not match, and
// the callers use the result at once, so the names here must follow the row's form exactly.
template <typename T> T* part(QWidget* row, const char* name) {
    return row->findChild<T*>(QLatin1String(name));
}

} // namespace

// Most tests build a row or a window on the stack and read its child widgets by object name,
// without showing it. m_prompts stands in for the row prompts during each test and is the place
// where the clear-list test sets the answer and reads the question back.
class TestTaskFileTransferCellWidget : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeTransferRowPrompts> m_prompts;

private slots:
    // QtTest calls init() and cleanup() around each data row as well as each test, so every run
    // starts with an empty list of recorded questions and no answer left over from the run before.
    void init() { m_prompts = std::make_unique<FakeTransferRowPrompts>(); }
    void cleanup() { m_prompts.reset(); }

    // The expected names must stand in the order of kStateWidgets, because the lists are compared
    // element by element. A widget missing from that array is never checked at all.
    void widgetsPerState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("downloading") << int(Downloading)
                                     << QStringList{"progressBar", "time_label", "state_label",
                                                    "process_label", "cancel_pushButton"};
        QTest::newRow("finished") << int(Finished) << QStringList{"time_label",
                                                                  "state_label",
                                                                  "process_label",
                                                                  "finishcancel_pushbutton",
                                                                  "openfilefolder_pushbutton",
                                                                  "openfile_pushbutton"};
        QTest::newRow("deleted") << int(Deleted)
                                 << QStringList{"cancelTip_label", "finishcancel_pushbutton",
                                                "clycleload_pushButton"};
        QTest::newRow("failed") << int(Failed)
                                << QStringList{"downloadfaillabel", "finishcancel_pushbutton",
                                               "clycleload_pushButton"};
    }
    void widgetsPerState() {
        QFETCH(int, state);
        QFETCH(QStringList, shown);
        // Every state is reached from every other, as the manager moves a row about.
        for (int from : {int(Downloading), int(Finished), int(Deleted), int(Failed)}) {
            // A new row for each start keeps the moves apart. Four starts for each of the four
            // data rows make sixteen moves, including a state set onto itself, so a widget left
            // visible by the old state shows up as an extra name.
            TaskFileTransferCellInfo info = taskRowInfo();
            info.state = from;
            TaskFileTransferCellWidget row(info);
            row.setState(state);
            QCOMPARE(row.state(), state);
            QCOMPARE(shownWidgets(&row), shown);
        }
    }

    void unknownStateChangesNothing() {
        TaskFileTransferCellWidget row(taskRowInfo());
        // Moved away from the Downloading state it was built with, so that a row falling back to
        // its first state on a bad value would be noticed too.
        row.setState(Finished);
        const QStringList before = shownWidgets(&row);
        // None of these values is one of the four states. The row must keep both its state value
        // and its widgets, not just one of them.
        for (int bad : {-1, 4, 5}) {
            row.setState(bad);
            QCOMPARE(row.state(), int(Finished));
            QCOMPARE(shownWidgets(&row), before);
        }
    }

    void newRowShowsItsTexts() {
        TaskFileTransferCellWidget row(taskRowInfo());
        // An untouched bar stands at 1 of 10000, not at 0, while the text beside it starts at 0.
        QCOMPARE(part<QProgressBar>(&row, "progressBar")->value(), 1);
        QCOMPARE(part<QProgressBar>(&row, "progressBar")->maximum(), 10000);
        QCOMPARE(part<QLabel>(&row, "process_label")->text(), QStringLiteral("(0/2.00MB)"));
        QCOMPARE(part<QLabel>(&row, "time_label")->text(), QStringLiteral("09:41"));
        QCOMPARE(part<QLabel>(&row, "state_label")->text(), QStringLiteral("下载中"));
        QCOMPARE(part<QLabel>(&row, "cancelTip_label")->text(), QStringLiteral("已删除"));
        QCOMPARE(part<QLabel>(&row, "downloadfaillabel")->text(), QStringLiteral("文件下载失败"));
        QCOMPARE(part<QPushButton>(&row, "cancel_pushButton")->text(), QStringLiteral("取消"));
        QCOMPARE(part<QPushButton>(&row, "openfile_pushbutton")->text(), QStringLiteral("打开文件"));
        QCOMPARE(part<QPushButton>(&row, "openfilefolder_pushbutton")->text(), QStringLiteral("打开文件夹"));
        QCOMPARE(part<QPushButton>(&row, "clycleload_pushButton")->text(), QStringLiteral("重新下载"));
        // The sender's labels exist and have their text, yet stay hidden even though peerName was
        // given.
        QVERIFY(!part<QLabel>(&row, "cometo_label")->isVisibleTo(&row));
        QVERIFY(!part<QLabel>(&row, "targetname_label")->isVisibleTo(&row));
        QCOMPARE(part<QLabel>(&row, "cometo_label")->text(), QStringLiteral("来自"));
        QVERIFY(part<QFrame>(&row, "icon_frame")
                    ->styleSheet()
                    .contains(QStringLiteral(":/public/filetransdefaultico.png")));

        // setProgress() takes the bar's own units, so 10000 is a full bar and no percentage is
        // worked out on the way.
        row.setProgress(10000);
        QCOMPARE(part<QProgressBar>(&row, "progressBar")->value(), 10000);
        row.setProgressText(QStringLiteral("1.00MB"), QStringLiteral("2.00MB"));
        QCOMPARE(part<QLabel>(&row, "process_label")->text(), QStringLiteral("(1.00MB/2.00MB)"));
        // The done text fills both sides of the slash, so one size is enough for a finished row.
        row.setDoneText(QStringLiteral("2.00MB"));
        QCOMPARE(part<QLabel>(&row, "process_label")->text(), QStringLiteral("(2.00MB/2.00MB)"));
    }

    void longNameIsElidedInTheMiddle() {
        const QString name =
            QStringLiteral("第三季度市场推广与渠道合作计划书（修订第七版，含预算明细和执行时间表）.docx");
        TaskFileTransferCellWidget row(taskRowInfo(name));
        QLabel* label = part<QLabel>(&row, "filename_label");
        // The tool tip holds the full name, as the label itself can no longer show it.
        QCOMPARE(label->toolTip(), name);
        QVERIFY(label->text() != name);
        // U+2026 is the single ellipsis character. Together with the kept ".docx" ending it shows
        // that the cut is not at the end, where it would hide the file type.
        QVERIFY(label->text().contains(QChar(0x2026)));
        QVERIFY(label->text().endsWith(QStringLiteral(".docx")));
        // Measured with the label's own font, so the limit of 180 pixels holds whatever font the
        // test machine picks. The number of characters left may differ between machines.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= 180);

        // A name that fits is shown unchanged, without an ellipsis.
        TaskFileTransferCellWidget shortRow(taskRowInfo(QStringLiteral("a.pdf")));
        QCOMPARE(part<QLabel>(&shortRow, "filename_label")->text(), QStringLiteral("a.pdf"));
    }

    // Signals are named by plain strings here. Each must equal the text its lambda appends in the
    // test below, and each button name must be the object name in the form.
    void buttonsRaiseTheirSignal_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::newRow("cancel") << "cancel_pushButton"
                                << "sig_cancel";
        QTest::newRow("open file") << "openfile_pushbutton"
                                   << "sig_openfile";
        QTest::newRow("open folder") << "openfilefolder_pushbutton"
                                     << "sig_openfilefolder";
        QTest::newRow("remove") << "finishcancel_pushbutton"
                                << "sig_finishCancel";
        QTest::newRow("retry") << "clycleload_pushButton"
                               << "sig_againLoad";
    }
    void buttonsRaiseTheirSignal() {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        TaskFileTransferCellWidget row(taskRowInfo());
        // All five signals are recorded, and the whole list is compared with the one expected
        // name. A button that raises a second signal, or the same one twice, therefore fails as
        // well.
        QStringList raised;
        connect(&row, &TaskFileTransferCellWidget::sig_cancel, [&] { raised << "sig_cancel"; });
        connect(&row, &TaskFileTransferCellWidget::sig_openfile, [&] { raised << "sig_openfile"; });
        connect(&row, &TaskFileTransferCellWidget::sig_openfilefolder,
                [&] { raised << "sig_openfilefolder"; });
        connect(&row, &TaskFileTransferCellWidget::sig_finishCancel, [&] { raised << "sig_finishCancel"; });
        connect(&row, &TaskFileTransferCellWidget::sig_againLoad, [&] { raised << "sig_againLoad"; });
        const int before = row.state();
        // The row is Downloading, so several of these buttons are hidden. click() still works on
        // them, since it asks only that the button is enabled.
        part<QPushButton>(&row, qPrintable(button))->click();
        QCOMPARE(raised, QStringList{signal});
        // The row leaves its state to the manager.
        QCOMPARE(row.state(), before);
    }

    // The newest row takes index 0 and pushes the older ones down. The count of exactly 2 also
    // says that the layout holds nothing but rows, so an index in it is a row's position.
    void windowListsNewestFirst() {
        TaskFileTransferManagerWidget window;
        TaskFileTransferCellWidget* first = window.addTransferCell(taskRowInfo(QStringLiteral("一.docx")));
        TaskFileTransferCellWidget* second = window.addTransferCell(taskRowInfo(QStringLiteral("二.docx")));
        QCOMPARE(window.cellLayout()->count(), 2);
        QCOMPARE(window.cellLayout()->itemAt(0)->widget(), second);
        QCOMPARE(window.cellLayout()->itemAt(1)->widget(), first);
        // The rows are descendants of the window, which deletes them with itself. That is why the
        // test never deletes what addTransferCell() returns.
        QVERIFY(window.isAncestorOf(first));
    }

    void clearListAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("clears");
        QTest::newRow("确定") << true << 1;
        QTest::newRow("取消 or closed") << false << 0;
    }
    void clearListAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(int, clears);
        // Set before the click, because the answer is needed while the click is still being
        // handled.
        m_prompts->answer = answer;
        TaskFileTransferManagerWidget window;
        // The spy counts from its creation on, so it has to be in place before the button is
        // clicked.
        QSignalSpy cleared(&window, &TaskFileTransferManagerWidget::sig_clearTaskList);
        QPushButton* clear = window.findChild<QPushButton*>(QStringLiteral("clear_pushButton"));
        QVERIFY(clear);
        QCOMPARE(clear->text(), QStringLiteral("清空列表"));
        clear->click();
        // The fake records a question as title, text and the two button texts joined by bars. Both
        // data rows expect it exactly once, so declining must not skip the question or ask it
        // again.
        QCOMPARE(m_prompts->questions, QStringList{"阔文任务管理软件|即将清空下载列表。|确定|取消"});
        QCOMPARE(cleared.size(), clears);
    }

    void closingIsLeftToTheManager() {
        TaskFileTransferManagerWidget window;
        window.show();
        QSignalSpy released(&window, &TaskFileTransferManagerWidget::sig_releaseSelf);
        QSignalSpy closed(&window, &TaskFileTransferManagerWidget::sigWinClosed);
        // close() returns false when the window ignores the close event. The window raises
        // sig_releaseSelf instead and stays visible, so whoever listens to that signal decides
        // when it goes. sigWinClosed must not be raised by a refused close.
        QVERIFY(!window.close());
        QCOMPARE(released.size(), 1);
        QCOMPARE(closed.size(), 0);
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("文件下载"));
    }
};

QTEST_MAIN(TestTaskFileTransferCellWidget)
#include "tst_TaskFileTransferCellWidget.moc"
