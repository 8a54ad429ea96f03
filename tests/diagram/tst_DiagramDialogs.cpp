// The style, pen, find and link dialogs: what they change, what Cancel gives back, and the
// history the link dialog keeps.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include "EditorFixture.h"
#include "diagram/PenSelect.h"
#include "diagram/ReplaceFindDialog.h"
#include "diagram/SpearStyle.h"
#include "diagram/SpearStyleDialog.h"
#include "diagram/URLDialog.h"
#include "diagram/UndoStack.h"

using namespace editortest;

namespace {
// The written form stands for the whole style in comparisons. QJsonObject keeps its keys sorted,
// so the order in which values were set does not show.
QByteArray styleJson(const SpearStyle& style) {
    QJsonObject o;
    style.write(o);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The marker tells a file that can't be opened from one that is empty, which matters where the
// history is expected to exist with no content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so a history starts with exactly these bytes whatever an earlier run left.
// The file is closed on return, before a dialog reads it.
void writeListFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// The dialogs are driven through their accessors and never run with exec(), so no test waits in a
// modal loop. Key clicks are used where a field's input check matters, because setText() bypasses
// a validator.
class tst_DiagramDialogs : public QObject {
    Q_OBJECT
private slots:
    // Points the writable QStandardPaths locations at test directories. It has to run before the
    // link tests write and remove history files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void styleDialogOpensOnTheStyle() {
        SpearStyle style;
        SpearStyleDialog dialog(style, true, nullptr);
        QCOMPARE(dialog.textCountEdit()->text(), QStringLiteral("6"));
        QVERIFY(!dialog.inheritanceBox()->isChecked());
        // isHidden() is used because the dialog is never shown: isVisible() would be false with
        // either flag, while isHidden() tells whether the box itself was hidden.
        QVERIFY(dialog.inheritanceBox()->isHidden());
        QCOMPARE(dialog.stateBox()->currentIndex(), 0);
        QCOMPARE(dialog.stateBox()->count(), 4);
        // The preview follows the text limit: six characters, "Previe", and then the dots.
        QCOMPARE(dialog.previewText(), QStringLiteral("Previe..."));
        QVERIFY(!dialog.previewLabel()->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(dialog.previewLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(2, 2),
                 QColor(Qt::white));
        SpearStyleDialog shown(style, false, nullptr);
        QVERIFY(!shown.inheritanceBox()->isHidden());
    }

    void styleCancelRestoresEverything_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("accept") << true;
    }
    void styleCancelRestoresEverything() {
        QFETCH(bool, accept);
        SpearStyle style;
        // One state gets a text colour and another a pen before the dialog opens, so Cancel has to
        // bring back values that were set as well as clear those that were not.
        style.setTextColor(SpearStyle::ssNormal, QColor(1, 2, 3));
        style.setBroderPen(SpearStyle::ssSelected, QPen(Qt::red));
        const QByteArray before = styleJson(style);
        SpearStyleDialog dialog(style, true, nullptr);
        // What the dialog's pickers store, straight into the style.
        style.setTextColor(SpearStyle::ssHovered, QColor(10, 20, 30));
        style.setTextColor(SpearStyle::ssNormal, QColor(9, 9, 9));
        style.setTextFont(SpearStyle::ssLinked, QFont(QStringLiteral("Serif"), 20));
        style.setTextBkColor(SpearStyle::ssLinked, Qt::yellow);
        style.setBroderPen(SpearStyle::ssSelected, QPen(Qt::blue, 3));
        dialog.textCountEdit()->setText(QStringLiteral("12"));
        dialog.inheritanceParentChanged(true);
        // The count is already 12 before either button is pressed: the dialog edits the caller's
        // style directly. Cancel therefore has to put the old values back and can't merely drop a
        // copy.
        QCOMPARE(style.textCount(), 12);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
        if (accept) {
            QCOMPARE(style.textColor(SpearStyle::ssHovered), QColor(10, 20, 30));
            QCOMPARE(style.textCount(), 12);
        } else {
            QCOMPARE(styleJson(style), before);
            // The hovered colour and the linked font were never set before the dialog, so they
            // must be unset again, not left at some default value.
            QVERIFY(!style.textColor(SpearStyle::ssHovered).isValid());
            QVERIFY(!style.textFont(SpearStyle::ssLinked));
            QCOMPARE(style.textCount(), 6);
            QVERIFY(!style.inheritanceParent());
        }
    }

    void textCountEdit() {
        SpearStyle style;
        SpearStyleDialog dialog(style, true, nullptr);
        // An empty field is no number, so the style keeps its former limit of 6.
        dialog.textCountEdit()->clear();
        QCOMPARE(style.textCount(), 6);
        QTest::keyClicks(dialog.textCountEdit(), QStringLiteral("0"));
        QCOMPARE(style.textCount(), 0);
        // A limit of 0 means no cutting: the whole sample text appears.
        QCOMPARE(dialog.previewText(), QStringLiteral("Preview 预览测试 ABC xyz"));
        dialog.textCountEdit()->clear();
        // The letter is refused, and so is the third digit, which leaves "12".
        QTest::keyClicks(dialog.textCountEdit(), QStringLiteral("1x23"));
        QCOMPARE(dialog.textCountEdit()->text(), QStringLiteral("12"));
    }

    // The value column holds Qt's enum values. For caps and joins these differ from the list
    // positions, for instance position 2 for RoundCap with value 32, so a dialog casting the
    // position would fail here.
    void penChoices_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::newRow("flat cap") << "cap" << 0 << 0;
        QTest::newRow("square cap") << "cap" << 1 << 16;
        QTest::newRow("round cap") << "cap" << 2 << 32;
        QTest::newRow("miter join") << "join" << 0 << 0;
        QTest::newRow("bevel join") << "join" << 1 << 64;
        QTest::newRow("round join") << "join" << 2 << 128;
        QTest::newRow("dash dot") << "style" << 4 << 4;
    }
    void penChoices() {
        QFETCH(QString, list);
        QFETCH(int, position);
        QFETCH(int, value);
        QPen start(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
        PenSelect dialog(start, nullptr);
        QComboBox* box = list == QLatin1String("cap")    ? dialog.capBox()
                         : list == QLatin1String("join") ? dialog.joinBox()
                                                         : dialog.styleBox();
        box->setCurrentIndex(position);
        const QPen pen = dialog.selectedPen();
        const int got = list == QLatin1String("cap")    ? int(pen.capStyle())
                        : list == QLatin1String("join") ? int(pen.joinStyle())
                                                        : int(pen.style());
        QCOMPARE(got, value);
    }

    void penDialogOpensOnThePen() {
        PenSelect round(QPen(QBrush(Qt::red), 3, Qt::DashLine, Qt::RoundCap, Qt::BevelJoin), nullptr);
        QCOMPARE(round.capBox()->currentText(), QStringLiteral("RoundCap"));
        QCOMPARE(round.joinBox()->currentText(), QStringLiteral("BevelJoin"));
        QCOMPARE(round.styleBox()->currentText(), QStringLiteral("DashLine"));
        QCOMPARE(round.widthEdit()->text(), QStringLiteral("3"));
        QCOMPARE(int(round.selectedPen().capStyle()), 32);
        const QImage line = round.previewLabel()->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(line.size(), QSize(200, 100));
        // The preview is 100 pixels high, so row 49 is at its middle, where the line runs. A red
        // pixel there shows that the line is drawn in the pen's own colour.
        QCOMPARE(line.pixelColor(7, 49), QColor(Qt::red));
        PenSelect none(QPen(Qt::NoPen), nullptr);
        QCOMPARE(none.styleBox()->currentText(), QStringLiteral("NoPen"));
        QCOMPARE(none.selectedPen().style(), Qt::NoPen);
        none.widthEdit()->clear();
        // The 7 is refused and the field stays empty, so the 4 typed next is the whole entry and
        // gives a width of 4.
        QTest::keyClicks(none.widthEdit(), QStringLiteral("7"));
        QVERIFY(none.widthEdit()->text().isEmpty());
        QTest::keyClicks(none.widthEdit(), QStringLiteral("4"));
        QCOMPARE(none.selectedPen().width(), 4);
    }

    // Title and showid match anywhere in the text and can be replaced. Uuid and pid match only at
    // the end and can't be, since they tie the nodes together.
    void findFieldsEnableReplace_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("replaceEnabled");
        QTest::addColumn<int>("flags");
        QTest::newRow("title") << 0 << true << int(Qt::MatchContains | Qt::MatchRecursive);
        QTest::newRow("uuid") << 1 << false << int(Qt::MatchEndsWith | Qt::MatchRecursive);
        QTest::newRow("showid") << 2 << true << int(Qt::MatchContains | Qt::MatchRecursive);
        QTest::newRow("pid") << 3 << false << int(Qt::MatchEndsWith | Qt::MatchRecursive);
    }
    void findFieldsEnableReplace() {
        QFETCH(int, field);
        QFETCH(bool, replaceEnabled);
        QFETCH(int, flags);
        ReplaceFindDialog dialog;
        dialog.fieldBox()->setCurrentIndex(field);
        // Called directly because a combo box sends no change signal when the index is already the
        // current one, so every row is sure to run it.
        dialog.enableCtrl(field);
        QCOMPARE(dialog.replaceEdit()->isEnabled(), replaceEnabled);
        QCOMPARE(dialog.replaceButton()->isEnabled(), replaceEnabled);
        QCOMPARE(dialog.replaceAllButton()->isEnabled(), replaceEnabled);
        QCOMPARE(int(dialog.matchFlags()), flags);
    }

    void findSearchesAgainOnlyWhenAsked() {
        // The given titles replace the fixture's default, the uuid in capitals. Two of them
        // contain "plan" in different case, and y-12 sits one level below x-12.
        Editing e(node(QStringLiteral("h"), {node(QStringLiteral("t1"), {}, {{"title", "Alpha plan"}}),
                                             node(QStringLiteral("t2"), {}, {{"title", "beta PLAN"}}),
                                             node(QStringLiteral("x-12"), {node(QStringLiteral("y-12"))})}));
        ReplaceFindDialog dialog;
        dialog.setEditor(e.editor.get());
        dialog.findEdit()->setText(QStringLiteral("plan"));
        dialog.find();
        QCOMPARE(dialog.results().size(), 2);
        QCOMPARE(dialog.searchCount(), 1);
        // With nothing changed, Find steps on through the results it has, so the search count
        // stays at 1.
        dialog.find();
        QCOMPARE(dialog.searchCount(), 1);
        // Changing the case option makes the next Find search again, and "beta PLAN" drops out.
        dialog.caseBox()->setChecked(true);
        dialog.find();
        QCOMPARE(dialog.searchCount(), 2);
        QCOMPARE(dialog.results().size(), 1);
        // Switching the field empties the results at once, without waiting for the next Find,
        // because they belong to the old field.
        dialog.fieldBox()->setCurrentIndex(1);
        QVERIFY(dialog.results().isEmpty());
        dialog.caseBox()->setChecked(false);
        dialog.findEdit()->setText(QStringLiteral("-12"));
        dialog.find();
        QCOMPARE(dialog.results().size(), 2); // every uuid ending so
    }

    // Each Find shows its hit: selected alone and centred, its closed branch opened.
    void findSelectsAndShowsEachHitInTurn() {
        Editing e(node(QStringLiteral("h"),
                       {node(QStringLiteral("t1"), {}, {{"title", "Alpha plan"}}),
                        node(QStringLiteral("t2"), {node(QStringLiteral("t3"), {}, {{"title", "deep plan"}})},
                             {{"title", "beta"}})}));
        // Closes every branch first, so t3 lies hidden under t2 and the second Find has to open
        // the way to it.
        e.editor->expandorContractAll(false);
        ReplaceFindDialog dialog;
        dialog.setEditor(e.editor.get());
        dialog.findEdit()->setText(QStringLiteral("plan"));
        // Reads the selection from the editor, not from the dialog, and gives an empty string when
        // nothing is selected.
        const auto selectedUuid = [&e] {
            const QModelIndex i = e.editor->firstSelectedSpearIndex();
            return i.isValid() ? e.model->getTreeItem(i)->uuid() : QString();
        };
        dialog.find();
        QCOMPARE(selectedUuid(), QStringLiteral("t1"));
        QCOMPARE(e.editor->scene()->selectedItems().size(), 1);
        dialog.find();
        QCOMPARE(selectedUuid(), QStringLiteral("t3"));
        QCOMPARE(e.editor->scene()->selectedItems().size(), 1);
        QVERIFY(e.model->getTreeItem(e.at(QStringLiteral("t3")))->spear()->isVisible());
        dialog.find();
        QCOMPARE(selectedUuid(), QStringLiteral("t1")); // round again
    }

    void replaceGoesThroughTheUndoableRename() {
        Editing e(node(QStringLiteral("h"), {node(QStringLiteral("t1"), {}, {{"title", "old one"}}),
                                             node(QStringLiteral("t2"), {}, {{"title", "old two"}})}));
        const QByteArray before = saved(*e.model);
        ReplaceFindDialog dialog;
        dialog.setEditor(e.editor.get());
        dialog.findEdit()->setText(QStringLiteral("old"));
        dialog.replaceEdit()->setText(QStringLiteral("new"));
        // replace() works on the current result, so a Find has to come first.
        dialog.find();
        dialog.replace();
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("t1")))->title(), QStringLiteral("new one"));
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("t2")))->title(), QStringLiteral("old two"));
        // The replacement also moves on to the next hit. The position counts from zero, so 1 is
        // t2, which the second replace() then changes without another Find.
        QCOMPARE(dialog.currentResult(), 1);
        dialog.replace();
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("t2")))->title(), QStringLiteral("new two"));
        // Each replacement is an undo step of its own, so two undos must bring back the saved
        // diagram byte for byte.
        QCOMPARE(e.editor->undoStack()->count(), 2);
        e.editor->undo();
        e.editor->undo();
        QCOMPARE(saved(*e.model), before);
        // No Find is repeated here: after the replacements and undos, replaceAll() must still
        // reach both titles.
        dialog.replaceAll();
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("t2")))->title(), QStringLiteral("new two"));
        QCOMPARE(e.model->getTreeItem(e.at(QStringLiteral("t1")))->title(), QStringLiteral("new one"));
    }

    void linkHistoryLoadsTrimmed() {
        const QString path = URLDialog::historyFolder() + QStringLiteral("linkto.urllist");
        // Spaces, a tab and a blank line surround the two links; just two trimmed entries may
        // remain, with no empty one between them.
        writeListFile(path, "  https://a.example  \n\n\thttps://b.example\n");
        URLDialog dialog(QStringLiteral("Link to url"), QStringLiteral("linkto.urllist"));
        QCOMPARE(dialog.historyFile(), path);
        QCOMPARE(dialog.comboBox()->count(), 2);
        QCOMPARE(dialog.comboBox()->itemText(0), QStringLiteral("https://a.example"));
        QCOMPARE(dialog.comboBox()->itemText(1), QStringLiteral("https://b.example"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Link to url"));
    }

    void acceptingAddsOnlyNewLinks() {
        const QString path = URLDialog::historyFolder() + QStringLiteral("save.urllist");
        writeListFile(path, "https://a.example\n");
        {
            URLDialog dialog(QString(), QStringLiteral("save.urllist"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Input Url"));
            // This link is already in the history, so accepting it must leave the file as it was,
            // without a second line.
            dialog.setUrl(QStringLiteral("https://a.example"));
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(readAll(path), QByteArray("https://a.example\n"));
        }
        URLDialog dialog(QString(), QStringLiteral("save.urllist"));
        dialog.setUrl(QStringLiteral("https://c.example/x"));
        dialog.accept();
        // A new link goes on a line of its own after the existing ones.
        QCOMPARE(readAll(path), QByteArray("https://a.example\nhttps://c.example/x\n"));
        QCOMPARE(dialog.url(), QUrl(QStringLiteral("https://c.example/x")));
    }

    void emptyLinkKeepsTheDialogOpen() {
        const QString path = URLDialog::historyFolder() + QStringLiteral("open.urllist");
        writeListFile(path, "https://a.example\n");
        URLDialog dialog(QString(), QStringLiteral("open.urllist"));
        // The dialog must be shown first, as otherwise isVisible() would be false whatever
        // accept() does.
        dialog.show();
        dialog.setUrl(QString());
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(readAll(path), QByteArray("https://a.example\n"));
    }

    void cleanThenCancelLeavesAnEmptyHistory() {
        const QString path = URLDialog::historyFolder() + QStringLiteral("clean.urllist");
        writeListFile(path, "https://a.example\nhttps://b.example\n");
        URLDialog dialog(QString(), QStringLiteral("clean.urllist"));
        // Cleaning takes effect on the file even though the dialog is then cancelled. The file
        // must still exist with no content, since a missing one would read as "<missing>".
        dialog.clean();
        dialog.reject();
        QCOMPARE(readAll(path), QByteArray());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void cancelWritesNothing() {
        const QString path = URLDialog::historyFolder() + QStringLiteral("cancel.urllist");
        // Removes what an earlier run may have left, so a file found at the end can only come from
        // this dialog, whether from opening it or from cancelling.
        QFile::remove(path);
        URLDialog dialog(QString(), QStringLiteral("cancel.urllist"));
        dialog.setUrl(QStringLiteral("https://z.example"));
        dialog.reject();
        QVERIFY(!QFile::exists(path));
    }
};

// Supplies main() with the QApplication that the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_DiagramDialogs)
#include "tst_DiagramDialogs.moc"
