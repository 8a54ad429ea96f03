// The head-image crop window: layout of the picture and the box, moving and resizing the box,
// and the written crop (a new file of the user's own, 100 x 100, in the picture's format).
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ToolsTestKit.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tools/BoxItem.h"
#include "tools/CropImageWidget.h"
#include "tools/CropView.h"

namespace {
// Writes a test picture whose top left quarter is yellow and the rest blue, and returns its path.
// QImage::save picks the format from the suffix of the name, so head.jpg really becomes a JPEG.
QString cropPicture(const QString& dir, const QString& name, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(30, 120, 200));
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), size / 2), Qt::yellow);
    // The painter has to let go of the image before it is saved.
    p.end();
    const QString path = QDir(dir).filePath(name);
    img.save(path);
    return path;
}

// Drags the grip of the box by dx in scene pixels, in steps of one move.
void dragGrip(BoxItem* box, const QList<double>& xs, double y = 0) {
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    const QPointF grip = box->gripArea().center();
    press.setPos(grip);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setButtonDownPos(Qt::LeftButton, grip);
    box->scene()->sendEvent(box, &press);
    for (double x : xs) {
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setButtons(Qt::LeftButton);
        // The last position equals the new one, so a resize worked out from the difference of the
        // two would see no movement here.
        move.setLastPos(grip + QPointF(x, y));
        move.setPos(grip + QPointF(x, y));
        box->scene()->sendEvent(box, &move);
    }
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    box->scene()->sendEvent(box, &release);
}
} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests share m_dir, so their pictures need different names; the folder goes away
// with the object.
class tst_CropImage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // QtTest calls this before the first test, so the user id is set before any test asks for
    // userTempDir().
    void initTestCase() { setApiUserId(QStringLiteral("cropper")); }

    void layout_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("side");
        QTest::addColumn<QPointF>("boxAt");
        // 900 x 450 is halved to fit 450 x 450, which leaves (450 - 225) / 2 = 112.5 above it. The
        // box takes the shorter side, 225, and its position counts from the picture's corner, not
        // the view's, hence y = 0.
        QTest::newRow("wide") << QSize(900, 450) << QSizeF(450, 225) << QPointF(0, 112.5) << 225.0
                              << QPointF(112.5, 0);
        QTest::newRow("small is enlarged")
            << QSize(225, 225) << QSizeF(450, 450) << QPointF(0, 0) << 450.0 << QPointF(0, 0);
        QTest::newRow("tall") << QSize(300, 600) << QSizeF(225, 450) << QPointF(112.5, 0) << 225.0
                              << QPointF(0, 112.5);
    }
    void layout() {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, shown);
        QFETCH(QPointF, at);
        QFETCH(double, side);
        QFETCH(QPointF, boxAt);
        QImage img(picture, QImage::Format_RGB32);
        img.fill(Qt::gray);
        CropView view(450, 450, QPixmap::fromImage(img));
        QVERIFY(view.box());
        // The bounding rectangle is in the item's own coordinates, so the pixmap itself must have
        // the shown size; a scale set on the item would not count.
        QCOMPARE(view.pictureItem()->boundingRect().size(), shown);
        QCOMPARE(view.pictureItem()->pos(), at);
        QCOMPARE(view.box()->size(), QSizeF(side, side));
        QCOMPARE(view.box()->pos(), boxAt);
    }

    void gripShrinksToTwentyFiveAndGrowsAgain() {
        QImage img(900, 450, QImage::Format_RGB32);
        img.fill(Qt::gray);
        CropView view(450, 450, QPixmap::fromImage(img));
        BoxItem* box = view.box();
        dragGrip(box, {-50, -100, -150});
        // The box starts at 225, the shown height, and 225 - 150 = 75.
        QCOMPARE(box->size(), QSizeF(75, 75));
        dragGrip(box, {-60});
        // 75 - 60 would be 15, so the lower limit of 25 applies.
        QCOMPARE(box->size(), QSizeF(25, 25));
        dragGrip(box, {30});
        // The new drag starts from the limited size: 25 + 30 = 55, where a remembered 15 would
        // give 45.
        QCOMPARE(box->size(), QSizeF(55, 55));
        // Vertical movement alone resizes nothing.
        dragGrip(box, {0, 0}, 80);
        QCOMPARE(box->size(), QSizeF(55, 55));
        // Growing beyond the picture makes it as large as the picture allows.
        dragGrip(box, {400});
        // 55 + 400 is far too much; the picture is shown 450 x 225, and its height limits the
        // square.
        QCOMPARE(box->size(), QSizeF(225, 225));
    }

    void boxStopsAtThePictureEdges() {
        QImage img(900, 450, QImage::Format_RGB32);
        img.fill(Qt::gray);
        CropView view(450, 450, QPixmap::fromImage(img));
        BoxItem* box = view.box();
        box->setPos(-40, 500);
        // A box of 225 fills the shown height, so 0 is the only y it can have, whatever is asked
        // for.
        QCOMPARE(box->pos(), QPointF(0, 0));
        box->setPos(1000, 10);
        // The largest x is 450 - 225 = 225.
        QCOMPARE(box->pos(), QPointF(225, 0));
    }

    void okWritesAHundredSquareOfItsOwn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("png") << "head.png" << QByteArray("\x89PNG");
        QTest::newRow("jpg") << "head.jpg" << QByteArray("\xFF\xD8");
    }
    void okWritesAHundredSquareOfItsOwn() {
        QFETCH(QString, name);
        QFETCH(QByteArray, magic);
        FakeDialogPrompts prompts;
        const QString source = cropPicture(m_dir.path(), name, QSize(900, 450));
        CropImageWidget w(450, 450, source);
        QSignalSpy chosen(&w, &CropImageWidget::selectedPhoto);
        w.handleSelected();
        // The second call, on the same window and source, must write another file and report it as
        // well.
        w.handleSelected();
        QCOMPARE(chosen.count(), 2);
        const QString first = chosen.at(0).first().toString();
        const QString second = chosen.at(1).first().toString();
        QVERIFY(first != second); // never the same predictable name twice
        QVERIFY(first.startsWith(userTempDir()));
        QVERIFY(QFileInfo(first).fileName().endsWith(QStringLiteral("-") + name));
        QFile f(first);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Checks the format by content, since the suffix alone would not prove it. Four bytes are
        // enough for the longer of the two signatures.
        QVERIFY(f.read(4).startsWith(magic));
        QCOMPARE(QImage(first).size(), QSize(100, 100));
        QVERIFY(prompts.boxes.isEmpty());
        // The suffix in the name keeps the two rows from overwriting each other's screenshot.
        QVERIFY(saveShot(&w, "tools", QStringLiteral("crop_") + QFileInfo(name).suffix()));
    }

    void unreadablePictureReportsEmptyAndSaysSo() {
        FakeDialogPrompts prompts;
        const QString broken = QDir(m_dir.path()).filePath(QStringLiteral("broken.png"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Closing flushes the text to disk before the window reads the file.
        f.close();
        CropImageWidget w(450, 450, broken);
        QSignalSpy chosen(&w, &CropImageWidget::selectedPhoto);
        w.handleSelected();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QString());
        QCOMPARE(prompts.boxes.size(), 1);
        QDir temp(userTempDir());
        // The pattern follows the naming of written crops, a prefix and a dash before the source
        // name, so a leftover file would be found.
        QVERIFY(temp.entryList({QStringLiteral("*-broken.png")}, QDir::Files).isEmpty());
    }

    void noPictureAndClosingReportEmptyOnce() {
        CropImageWidget w(450, 450, QString());
        QSignalSpy chosen(&w, &CropImageWidget::selectedPhoto);
        w.handleSelected();
        QCOMPARE(chosen.count(), 1);
        // takeFirst also empties the spy, so the count of 1 below belongs to the closing alone.
        QCOMPARE(chosen.takeFirst().first().toString(), QString());
        w.show();
        w.close();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("截取头像"));
        QCOMPARE(w.windowModality(), Qt::ApplicationModal);
    }

    // 确定 stands clear of the window's right and bottom edges, its caption whole.
    void okButtonClearOfTheEdges() {
        CropImageWidget w(450, 450, QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QPushButton* ok = w.form().okBtn;
        // The button may sit inside nested widgets, so its corner is mapped to window coordinates
        // first.
        const QRect r(ok->mapTo(&w, QPoint(0, 0)), ok->size());
        // QRect::right() is the last column inside the button, hence the - 1: in a window 500
        // wide, a button ending at column 491 leaves 8 free.
        QVERIFY2(w.width() - 1 - r.right() >= 8, qPrintable(QString::number(w.width() - 1 - r.right())));
        QVERIFY2(w.height() - 1 - r.bottom() >= 8, qPrintable(QString::number(w.height() - 1 - r.bottom())));
        QVERIFY(saveShot(&w, "tools", QStringLiteral("crop_window")));
    }
};

// Supplies main() with the QApplication that the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_CropImage)
#include "tst_CropImage.moc"
