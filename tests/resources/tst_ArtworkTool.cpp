// The build-time tool that draws the bundles' pictures from the artwork list: each kind of
// entry gives a file of its type, states recolour without reshaping, a bad list stops the
// build with the line at fault, and an unchanged picture is not rewritten.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

struct RunResult {
    int exitCode = -1;
    QString errors;
};

QString fixture(const QString& name) { return QFINDTESTDATA(QStringLiteral("data/art/") + name); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage load(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

// Mean colour and count of the pixels that are at least half opaque.
QPair<QColor, int> ink(const QImage& img) {
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) >= 128) {
                r += qRed(px);
                g += qGreen(px);
                b += qBlue(px);
                ++n;
            }
        }
    return {n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor(), int(n)};
}

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 24;
}

} // namespace

class tst_ArtworkTool : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eachEntryBecomesAFileOfItsType();
    void statesRecolourWithoutReshaping();
    void plateCarriesGlyphAndCaptionAtItsSize();
    void badListStopsAtTheLineAtFault_data();
    void badListStopsAtTheLineAtFault();
    void unchangedPictureIsNotRewritten();

private:
    RunResult run(const QString& list);
    QString out(const QString& path) const { return m_dir->filePath(QStringLiteral("out/") + path); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_ArtworkTool::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

RunResult tst_ArtworkTool::run(const QString& list) {
    const QString listPath = m_dir->filePath(QStringLiteral("artwork.list"));
    QFile f(listPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(list.toUtf8());
    f.close();
    const QString source = QFileInfo(fixture(QStringLiteral("palette.txt"))).absolutePath();
    QProcess p;
    p.start(QStringLiteral(QV_ARTGEN),
            {listPath, fixture(QStringLiteral("palette.txt")), source, source + QStringLiteral("/icons"),
             source + QStringLiteral("/emoji"), m_dir->filePath(QStringLiteral("out"))});
    RunResult r;
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void tst_ArtworkTool::eachEntryBecomesAFileOfItsType() {
    const RunResult r = run(QStringLiteral("# one of each\n"
                                           "a/icon.png 20x20 icon:frame grey-600\n"
                                           "a/tile.png 40x40 filled:disc white/primary\n"
                                           "a/face.gif 24x24 emoji:263A\n"
                                           "a/busy.gif 32x32 spinner primary\n"
                                           "a/node.svg - icon:frame red\n"
                                           "a/ring.svg - ring:30 primary\n"
                                           "a/skin.jpg 60x40 gradient white/primary\n"
                                           "a/head.png 50x50 head:person white/primary\n"
                                           "a/bell.wav - tone:bell\n"
                                           "sheet.qss - sheet\n"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));

    QImageReader png(out(QStringLiteral("a/icon.png")));
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), QSize(20, 20));
    QVERIFY(near(ink(load(out(QStringLiteral("a/icon.png")))).first, QColor(0x60, 0x60, 0x60)));

    // A filled glyph on a tile: the tile in the background colour, the glyph in the colour.
    const QImage tile = load(out(QStringLiteral("a/tile.png")));
    QCOMPARE(tile.pixelColor(2, 20).rgb(), QColor(0x20, 0x60, 0xc0).rgb());
    QCOMPARE(tile.pixelColor(20, 20).rgb(), QColor(Qt::white).rgb());

    // The emoji keeps its own colours; GIF is two-level transparent, so corners stay clear.
    const QImage face = load(out(QStringLiteral("a/face.gif")));
    QCOMPARE(face.size(), QSize(24, 24));
    QCOMPARE(qAlpha(face.pixel(0, 0)), 0);
    QVERIFY(near(face.pixelColor(12, 20), QColor(0xf4, 0xc5, 0x42)));

    QMovie spinner(out(QStringLiteral("a/busy.gif")));
    QVERIFY(spinner.isValid());
    QVERIFY(spinner.frameCount() > 1);
    QVERIFY(spinner.jumpToFrame(0));
    const QImage first = spinner.currentImage();
    QVERIFY(spinner.jumpToNextFrame());
    QVERIFY(spinner.currentImage() != first);

    const QByteArray node = readAll(out(QStringLiteral("a/node.svg")));
    QVERIFY(node.contains("#d03020"));
    QVERIFY(!node.contains("currentColor"));
    QVERIFY(QSvgRenderer(node).isValid());
    QVERIFY(QSvgRenderer(out(QStringLiteral("a/ring.svg"))).isValid());

    QImageReader jpg(out(QStringLiteral("a/skin.jpg")));
    QCOMPARE(jpg.format(), QByteArray("jpeg"));
    const QImage skin = jpg.read();
    QVERIFY(near(skin.pixelColor(30, 0), Qt::white));
    QVERIFY(near(skin.pixelColor(30, 39), QColor(0x20, 0x60, 0xc0)));

    const QImage head = load(out(QStringLiteral("a/head.png")));
    QCOMPARE(head.pixelColor(1, 1).rgb(), QColor(0x20, 0x60, 0xc0).rgb());
    QCOMPARE(head.pixelColor(25, 49).rgb(), QColor(Qt::white).rgb()); // the figure stands on the edge

    const QByteArray wav = readAll(out(QStringLiteral("a/bell.wav")));
    QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");
    QVERIFY(wav.size() > 1000);

    QCOMPARE(readAll(out(QStringLiteral("sheet.qss"))),
             QByteArray("QPushButton { color: #606060; background: #ffffff; }\n"
                        "QPushButton:hover { color: #2060c0; border: 1px solid #123456; }\n"));
}

void tst_ArtworkTool::statesRecolourWithoutReshaping() {
    const RunResult r = run(QStringLiteral("n.png 24x24 icon:frame grey-600\n"
                                           "h.png 24x24 icon:frame grey-600 hover\n"
                                           "p.png 24x24 icon:frame grey-600 pressed\n"
                                           "d.png 24x24 icon:frame grey-600 disabled\n"
                                           "c.png 24x24/24 icon:frame white/red hover\n"));
    QCOMPARE(r.exitCode, 0);
    const QImage n = load(out(QStringLiteral("n.png"))), h = load(out(QStringLiteral("h.png")));
    QCOMPARE(h.size(), n.size());
    for (int y = 0; y < n.height(); ++y)
        for (int x = 0; x < n.width(); ++x)
            QCOMPARE(qAlpha(h.pixel(x, y)), qAlpha(n.pixel(x, y)));
    // A grey glyph turns primary on hover and darker primary, a little heavier, when pressed.
    QVERIFY(near(ink(h).first, QColor(0x20, 0x60, 0xc0)));
    const auto pressed = ink(load(out(QStringLiteral("p.png"))));
    QVERIFY(near(pressed.first, QColor(0x10, 0x30, 0x80)));
    QVERIFY(pressed.second > ink(n).second);
    QVERIFY(near(ink(load(out(QStringLiteral("d.png")))).first, QColor(0xc0, 0xc0, 0xc0)));
    // A coloured ground takes its own hover colour from the palette; white stays white.
    const QImage c = load(out(QStringLiteral("c.png")));
    QCOMPARE(c.pixelColor(2, 12).rgb(), QColor(0xf0, 0x50, 0x40).rgb());
    QVERIFY(near(c.pixelColor(12, 12), Qt::white));
}

void tst_ArtworkTool::plateCarriesGlyphAndCaptionAtItsSize() {
    // A button's picture made at the button's size: the plate fills it, the glyph and caption
    // stand side by side in the middle, and a bare plate is just the ground for a button's text.
    const RunResult r = run(QStringLiteral("p.png 120x40/18 plate:frame:全部收起 grey-600/white\n"
                                           "bare.png 68x24 plate:- white/primary\n"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    const QImage plate = load(out(QStringLiteral("p.png")));
    QCOMPARE(plate.size(), QSize(120, 40));
    QCOMPARE(plate.pixelColor(6, 20).rgb(), QColor(Qt::white).rgb());
    const auto inkIn = [&plate](int from, int to) {
        int n = 0;
        for (int y = 0; y < plate.height(); ++y)
            for (int x = from; x < to; ++x)
                n += qAlpha(plate.pixel(x, y)) >= 128 && qGray(plate.pixel(x, y)) < 160;
        return n;
    };
    QVERIFY2(inkIn(20, 45) > 15, "no glyph left of the middle");
    QVERIFY2(inkIn(50, 105) > 60, "no caption right of the glyph");
    QCOMPARE(inkIn(0, 12), 0);
    const QImage bare = load(out(QStringLiteral("bare.png")));
    QCOMPARE(bare.size(), QSize(68, 24));
    QCOMPARE(bare.pixelColor(34, 12).rgb(), QColor(0x20, 0x60, 0xc0).rgb());
}

void tst_ArtworkTool::badListStopsAtTheLineAtFault_data() {
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<QString>("reason");
    QTest::newRow("colour not in the palette") << "b.png 20x20 icon:frame teal"
                                               << "teal";
    QTest::newRow("icon not in the set") << "b.png 20x20 icon:no-such-icon grey-600"
                                         << "no-such-icon";
    QTest::newRow("emoji not in the set") << "b.gif 24x24 emoji:1f9ff"
                                          << "1f9ff";
    QTest::newRow("path leaves the folder") << "../b.png 20x20 icon:frame grey-600"
                                            << "inside";
    QTest::newRow("path listed twice") << "a.png 20x20 icon:frame grey-600"
                                       << "twice";
    QTest::newRow("bad size") << "b.png 20 icon:frame grey-600"
                              << "size";
    QTest::newRow("unknown state") << "b.png 20x20 icon:frame grey-600 focus"
                                   << "focus";
    QTest::newRow("unknown kind") << "b.png 20x20 letter:Q grey-600"
                                  << "letter";
    QTest::newRow("sheet colour not in the palette") << "typo.qss - sheet"
                                                     << "primery";
    QTest::newRow("caption wider than its plate") << "b.png 40x20 plate:frame:全部收起 grey-600/white"
                                                  << "does not fit";
    QTest::newRow("plate without glyph or dash") << "b.png 60x20 plate: grey-600/white"
                                                 << "glyph";
}

void tst_ArtworkTool::badListStopsAtTheLineAtFault() {
    QFETCH(QString, badLine);
    QFETCH(QString, reason);
    const RunResult r =
        run(QStringLiteral("# header\na.png 20x20 icon:frame grey-600\n") + badLine + QLatin1Char('\n'));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.contains(QLatin1String("artwork.list:3")), qPrintable(r.errors));
    QVERIFY2(r.errors.contains(reason), qPrintable(r.errors));
}

void tst_ArtworkTool::unchangedPictureIsNotRewritten() {
    const QString list =
        QStringLiteral("keep.png 20x20 icon:frame grey-600\nchange.png 20x20 icon:frame %1\n");
    QCOMPARE(run(list.arg(QStringLiteral("grey-600"))).exitCode, 0);
    const QDateTime kept = QFileInfo(out(QStringLiteral("keep.png"))).lastModified();
    const QByteArray before = readAll(out(QStringLiteral("change.png")));
    QThread::msleep(20);
    QCOMPARE(run(list.arg(QStringLiteral("red"))).exitCode, 0);
    QCOMPARE(QFileInfo(out(QStringLiteral("keep.png"))).lastModified(), kept);
    QVERIFY(readAll(out(QStringLiteral("change.png"))) != before);
}

QTEST_MAIN(tst_ArtworkTool)
#include "tst_ArtworkTool.moc"
