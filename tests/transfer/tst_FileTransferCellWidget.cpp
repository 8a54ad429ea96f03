// The rows of the chat window's transfer list: which buttons each kind offers, the mode switch,
// the save-as target and its refusals, a peer's cancel during the dialog, and the list order.
#include <QtTest>

#include <memory>

#include "tests/transfer/FakeTransferRowPrompts.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManagerWidget.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Builds the offer shown by a row. Kinds 0 and 1 are sends, 2 and 3 receives; the even ones are
// offline and the odd ones online, as the data rows of buttonsPerKind name them. Fields not set
// here keep the defaults of FileTransferCellInfo.
FileTransferCellInfo rowInfo(int kind, bool modeSwitch = true,
                             const QString& name = QStringLiteral("report.docx")) {
    FileTransferCellInfo info;
    info.kind = kind;
    info.fileName = name;
    info.totalSizeText = QStringLiteral("1.50MB");
    info.peerName = QStringLiteral("张伟");
    info.timeText = QStringLiteral("10:05");
    info.modeSwitchVisible = modeSwitch;
    return info;
}

QPushButton* rowButton(QWidget* row, const char* name) {
    return row->findChild<QPushButton*>(QLatin1String(name));
}

// The captions of the buttons a row shows, in form order.
QStringList shownButtons(QWidget* row) {
    // Texts are collected rather than object names, so a wrong caption fails a test just as a
    // wrong button does.
    QStringList out;
    for (const char* name :
         {"receive_pushButton", "saveas_pushButton", "tfmodel_pushButton", "cancel_pushButton"}) {
        QPushButton* b = rowButton(row, name);
        // The rows are never shown on screen, so isVisible() would be false for each button.
        // isVisibleTo(row) tells whether the button would appear if the row did.
        if (b && b->isVisibleTo(row))
            out << b->text();
    }
    return out;
}

} // namespace

// Each test builds a row directly from a FileTransferCellInfo, clicks its buttons by object name
// and reads back signals, captions and recorded prompts. The prompts are never passed to a row:
// creating the object is enough for the rows to ask it instead of opening real dialogs.
class TestFileTransferCellWidget : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeTransferRowPrompts> m_prompts;

private slots:
    // Fresh prompts per test, so no answer, proposal or notice carries over to the next one.
    void init() { m_prompts = std::make_unique<FakeTransferRowPrompts>(); }
    void cleanup() { m_prompts.reset(); }

    void buttonsPerKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("modeSwitch");
        QTest::addColumn<QStringList>("buttons");
        // The switch is captioned with the mode it leads to, not the present one: an offline send
        // offers 转在线发送, to go online.
        QTest::newRow("offline send") << 0 << true << QStringList{"转在线发送", "取消"};
        QTest::newRow("online send") << 1 << true << QStringList{"转离线发送", "取消"};
        QTest::newRow("send, no switch") << 0 << false << QStringList{"取消"};
        QTest::newRow("offline receive") << 2 << true << QStringList{"接收", "另存为", "取消"};
        // Receives have no mode switch even when the info asks for one; both receive rows pass
        // true here.
        QTest::newRow("online receive ignores switch") << 3 << true << QStringList{"接收", "另存为", "取消"};
    }
    void buttonsPerKind() {
        QFETCH(int, kind);
        QFETCH(bool, modeSwitch);
        FileTransferCellInfo info = rowInfo(kind, modeSwitch);
        // The cancel button is expected to read 取消 in each data row, so this text must not reach
        // its caption.
        info.cancelText = "stop";
        FileTransferCellWidget row(info);
        QTEST(shownButtons(&row), "buttons");
        QCOMPARE(row.findChild<QLabel*>("process_label")->text(), QString("(0/1.50MB)"));
        QCOMPARE(row.findChild<QLabel*>("cometo_label")->text(),
                 kind < 2 ? QString("发送给") : QString("来自"));
        // The label gets its text by direction but stays hidden within the row, so its text is
        // checked without expecting it on screen.
        QVERIFY(!row.findChild<QLabel*>("cometo_label")->isVisibleTo(&row));
        QVERIFY(
            row.findChild<QFrame*>("icon_frame")->styleSheet().contains(":/public/filetransdefaultico.png"));
        QProgressBar* bar = row.findChild<QProgressBar*>("progressBar");
        QCOMPARE(bar->value(), 0);
        // Progress runs to 10000 for a whole file, and the bar's own maximum has to agree with
        // that scale.
        row.setProgress(10000);
        QCOMPARE(bar->value(), bar->maximum());
        // Only the part before the slash changes; the total stays as the info gave it.
        row.setProgressText("0.75MB");
        QCOMPARE(row.findChild<QLabel*>("process_label")->text(), QString("(0.75MB/1.50MB)"));
    }

    void longNameElidedWithWholeTooltip() {
        // Six times eight characters plus the suffix make 53 characters, far too wide for the
        // label.
        const QString name = QString("季度经营分析报告").repeated(6) + ".xlsx";
        FileTransferCellWidget row(rowInfo(2, false, name));
        QLabel* label = row.findChild<QLabel*>("filename_label");
        QVERIFY(label->text() != name);
        QVERIFY(label->text().contains(QChar(0x2026)));
        // The cut is in the middle: both the start of the name and its suffix stay readable, and
        // the tooltip carries the whole name.
        QVERIFY2(label->text().endsWith("xlsx") && label->text().startsWith(QStringLiteral("季度")),
                 qPrintable(label->text()));
        // Measured with the label's own font, since the same text has another width in another
        // font.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 130);
        QCOMPARE(label->toolTip(), name);
    }

    // The row flips its caption by itself on each click; nothing is connected to the signals here
    // but the spies. Starting from an offline send, the first click asks for online and the second
    // for offline again.
    void modeSwitchAlternates() {
        FileTransferCellWidget row(rowInfo(0));
        QSignalSpy online(&row, &FileTransferCellWidget::sig_translateOnline);
        QSignalSpy offline(&row, &FileTransferCellWidget::sig_translateOffline);
        QPushButton* mode = rowButton(&row, "tfmodel_pushButton");
        mode->click();
        QCOMPARE(online.count(), 1);
        QCOMPARE(offline.count(), 0);
        QCOMPARE(mode->text(), QString("转离线发送"));
        mode->click();
        QCOMPARE(offline.count(), 1);
        QCOMPARE(mode->text(), QString("转在线发送"));
        // This hides only the mode switch; cancel must remain.
        row.setButtonVisible(false);
        QCOMPARE(shownButtons(&row), QStringList{"取消"});
    }

    void receiveHidesOffer() {
        FileTransferCellWidget row(rowInfo(3));
        QSignalSpy receive(&row, &FileTransferCellWidget::sig_receive);
        QSignalSpy cancel(&row, &FileTransferCellWidget::sig_cancel);
        rowButton(&row, "receive_pushButton")->click();
        QCOMPARE(receive.count(), 1);
        // Once accepted, receive and save-as both go, so the offer cannot be answered twice, while
        // cancel still works.
        QCOMPARE(shownButtons(&row), QStringList{"取消"});
        rowButton(&row, "cancel_pushButton")->click();
        QCOMPARE(cancel.count(), 1);
    }

    void saveAsTarget_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("target");
        // A typed name without a suffix borrows the offered one: summary with report.docx gives
        // summary.docx.
        QTest::newRow("suffix taken from the offer") << "/d/summary"
                                                     << "report.docx"
                                                     << "/d/summary.docx";
        QTest::newRow("own suffix kept") << "/d/summary.txt"
                                         << "report.docx"
                                         << "/d/summary.txt";
        // The joining dot is added even when the offered name has no suffix to follow it.
        QTest::newRow("neither has one") << "/d/notes"
                                         << "README"
                                         << "/d/notes.";
        // The dot in the folder d.v2 does not count as a suffix of notes, and of a.tar.gz only the
        // last part, gz, is borrowed.
        QTest::newRow("dotted folder, plain name") << "/d.v2/notes"
                                                   << "a.tar.gz"
                                                   << "/d.v2/notes.gz";
        // An empty choice stays empty instead of turning into a bare suffix.
        QTest::newRow("nothing chosen") << ""
                                        << "report.docx"
                                        << "";
    }
    void saveAsTarget() {
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QTEST(FileTransferCellWidget::saveAsTarget(typed, offered), "target");
    }

    // An existing file stays in place: the transfer replaces it only once it is complete.
    void saveAsKeepsExistingFileAndAnnounces() {
        QTemporaryDir dir;
        const QString target = dir.filePath("summary.docx");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // Typed without a suffix, the name meets the existing file only after .docx has been
        // added, so the row has to look at the completed target.
        m_prompts->saveAnswer = dir.filePath("summary");
        FileTransferCellWidget row(rowInfo(2));
        QSignalSpy saveas(&row, &FileTransferCellWidget::sig_saveas);
        rowButton(&row, "saveas_pushButton")->click();
        QCOMPARE(m_prompts->saveModes, QList<QFileDialog::AcceptMode>{QFileDialog::AcceptSave});
        QVERIFY2(m_prompts->saveProposals.value(0).endsWith("/report.docx"),
                 qPrintable(m_prompts->saveProposals.value(0)));
        QCOMPARE(saveas.count(), 1);
        QCOMPARE(saveas.first().first().toString(), target);
        QVERIFY(QFile::exists(target));
        QCOMPARE(shownButtons(&row), QStringList{"取消"});
        QVERIFY(!row.hasOpenSaveDialog());
        QVERIFY(m_prompts->notices.isEmpty());
    }

    void saveAsCancelledKeepsOffer() {
        FileTransferCellWidget row(rowInfo(2));
        QSignalSpy saveas(&row, &FileTransferCellWidget::sig_saveas);
        // No saveAnswer was set, which stands for a dialog closed without a choice: no signal, and
        // the offer can still be answered.
        rowButton(&row, "saveas_pushButton")->click();
        QCOMPARE(saveas.count(), 0);
        QCOMPARE(shownButtons(&row), (QStringList{"接收", "另存为", "取消"}));
    }

    void peerCancelDuringDialogEndsIt() {
        QTemporaryDir dir;
        FileTransferCellWidget row(rowInfo(3));
        // The peer cancels while the dialog is open.
        struct CancelledMeanwhile : FakeTransferRowPrompts {
            FileTransferCellWidget* row = nullptr;
            bool dialogOpen = false;
            bool runSaveDialog(QFileDialog& dialog, QString& chosen) override {
                // Noted from inside the dialog call, the only moment at which the row should
                // report an open dialog.
                dialogOpen = row->hasOpenSaveDialog();
                row->onPeerCancelled();
                FakeTransferRowPrompts::runSaveDialog(dialog, chosen);
                // Reports an accepted dialog with a chosen file, so the missing sig_saveas below
                // comes from the peer's cancel and not from an empty choice.
                return true;
            }
        } prompts;
        // Must be set before the click, because runSaveDialog uses the pointer.
        prompts.row = &row;
        prompts.saveAnswer = dir.filePath("late.docx");
        QSignalSpy saveas(&row, &FileTransferCellWidget::sig_saveas);
        rowButton(&row, "saveas_pushButton")->click();
        QVERIFY(prompts.dialogOpen);
        QCOMPARE(saveas.count(), 0);
        // Notices are recorded as title, text and button, joined by bars.
        QCOMPARE(prompts.notices, QStringList{"提示|对方取消了在线发送，本次操作即将终止。|我知道了"});
        prompts.notices.clear();
        // With no dialog open the same call says nothing; the notice belongs only to an
        // interrupted dialog.
        row.onPeerCancelled();
        QVERIFY(prompts.notices.isEmpty());
    }

    // A folder in the way cannot be replaced by the received file.
    void unreplaceableTargetRefusedThenRetried() {
        QTemporaryDir dir;
        // The typed summary becomes summary.docx, which is this folder.
        QVERIFY(QDir(dir.path()).mkdir("summary.docx"));
        QString next = dir.filePath("summary");
        m_prompts->saveAnswer = next;
        FileTransferCellWidget row(rowInfo(2));
        QSignalSpy saveas(&row, &FileTransferCellWidget::sig_saveas);
        rowButton(&row, "saveas_pushButton")->click();
        QCOMPARE(m_prompts->notices, QStringList{"提示|覆盖文件失败。|关闭"});
        QCOMPARE(saveas.count(), 0);
        QCOMPARE(shownButtons(&row), (QStringList{"接收", "另存为", "取消"}));
        // The refusal leaves the row usable: the same buttons work again, and only the second
        // target is announced.
        next = dir.filePath("free.docx");
        m_prompts->saveAnswer = next;
        rowButton(&row, "saveas_pushButton")->click();
        QCOMPARE(saveas.count(), 1);
        QCOMPARE(saveas.first().first().toString(), next);
    }

    void listShowsNewestFirst() {
        FileTransferManagerWidget list;
        QSignalSpy activated(&list, &FileTransferManagerWidget::sig_fileTransferManagerActivate);
        FileTransferCellWidget* first = list.addTransferCell(rowInfo(0, true, "first.txt"));
        FileTransferCellWidget* second = list.addTransferCell(rowInfo(2, true, "second.txt"));
        QCOMPARE(list.cellLayout()->count(), 2);
        // Item 0 is the top of the list, so each added row goes in above the earlier ones.
        QCOMPARE(list.cellLayout()->itemAt(0)->widget(), second);
        QCOMPARE(list.cellLayout()->itemAt(1)->widget(), first);
        QEvent activate(QEvent::WindowActivate);
        // The event is delivered directly, so the test does not depend on the desktop really
        // activating a window.
        QApplication::sendEvent(&list, &activate);
        QCOMPARE(activated.count(), 1);
    }
};

QTEST_MAIN(TestFileTransferCellWidget)
#include "tst_FileTransferCellWidget.moc"
