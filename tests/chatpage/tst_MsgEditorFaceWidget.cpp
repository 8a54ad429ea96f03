// The emoticon panel: the 15-column grid with blank cells, what a press reports, the shared
// movie, and the focus-out signal.
#include <QtTest>

#include "im/chatwin/page/FaceLabel.h"
#include "im/chatwin/page/MsgEditorFaceWidget.h"

#include <QGridLayout>
#include <QMovie>
#include <QTemporaryDir>

namespace {
// Returns every item of the grid in layout order, blank cells included, so an index here equals
// row * 15 + column. An item that is not a FaceLabel comes back as null, and the callers
// dereference the entries without a check.
QList<FaceLabel*> cells(const MsgEditorFaceWidget& panel) {
    QList<FaceLabel*> out;
    for (int i = 0; i < panel.grid()->count(); ++i)
        out << qobject_cast<FaceLabel*>(panel.grid()->itemAt(i)->widget());
    return out;
}

// Writes files 0 to files - 1 under the names the panel itself asks for, so the helper follows any
// change to the naming. Zero files still leaves an existing, empty folder.
QString makeFolder(QTemporaryDir& dir, const QString& name, int files) {
    QDir(dir.path()).mkpath(name);
    const QString folder = dir.filePath(name);
    for (int i = 0; i < files; ++i) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        // The format is given explicitly because save() would otherwise go by the .gif suffix, and
        // Qt can read GIF but not write it.
        img.save(folder + "/" + MsgEditorFaceWidget::faceFileName(i), "PNG");
    }
    return folder;
}
} // namespace

// All cases share m_dir, so each needs a folder name of its own (f30, press, focus); files left by
// one case would otherwise be counted in another.
class tst_MsgEditorFaceWidget : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void fileNames_data();
    void fileNames();
    void gridShape_data();
    void gridShape();
    void pressReportsPath();
    void hoverAnimatesOneCell();
    void deactivationSignals();
};

void tst_MsgEditorFaceWidget::fileNames_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "[000].gif";
    QTest::newRow("9") << 9 << "[009].gif";
    QTest::newRow("10") << 10 << "[010].gif";
    QTest::newRow("99") << 99 << "[099].gif";
    QTest::newRow("140") << 140 << "[140].gif";
}

void tst_MsgEditorFaceWidget::fileNames() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(MsgEditorFaceWidget::faceFileName(index), name);
}

// Rows are rounded up to full lines of 15: 141 pictures need 10 rows, which is 150 cells, of which
// 9 are blank. One picture still fills a whole row, with 14 blanks, while no pictures give no row
// at all.
void tst_MsgEditorFaceWidget::gridShape_data() {
    QTest::addColumn<int>("files"); // -1: the built-in emoticons
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("blank");
    QTest::newRow("built-in 141") << -1 << 10 << 9;
    QTest::newRow("multiple of 15") << 30 << 2 << 0;
    QTest::newRow("one") << 1 << 1 << 14;
    QTest::newRow("empty folder") << 0 << 0 << 0;
}

void tst_MsgEditorFaceWidget::gridShape() {
    QFETCH(int, files);
    QFETCH(int, rows);
    QFETCH(int, blank);
    const QString folder =
        files < 0 ? QString(":/faceimages/faceimages/") : makeFolder(m_dir, QString("f%1").arg(files), files);
    MsgEditorFaceWidget panel(nullptr, folder);
    const QList<FaceLabel*> all = cells(panel);
    QCOMPARE(all.size(), rows * MsgEditorFaceWidget::kColumns);
    int blanks = 0;
    for (FaceLabel* l : all)
        blanks += l->facePath().isEmpty() ? 1 : 0;
    QCOMPARE(blanks, blank);
    if (files < 0) {
        QCOMPARE(all.first()->facePath(), QString(":/faceimages/faceimages/[000].gif"));
        // 140 is the last built-in picture: 9 * 15 + 5 puts it in row 9, column 5, and the blanks
        // follow it.
        QCOMPARE(all.at(140)->facePath(), QString(":/faceimages/faceimages/[140].gif"));
        int row = -1, col = -1, rs = 0, cs = 0;
        panel.grid()->getItemPosition(140, &row, &col, &rs, &cs);
        QCOMPARE(row, 9);
        QCOMPARE(col, 5);
    }
}

// Two pictures make one row of 15 cells, so indexes 0 and 1 hold faces and 5 is blank. Of the four
// clicks only the left one on a picture may be reported.
void tst_MsgEditorFaceWidget::pressReportsPath() {
    MsgEditorFaceWidget panel(nullptr, makeFolder(m_dir, "press", 2));
    QSignalSpy chosen(&panel, &MsgEditorFaceWidget::oneFaceLabelPressed);
    const QList<FaceLabel*> all = cells(panel);
    QTest::mouseClick(all.at(1), Qt::LeftButton);
    QTest::mouseClick(all.at(0), Qt::RightButton);
    QTest::mouseClick(all.at(0), Qt::MiddleButton);
    QTest::mouseClick(all.at(5), Qt::LeftButton); // blank
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), all.at(1)->facePath());
}

void tst_MsgEditorFaceWidget::hoverAnimatesOneCell() {
    {
        MsgEditorFaceWidget first(nullptr, ":/faceimages/faceimages/");
        MsgEditorFaceWidget second(nullptr, ":/faceimages/faceimages/");
        QVERIFY(FaceLabel::sharedMovie());
        const QList<FaceLabel*> a = cells(first);
        // The events are sent straight to the labels, so the panels need not be shown and the real
        // mouse position plays no part.
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(a.at(0), &enter);
        QCOMPARE(a.at(0)->movie(), FaceLabel::sharedMovie());
        // Leave comes before the next enter, as with a real pointer. The one movie then moves on
        // to cell 1 and its file, and cell 0 must show a still picture again instead of going
        // empty.
        QApplication::sendEvent(a.at(0), &leave);
        QApplication::sendEvent(a.at(1), &enter);
        QVERIFY(!a.at(0)->movie());
        QVERIFY(!a.at(0)->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(a.at(1)->movie(), FaceLabel::sharedMovie());
        QCOMPARE(FaceLabel::sharedMovie()->fileName(), a.at(1)->facePath());
    }
    // Both panels went out of scope above and took their labels with them. The movie has to go
    // with the last label, so a panel kept alive here would fail both checks.
    QCOMPARE(FaceLabel::liveCount(), 0);
    QVERIFY(!FaceLabel::sharedMovie());
}

// A change of window activation must emit the signal exactly once. The Show event afterwards
// proves that other events passing through the same handler do not.
void tst_MsgEditorFaceWidget::deactivationSignals() {
    MsgEditorFaceWidget panel(nullptr, makeFolder(m_dir, "focus", 1));
    QSignalSpy out(&panel, &MsgEditorFaceWidget::focusOutSignal);
    QEvent change(QEvent::ActivationChange);
    QApplication::sendEvent(&panel, &change);
    QCOMPARE(out.count(), 1);
    QEvent other(QEvent::Show);
    QApplication::sendEvent(&panel, &other);
    QCOMPARE(out.count(), 1);
}

QTEST_MAIN(tst_MsgEditorFaceWidget)
#include "tst_MsgEditorFaceWidget.moc"
