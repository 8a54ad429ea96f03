// The drawn pictures of the bundles: every resource path that the code, the style sheets and
// the chat template name is shipped and not empty, icons are drawn glyphs rather than flat
// tiles, a hover picture is its normal picture in another colour, and no two emoticons match.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Paths the client looks up but must not find (their callers fall back on purpose).
QSet<QString> deliberatelyAbsent() {
    QSet<QString> absent;
    bool inSection = false;
    for (const QByteArray& raw :
         readAll(QStringLiteral(QV_TEST_SOURCE_DIR "/resource_paths.txt")).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line == QLatin1String("[absent]"))
            inSection = true;
        else if (inSection && line.startsWith(QLatin1Char(':')))
            absent.insert(line);
    }
    return absent;
}

struct Reference {
    QString path;  // as the bundle names it, ":/..."
    QString where; // source file that names it
};

// Resource paths written out in full in the program's sources, forms and style sheets. Paths
// assembled at run time ("%1") are left to the path list; a "://" prefix is the same path.
QList<Reference> referencesInSources() {
    static const QRegularExpression literal(QStringLiteral(
        "(?<![A-Za-z0-9_])(:/{1,2}[A-Za-z0-9_./\\[\\]-]+\\.(?:png|jpg|gif|svg|qss|wav|qm|txt|html|css))"));
    static const QStringList suffixes{QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"),
                                      QStringLiteral("*.qss")};
    const QDir root(QStringLiteral(QV_SOURCE_DIR));
    QList<Reference> refs;
    QDirIterator it(root.path(), suffixes, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = root.relativeFilePath(file);
        // The tests name paths on purpose that the bundles must not hold; build trees and
        // installed packages are not the program's sources.
        if (rel.startsWith(QLatin1String("tests/")) || rel.startsWith(QLatin1String("build")) ||
            rel.contains(QLatin1String("node_modules/")) || rel.startsWith(QLatin1Char('.')))
            continue;
        const QString text = QString::fromUtf8(readAll(file));
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            QString path = m.next().captured(1);
            path.replace(QRegularExpression(QStringLiteral("^:/+")), QStringLiteral(":/"));
            refs.append({path, rel});
        }
    }
    return refs;
}

// Files the chat transcript page and its sheet load by relative address.
QList<Reference> referencesInChatTemplate() {
    const QString folder = QStringLiteral(":/msgtemplate/msghtmltemplate/");
    static const QRegularExpression address(
        QStringLiteral("(?:url\\(|src=\"|href=\")([A-Za-z0-9_.-]+)[\")]"));
    QList<Reference> refs;
    for (const QString& name : {QStringLiteral("template.html"), QStringLiteral("style.css")}) {
        const QString text = QString::fromLatin1(readAll(folder + name));
        for (auto m = address.globalMatch(text); m.hasNext();)
            refs.append({folder + m.next().captured(1), folder + name});
    }
    return refs;
}

QImage load(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

// Share of pixels that are at least half opaque.
double coverage(const QImage& img) {
    int covered = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            covered += qAlpha(img.pixel(x, y)) >= 128;
    return double(covered) / (img.width() * img.height());
}

// The most frequent opaque colours of a picture, with their share of all pixels.
QList<QPair<double, QRgb>> dominantColours(const QImage& img) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                ++counts[img.pixel(x, y)];
    QList<QPair<double, QRgb>> shares;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        shares.append({double(it.value()) / (img.width() * img.height()), it.key()});
    std::sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return shares;
}

// Mean colour of the pixels that are at least half opaque.
QColor inkColour(const QImage& img) {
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
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

class tst_Artwork : public QObject {
    Q_OBJECT

private slots:
    void referencedPathIsShipped_data();
    void referencedPathIsShipped();
    void iconIsADrawnGlyph_data();
    void iconIsADrawnGlyph();
    void tilePictureShowsAFigure_data();
    void tilePictureShowsAFigure();
    void hoverPictureIsTheSameShapeInAnotherColour_data();
    void hoverPictureIsTheSameShapeInAnotherColour();
    void everyEmoticonIsADifferentFace();
    void priorityMatrixLightsOnlyItsQuadrant_data();
    void priorityMatrixLightsOnlyItsQuadrant();
    void addEmployeePromptHasItsCloseMarkWhereItIsClicked();
};

void tst_Artwork::referencedPathIsShipped_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("where");
    const QSet<QString> absent = deliberatelyAbsent();
    QVERIFY2(!absent.isEmpty(), "path list missing");
    const QList<Reference> refs = referencesInSources() + referencesInChatTemplate();
    QSet<QString> seen;
    for (const Reference& r : refs) {
        if (absent.contains(r.path) || seen.contains(r.path))
            continue;
        seen.insert(r.path);
        QTest::newRow(qPrintable(r.path)) << r.path << r.where;
    }
    // A scan that finds almost nothing is a broken scan, not a clean tree.
    QVERIFY2(seen.size() > 60, qPrintable(QString::number(seen.size())));
}

void tst_Artwork::referencedPathIsShipped() {
    QFETCH(QString, path);
    QFETCH(QString, where);
    QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("named in %1, not in any bundle").arg(where)));
    QVERIFY2(!readAll(path).isEmpty(), qPrintable(QStringLiteral("named in %1, empty").arg(where)));
}

void tst_Artwork::iconIsADrawnGlyph_data() {
    QTest::addColumn<QString>("path");
    for (const char* p : {":/public/windowclose.png",
                          ":/public/windowmin.png",
                          ":/public/windowmax.png",
                          ":/images/close.png",
                          ":/public/find.png",
                          ":/im/sendfile.png",
                          ":/im/expression.png",
                          ":/msgeditor/screenshot.png",
                          ":/public/opw_task.png",
                          ":/public/mail.png",
                          ":/im/scrollbardownarrow.png",
                          ":/public/checkboxindicator.png",
                          ":/public/passwdlockicon.png",
                          ":/snapshotimages/brush.png",
                          ":/quorvaneDiagram/zoomin.png",
                          ":/colleaguecircle/newNothing.png",
                          ":/public/phone_online.png",
                          ":/im/nodisturb.png",
                          ":/public/SMSIcon.png",
                          ":/public/headdownarrow.png"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void tst_Artwork::iconIsADrawnGlyph() {
    // A line or filled glyph on a clear ground: some ink, plenty of clear pixels and smoothed
    // edges. A flat square, a tile with a letter or an empty picture all fail.
    QFETCH(QString, path);
    const QImage img = load(path);
    QVERIFY(!img.isNull());
    const double ink = coverage(img);
    QVERIFY2(ink > 0.01 && ink < 0.65, qPrintable(QString::number(ink)));
    QSet<int> alphas;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            alphas.insert(qAlpha(img.pixel(x, y)));
    QVERIFY2(alphas.size() >= 3, "hard-edged: not drawn with smoothing");
    QVERIFY(alphas.contains(0));
}

void tst_Artwork::tilePictureShowsAFigure_data() {
    QTest::addColumn<QString>("path");
    for (const char* p :
         {":/defaultHeadImg/Man.png", ":/defaultHeadImg/Woman.png", ":/defaultHeadImg/UnknownPerson.png",
          ":/defaultHeadImg/Group.png", ":/defaultHeadImg/DeptGroup.png", ":/im/Company.png",
          ":/public/icon.png", ":/task/quartertemplates.png"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void tst_Artwork::tilePictureShowsAFigure() {
    // Head pictures, logos and cards: a ground and a figure, each a real share of the picture.
    QFETCH(QString, path);
    const QImage img = load(path);
    QVERIFY(!img.isNull());
    const auto colours = dominantColours(img);
    QVERIFY2(colours.size() >= 2, "a single colour");
    QVERIFY2(colours.at(0).first < 0.9, qPrintable(QString::number(colours.at(0).first)));
    QVERIFY2(colours.at(1).first > 0.02, qPrintable(QString::number(colours.at(1).first)));
}

void tst_Artwork::hoverPictureIsTheSameShapeInAnotherColour_data() {
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("hover");
    QTest::newRow("window minimise") << ":/public/windowmin.png"
                                     << ":/public/windowminH.png";
    QTest::newRow("window maximise") << ":/public/windowmax.png"
                                     << ":/public/windowmaxH.png";
    QTest::newRow("search") << ":/public/find.png"
                            << ":/public/search_green.png";
    QTest::newRow("emoticon button") << ":/msgeditor/emoticon.png"
                                     << ":/msgeditor/emoticonH.png";
    QTest::newRow("send file") << ":/im/sendfile.png"
                               << ":/im/sendfilehover.png";
    QTest::newRow("scroll arrow") << ":/im/scrollbaruparrow.png"
                                  << ":/im/scrollbaruparrowF.png";
    QTest::newRow("operate panel") << ":/public/opw_task.png"
                                   << ":/public/opw_taskH.png";
    QTest::newRow("customer service") << ":/customerservice/customerservice.png"
                                      << ":/customerservice/customerserviceH.png";
}

void tst_Artwork::hoverPictureIsTheSameShapeInAnotherColour() {
    // A button's picture must not jump when the mouse enters: same size, same ink, new colour.
    QFETCH(QString, normal);
    QFETCH(QString, hover);
    const QImage a = load(normal), b = load(hover);
    QCOMPARE(b.size(), a.size());
    int differ = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qAlpha(a.pixel(x, y)) >= 128, inB = qAlpha(b.pixel(x, y)) >= 128;
            ink += inA;
            differ += inA != inB;
        }
    QVERIFY(ink > 0);
    QVERIFY2(differ <= ink / 20,
             qPrintable(QStringLiteral("%1 of %2 ink pixels moved").arg(differ).arg(ink)));
    const QColor ca = inkColour(a), cb = inkColour(b);
    const int distance =
        qAbs(ca.red() - cb.red()) + qAbs(ca.green() - cb.green()) + qAbs(ca.blue() - cb.blue());
    QVERIFY2(distance > 60, qPrintable(QStringLiteral("%1 vs %2").arg(ca.name(), cb.name())));
}

void tst_Artwork::everyEmoticonIsADifferentFace() {
    // The editor numbers its emoticons by file; a repeated or blank picture would make two
    // numbers look alike in every stored message.
    const QDir folder(QStringLiteral(":/faceimages/faceimages/"));
    QCOMPARE(folder.count(), 141u);
    QHash<QByteArray, QString> seen;
    for (int i = 0; i < 141; ++i) {
        const QString path =
            QStringLiteral(":/faceimages/faceimages/[%1].gif").arg(i, 3, 10, QLatin1Char('0'));
        const QImage img = load(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        const double face = coverage(img);
        QVERIFY2(face > 0.2 && face < 0.95, qPrintable(path));
        const QByteArray key = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())),
            QCryptographicHash::Sha1);
        QVERIFY2(!seen.contains(key),
                 qPrintable(QStringLiteral("%1 looks like %2").arg(path, seen.value(key))));
        seen.insert(key, path);
    }
}

void tst_Artwork::priorityMatrixLightsOnlyItsQuadrant_data() {
    // The dialog's quadrant buttons, in the picture's pixels: level 1 upper right, 2 upper left,
    // 3 lower right, 4 lower left.
    QTest::addColumn<int>("level");
    QTest::addColumn<QRect>("quadrant");
    QTest::newRow("important and urgent") << 1 << QRect(280, 0, 190, 150);
    QTest::newRow("important") << 2 << QRect(80, 0, 190, 150);
    QTest::newRow("urgent") << 3 << QRect(280, 160, 190, 150);
    QTest::newRow("ordinary") << 4 << QRect(80, 160, 190, 150);
}

void tst_Artwork::priorityMatrixLightsOnlyItsQuadrant() {
    QFETCH(int, level);
    QFETCH(QRect, quadrant);
    const QImage neutral = load(QStringLiteral(":/task/taskunlevel.png"));
    const QImage lit = load(QStringLiteral(":/task/tasklevel%1.png").arg(level));
    QCOMPARE(lit.size(), neutral.size());
    int inside = 0, outside = 0;
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
            if (lit.pixel(x, y) != neutral.pixel(x, y))
                ++(quadrant.contains(x, y) ? inside : outside);
    QCOMPARE(outside, 0);
    QVERIFY2(inside > quadrant.width() * quadrant.height() / 2, qPrintable(QString::number(inside)));
    // The neutral matrix shows a figure in every quadrant, not one flag for the whole frame.
    const QImage tile = neutral.copy(quadrant);
    const auto colours = dominantColours(tile);
    QVERIFY(colours.size() > 2);
    QVERIFY2(colours.at(0).first < 0.95, qPrintable(QString::number(colours.at(0).first)));
}

void tst_Artwork::addEmployeePromptHasItsCloseMarkWhereItIsClicked() {
    // The page closes the prompt on clicks in 93..99 x 23..29: the mark must be drawn there,
    // and turn red under the pointer.
    const QImage normal = load(QStringLiteral(":/task/add_employee_nomal.png"));
    const QImage hover = load(QStringLiteral(":/task/add_employee_press.png"));
    QCOMPARE(normal.size(), QSize(117, 90));
    const QColor card = normal.pixelColor(20, 80);
    int mark = 0, red = 0;
    for (int y = 23; y <= 29; ++y)
        for (int x = 93; x <= 99; ++x) {
            mark += normal.pixelColor(x, y) != card;
            const QColor h = hover.pixelColor(x, y);
            red += h.red() > 180 && h.green() < 120 && h.blue() < 120;
        }
    QVERIFY2(mark >= 7, qPrintable(QString::number(mark)));
    QVERIFY2(red >= 5, qPrintable(QString::number(red)));
    // Text and glyph on the card: much more than a flat tile.
    QVERIFY(dominantColours(normal.copy(4, 40, 109, 45)).size() > 10);
}

QTEST_MAIN(tst_Artwork)
#include "tst_Artwork.moc"
