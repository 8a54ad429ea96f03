// The message editor: send keys by mode, what paste and drop insert, pictures kept within the
// input's width, emptiness, and the disabled state.
#include <QtTest>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// Exposes the protected insertion so a drop's data can be handed in as the drop does.
class DropTextEdit : public MsgTextEdit {
public:
    using MsgTextEdit::insertFromMimeData;
    using MsgTextEdit::MsgTextEdit;
};

// RGB32 has no transparency, so a colour read back from a saved copy can be compared directly with
// the one filled in.
QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Widths of every image of the document, in document order (0: natural size).
QList<int> imageWidths(QTextDocument* doc) {
    QList<int> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // An inline picture is a fragment with an image format inside a text block, so the walk
        // goes through the fragments of every block.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                out << int(f.toImageFormat().width());
        }
    }
    return out;
}

// Makes the same walk as imageWidths but collects the source names. The tests use the size of the
// list as the number of pictures, and the name to find the stored file.
QStringList imageNames(QTextDocument* doc) {
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                out << f.toImageFormat().name();
        }
    }
    return out;
}
} // namespace

class tst_MsgTextEdit : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    // Must stay below m_http: members are built in order of declaration and destroyed in reverse,
    // so the object this queue is given exists before it and outlives it.
    MsgImageDownloadQueue m_pictures{m_http};
    QTemporaryDir m_dir;

private slots:
    // Runs once before all cases. The user ids are set before the temp folder is asked for, and a
    // failure here makes QtTest skip the remaining cases.
    void initTestCase() {
        setApiUserId("me");
        setUserId("me");
        QVERIFY(!userTempDir().isEmpty());
    }

    void sendKeys_data();
    void sendKeys();
    void pasteRules_data();
    void pasteRules();
    void dropTakesTheDroppedImage();
    void filesAndFoldersBecomeSends();
    void imageFitsTheWidth();
    void emptiness_data();
    void emptiness();
    void disabledStateIgnoresFonts();
    void contextMenuStates();
};

// Mode 0 sends on a plain Return and breaks the line on Ctrl+Return; mode 1 swaps the two. A new
// paragraph raises the block count from 1 to 2. Shift+Return in mode 1 neither sends nor adds a
// block, because Qt puts a line separator inside the same block.
void tst_MsgTextEdit::sendKeys_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<int>("blocks");
    QTest::newRow("0 Return") << 0 << int(Qt::Key_Return) << 0 << true << 1;
    // Enter on the number pad arrives with KeypadModifier set, which must not be taken for a real
    // modifier such as Ctrl.
    QTest::newRow("0 Enter") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1;
    QTest::newRow("0 Shift+Return") << 0 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << 1;
    QTest::newRow("0 Ctrl+Return") << 0 << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 2;
    QTest::newRow("1 Ctrl+Return") << 1 << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << 1;
    QTest::newRow("1 Return") << 1 << int(Qt::Key_Return) << 0 << false << 2;
    QTest::newRow("1 Shift+Return") << 1 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << 1;
}

void tst_MsgTextEdit::sendKeys() {
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    QFETCH(int, blocks);
    MsgEditorWidget editor(m_pictures);
    editor.setSendKeyMode(ESendShortcutKeyType(mode));
    QSignalSpy send(&editor, &MsgEditorWidget::sigMsgEditorMessageSend);
    editor.textEdit()->setPlainText("ab");
    QTest::keyClick(editor.textEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(send.count(), sends ? 1 : 0);
    // For the sending rows, one block shows that the key was consumed and did not also insert a
    // line break.
    QCOMPARE(editor.textEdit()->document()->blockCount(), blocks);
}

// Each row offers the clipboard certain formats and states what may reach the document. An image
// wins over HTML offered with it, two HTML paragraphs become two lines, and a web address stays
// text without a picture.
void tst_MsgTextEdit::pasteRules_data() {
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("plain");
    QTest::newRow("image and html: the clipboard image") << true << "<b>x</b>"
                                                         << "" << 1 << "";
    QTest::newRow("html reduced") << false << "<p><b>one</b></p><p>two</p>"
                                  << "" << 0 << "one\ntwo";
    QTest::newRow("web link as text") << false << ""
                                      << "http://example.org/a" << 0 << "http://example.org/a";
}

void tst_MsgTextEdit::pasteRules() {
    QFETCH(bool, image);
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(int, images);
    QFETCH(QString, plain);
    auto* data = new QMimeData;
    if (image)
        data->setImageData(solid(20, 10, Qt::red));
    // An empty column leaves its format out of the data altogether, so the editor chooses only
    // among formats that are really offered.
    if (!html.isEmpty())
        data->setHtml(html);
    if (!text.isEmpty())
        data->setText(text);
    // The clipboard takes ownership of the data, which is why it is allocated with new and not
    // deleted here.
    QApplication::clipboard()->setMimeData(data);
    MsgEditorWidget editor(m_pictures);
    editor.resize(400, 200);
    // Only the HTML row expects a reset. The first row carries HTML too, but its image is used, so
    // the count there must stay 0.
    QSignalSpy reset(&editor, &MsgEditorWidget::sigResetFontStyle);
    editor.textEdit()->paste();
    QCOMPARE(imageNames(editor.textEdit()->document()).size(), images);
    // toPlainText() keeps one object replacement character for each picture; it is removed so that
    // the image row compares equal to an empty text.
    QCOMPARE(editor.textEdit()->toPlainText().remove(QChar::ObjectReplacementCharacter), plain);
    // Pasted HTML asks the page for its font again; the pending download is gone.
    QCOMPARE(reset.count(), html.isEmpty() || image ? 0 : 1);
    QCOMPARE(editor.textEdit()->pendingPasteCount(), 0);
}

// The clipboard holds a blue 30 x 30 image and the drop a green 50 x 20 one. With size and colour
// both different, an insertion that read the clipboard instead of the dropped data would be
// caught.
void tst_MsgTextEdit::dropTakesTheDroppedImage() {
    auto* clip = new QMimeData;
    clip->setImageData(solid(30, 30, Qt::blue));
    QApplication::clipboard()->setMimeData(clip);
    DropTextEdit edit(m_pictures);
    edit.resize(400, 200);
    QMimeData dropped;
    dropped.setImageData(solid(50, 20, Qt::green));
    edit.insertFromMimeData(&dropped);
    const QStringList names = imageNames(edit.document());
    QCOMPARE(names.size(), 1);
    // The picture's name must open as an image file. Its pixels are read back from there, and the
    // exact colour match relies on the copy being stored without loss.
    const QImage saved(QUrl(names.first()).toString());
    QCOMPARE(saved.size(), QSize(50, 20));
    QCOMPARE(QColor(saved.pixel(1, 1)), QColor(Qt::green));
}

// One paste carries a file and a folder. They must be split between two signals, each with a plain
// local path and not a file URL, and nothing may be inserted into the text.
void tst_MsgTextEdit::filesAndFoldersBecomeSends() {
    const QString file = m_dir.filePath("a.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QDir(m_dir.path()).mkpath("sub"));
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(m_dir.filePath("sub"))});
    QApplication::clipboard()->setMimeData(data);
    MsgEditorWidget editor(m_pictures);
    QSignalSpy files(&editor, &MsgEditorWidget::sigMsgEditorFilesSend);
    QSignalSpy folders(&editor, &MsgEditorWidget::sigMsgEditorFloderSend);
    editor.textEdit()->paste();
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.first().first().toString(), file);
    QCOMPARE(folders.count(), 1);
    QCOMPARE(folders.first().first().toString(), m_dir.filePath("sub"));
    QVERIFY(editor.textEdit()->toPlainText().isEmpty());
}

// The limit is the widget's width less 30: 400 gives 370 and 300 gives 270 for the 1000-pixel
// picture. At 1200 the limit is 1170, so the picture returns to its natural size, written as 0.
// The 100-pixel picture fits each time and never gets a width.
void tst_MsgTextEdit::imageFitsTheWidth() {
    const QString big = m_dir.filePath("big.png");
    QVERIFY(solid(1000, 500, Qt::gray).save(big));
    const QString small = m_dir.filePath("small.png");
    QVERIFY(solid(100, 50, Qt::gray).save(small));
    MsgTextEdit edit(m_pictures);
    edit.resize(400, 200);
    // Qt holds back resize events while a widget is hidden. The editor has to be on screen for the
    // later resize() calls to run the fitting at once.
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QVERIFY(edit.insertImageFile(big));
    QVERIFY(edit.insertImageFile(small));
    QCOMPARE(imageWidths(edit.document()), (QList<int>{370, 0}));
    edit.resize(1200, 200); // the resize runs the fitting
    QCOMPARE(imageWidths(edit.document()), (QList<int>{0, 0}));
    edit.resize(300, 200);
    QCOMPARE(imageWidths(edit.document()), (QList<int>{270, 0}));
    // Built-in pictures are never rewritten.
    MsgTextEdit emo(m_pictures);
    // With the same margin of 30 no room would be left for the picture, so any rewriting would
    // show. This editor is never shown, hence the direct call to fitImagesToWidth().
    emo.resize(30, 100);
    emo.insertEmoticon(":/faceimages/faceimages/[000].gif");
    const QString before = emo.toHtml();
    emo.fitImagesToWidth();
    QCOMPARE(imageNames(emo.document()), QStringList{":/faceimages/faceimages/[000].gif"});
    QCOMPARE(emo.toHtml(), before);
}

// Spaces, non-breaking spaces and empty paragraphs together still count as empty. A single
// emoticon does not, although it adds no readable text, so a check of trimmed text alone would not
// be enough.
void tst_MsgTextEdit::emptiness_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("blank lines and spaces") << "<p>  </p><p>&nbsp;</p><p></p>" << true;
    QTest::newRow("one emoticon") << "<img src=\":/faceimages/faceimages/[001].gif\">" << false;
    QTest::newRow("text") << "<p> a </p>" << false;
}

void tst_MsgTextEdit::emptiness() {
    QFETCH(QString, html);
    QFETCH(bool, empty);
    MsgEditorWidget editor(m_pictures);
    editor.textEdit()->setHtml(html);
    QCOMPARE(editor.isContentEmpty(), empty);
}

void tst_MsgTextEdit::disabledStateIgnoresFonts() {
    MsgEditorWidget editor(m_pictures);
    editor.disableInput("无法发送消息");
    QVERIFY(editor.textEdit()->isReadOnly());
    QVERIFY(!editor.isEnabled());
    // Font calls made while input is disabled must leave the notice alone: it stays at 10 points
    // in grey 180, not 30 points.
    editor.setFontSize(30);
    editor.setFontBold(true);
    QTextCursor c(editor.textEdit()->document());
    // charFormat() describes the character before the cursor, so the cursor first steps over the
    // first character of the notice.
    c.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(int(c.charFormat().fontPointSize()), 10);
    QCOMPARE(c.charFormat().foreground().color(), QColor(180, 180, 180));
    QVERIFY(!editor.textEdit()->insertImageFile(m_dir.filePath("any.png")));
    // Enabling removes the notice and puts the default font back. The size is 10 and not 30, so
    // the value set while disabled was not saved up for later.
    editor.enableInput();
    QVERIFY(editor.isEnabled());
    QVERIFY(editor.textEdit()->toPlainText().isEmpty());
    const QTextCharFormat f = editor.textEdit()->currentCharFormat();
    QCOMPARE(f.fontFamily(), QString("微软雅黑"));
    QCOMPARE(int(f.fontPointSize()), 10);
    QCOMPARE(f.foreground().color(), QColor(Qt::black));
    // An editable editor stays as it is.
    editor.textEdit()->setPlainText("keep");
    // The first enableInput() emptied the document. A repeated call must not do so, or text
    // already typed would be lost.
    editor.enableInput();
    QCOMPARE(editor.textEdit()->toPlainText(), QString("keep"));
}

void tst_MsgTextEdit::contextMenuStates() {
    MsgTextEdit edit(m_pictures);
    edit.prepareContextMenu();
    QMenu* menu = edit.contextMenuForTest();
    QVERIFY(menu);
    // These pointers are used again after the second prepareContextMenu(), so that call must
    // update the existing menu and not replace it. With no selection only the middle entry is
    // enabled; selecting text enables the other two.
    const QList<QAction*> a = menu->actions();
    QCOMPARE(a.size(), 3);
    QCOMPARE(a.at(0)->text(), QString("复制 Ctrl+C"));
    QVERIFY(!a.at(0)->isEnabled());
    QVERIFY(a.at(1)->isEnabled());
    QVERIFY(!a.at(2)->isEnabled());
    edit.setPlainText("abc");
    edit.selectAll();
    edit.prepareContextMenu();
    QVERIFY(a.at(0)->isEnabled());
    QVERIFY(a.at(2)->isEnabled());
    a.at(2)->trigger();
    QVERIFY(!edit.hasContextMenu()); // a choice releases the menu; the next click builds a new one
}

QTEST_MAIN(tst_MsgTextEdit)
#include "tst_MsgTextEdit.moc"
