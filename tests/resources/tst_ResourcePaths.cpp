// The built-in bundles: every path the client opens by name is there, loads as what its
// name says, and the generated entries (translations, pinyin table) are usable.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextCodec>
#include <QTranslator>
#include <QtEndian>
#include <QtTest>

namespace {

// The two halves of the path list file: paths that must be in the bundles, and paths that must not
// be.
struct PathList {
    QStringList present;
    QStringList absent;
};

// Reads one path per line and skips blank lines and lines that start with #. A file that cannot be
// opened gives two empty lists, which the size check in namedPathLoads_data turns into a failure.
PathList readPathList() {
    PathList list;
    QFile f(QStringLiteral(QV_TEST_SOURCE_DIR "/resource_paths.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return list;
    // Paths count as present until the [absent] line. No marker switches back, so the absent paths
    // must come last in the file.
    bool absent = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // Trimming comes before the tests, so an indented # line is still a comment and stray
        // spaces do not become part of a path.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("[absent]")) {
            absent = true;
            continue;
        }
        (absent ? list.absent : list.present).append(line);
    }
    return list;
}

const PathList& pathList() {
    // Read once, on first use; the reference that callers get stays valid until the program ends.
    static const PathList list = readPathList();
    return list;
}

// A missing file and an empty one give the same empty result. Callers that need to tell them apart
// check QFile::exists first, as namedPathLoads does.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns an empty text when the bytes are a mono or stereo PCM wave file with samples.
QString waveProblem(const QByteArray& d) {
    // 44 bytes is the plain header: RIFF and WAVE (12), a 16-byte fmt chunk with its 8-byte head
    // (24), and the head of the data chunk (8). This check must stay first, because the reads at
    // fixed offsets below, up to byte 43, rely on it.
    if (d.size() < 44 || !d.startsWith("RIFF") || d.mid(8, 8) != "WAVEfmt ")
        return QStringLiteral("no RIFF/WAVE header");
    // The RIFF size leaves out the first 8 bytes: a file of 1044 bytes must state 1036. A
    // truncated file fails here.
    if (qFromLittleEndian<quint32>(d.constData() + 4) != quint32(d.size() - 8))
        return QStringLiteral("RIFF size does not match the file");
    // Offset 20 holds the format tag, where 1 stands for uncompressed PCM.
    if (qFromLittleEndian<quint16>(d.constData() + 20) != 1)
        return QStringLiteral("not PCM");
    // Channels are at offset 22 as 16 bits and the sample rate at 24 as 32 bits, both
    // little-endian whatever the host is.
    const quint16 channels = qFromLittleEndian<quint16>(d.constData() + 22);
    if (channels < 1 || channels > 2 || qFromLittleEndian<quint32>(d.constData() + 24) == 0)
        return QStringLiteral("bad channel count or sample rate");
    // The data chunk must follow the fmt chunk directly. A wave file with another chunk in
    // between, such as LIST, is turned down here even though many players accept it.
    if (d.mid(36, 4) != "data")
        return QStringLiteral("no data chunk");
    // This is a count of bytes, not of sample frames. For a file of 1044 bytes it must be 1000, so
    // a chunk after the samples fails as well.
    const quint32 samples = qFromLittleEndian<quint32>(d.constData() + 40);
    if (samples == 0 || samples != quint32(d.size() - 44))
        return QStringLiteral("data chunk size does not match the file");
    return QString();
}

// Lives at file scope because a Qt message handler is a plain function with no place for a context
// pointer. Each style sheet row clears it before use.
QStringList parseWarnings;

// Keeps only warnings whose text contains "parse". Everything else that arrives while it is
// installed is dropped, since it does not pass messages on to the previous handler.
void collectParseWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg && msg.contains(QLatin1String("parse")))
        parseWarnings.append(msg);
}

// The properties Qt's style sheets understand.
const QSet<QString>& knownSheetProperties() {
    // The lambda fills the set once, on the first call. Entries must be in lower case, because the
    // style sheet test lowers each property name before it looks it up.
    static const QSet<QString> known = [] {
        QSet<QString> set;
        for (const char* name : {"alternate-background-color",
                                 "background",
                                 "background-attachment",
                                 "background-clip",
                                 "background-color",
                                 "background-image",
                                 "background-origin",
                                 "background-position",
                                 "background-repeat",
                                 "border",
                                 "border-bottom",
                                 "border-bottom-color",
                                 "border-bottom-left-radius",
                                 "border-bottom-right-radius",
                                 "border-bottom-style",
                                 "border-bottom-width",
                                 "border-color",
                                 "border-image",
                                 "border-left",
                                 "border-left-color",
                                 "border-left-style",
                                 "border-left-width",
                                 "border-radius",
                                 "border-right",
                                 "border-right-color",
                                 "border-right-style",
                                 "border-right-width",
                                 "border-style",
                                 "border-top",
                                 "border-top-color",
                                 "border-top-left-radius",
                                 "border-top-right-radius",
                                 "border-top-style",
                                 "border-top-width",
                                 "border-width",
                                 "bottom",
                                 "button-layout",
                                 "color",
                                 "combobox-popup",
                                 "dialogbuttonbox-buttons-have-icons",
                                 "font",
                                 "font-family",
                                 "font-size",
                                 "font-style",
                                 "font-weight",
                                 "gridline-color",
                                 "height",
                                 "icon",
                                 "icon-size",
                                 "image",
                                 "image-position",
                                 "left",
                                 "letter-spacing",
                                 "lineedit-password-character",
                                 "lineedit-password-mask-delay",
                                 "margin",
                                 "margin-bottom",
                                 "margin-left",
                                 "margin-right",
                                 "margin-top",
                                 "max-height",
                                 "max-width",
                                 "messagebox-text-interaction-flags",
                                 "min-height",
                                 "min-width",
                                 "opacity",
                                 "outline",
                                 "outline-bottom-left-radius",
                                 "outline-bottom-right-radius",
                                 "outline-color",
                                 "outline-offset",
                                 "outline-radius",
                                 "outline-style",
                                 "outline-top-left-radius",
                                 "outline-top-right-radius",
                                 "outline-width",
                                 "padding",
                                 "padding-bottom",
                                 "padding-left",
                                 "padding-right",
                                 "padding-top",
                                 "paint-alternating-row-colors-for-empty-area",
                                 "position",
                                 "right",
                                 "selection-background-color",
                                 "selection-color",
                                 "show-decoration-selected",
                                 "spacing",
                                 "subcontrol-origin",
                                 "subcontrol-position",
                                 "text-align",
                                 "text-decoration",
                                 "titlebar-show-tooltips-on-buttons",
                                 "top",
                                 "widget-animation-duration",
                                 "width",
                                 "word-spacing"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    // The qproperty- and -qt- names are not in the set; the caller lets those through by their
    // prefix.
    return known;
}

// Character -> syllable as the table lists it; a character under two keys maps to both.
QMultiHash<QChar, QString> pinyinByCharacter() {
    // The multi-hash keeps each key of a character, so a character listed twice shows up in
    // pinyinReading as two values instead of one replacing the other.
    QMultiHash<QChar, QString> map;
    QByteArray bytes = readAll(QStringLiteral(":/pinying/pinying.txt"));
    // Drops the three-byte mark at the start. An unreadable resource gives an empty array, for
    // which this does nothing, and the map comes back empty.
    bytes.remove(0, 3);
    const QJsonObject table = QJsonDocument::fromJson(bytes).object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        // Each text is a run of characters with no separator, so every QChar in it is one entry
        // under the key.
        for (const QChar c : it.value().toString())
            map.insert(c, it.key());
    }
    return map;
}

} // namespace

// QtTest calls the slot ending in _data first to build the rows, then the slot of the same name
// once per row. The rows come from the path list file, from the bundles themselves or from fixed
// values in the code, and the resources are read through the same ":/" paths at run time.
class tst_ResourcePaths : public QObject {
    Q_OBJECT

private slots:
    void namedPathLoads_data();
    void namedPathLoads();
    void pictureHasItsStatedSize_data();
    void pictureHasItsStatedSize();
    void pathMissingOnPurpose_data();
    void pathMissingOnPurpose();
    void styleSheetParsesAndItsImagesExist_data();
    void styleSheetParsesAndItsImagesExist();
    void styleSheetFallsBackToCjkFont();
    void translatorsTranslate();
    void pinyinTableHasTheLoaderFormat();
    void pinyinReading_data();
    void pinyinReading();
    void chatTemplateIsGbkPageWithItsFiles();
};

void tst_ResourcePaths::namedPathLoads_data() {
    QTest::addColumn<QString>("path");
    // Without this check a missing list file would give no rows at all, and nothing would be
    // tested.
    QVERIFY2(pathList().present.size() > 500, "path list missing or truncated");
    // The path doubles as the row name, so a failure names the resource at once.
    for (const QString& p : pathList().present)
        QTest::newRow(qPrintable(p)) << p;
}

void tst_ResourcePaths::namedPathLoads() {
    QFETCH(QString, path);
    // No Q_INIT_RESOURCE anywhere: the bundles must have registered themselves statically.
    QVERIFY2(QFile::exists(path), "missing from the bundles");
    const QByteArray bytes = readAll(path);
    // Compiled-in files can exist and still hold nothing, which the check above would not notice.
    QVERIFY2(!bytes.isEmpty(), "empty or unreadable");

    // Takes the text after the last dot, so ":/im/scrollbaruparrow.png" gives "png". Files with a
    // suffix not handled below, such as qss or html, are only checked for being there and not
    // empty.
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg")) {
        QImageReader reader(path);
        // The reader checks the content as well as the name: a JPEG saved as .png reports "jpeg"
        // and fails here. The format is asked for before read(), since it is meant to be queried
        // on an unread image.
        QCOMPARE(reader.format(), QByteArray(suffix == QLatin1String("png") ? "png" : "jpeg"));
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    } else if (suffix == QLatin1String("gif")) {
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("gif"));
        QMovie movie(path);
        QVERIFY(movie.isValid());
        // Loads the first frame without starting the animation; until then there is no current
        // image. The loop below counts on standing at frame 0.
        QVERIFY(movie.jumpToFrame(0));
        QVERIFY(!movie.currentImage().isNull());
        // Every frame decodes, not just the first one.
        for (int i = 1; i < movie.frameCount(); ++i) {
            // Each call moves on by one frame, so a movie of 3 frames takes two steps, for i = 1
            // and i = 2.
            QVERIFY(movie.jumpToNextFrame());
            QVERIFY(!movie.currentImage().isNull());
        }
    } else if (suffix == QLatin1String("svg")) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // An SVG can parse well and still state no usable size, and then a control that sizes
        // itself by defaultSize() would get nothing to draw in.
        QVERIFY(!svg.defaultSize().isEmpty());
    } else if (suffix == QLatin1String("wav")) {
        // The bytes read above are checked directly, so this needs no audio device.
        const QString problem = waveProblem(bytes);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else if (suffix == QLatin1String("qm")) {
        QTranslator tr;
        QVERIFY2(tr.load(path), "QTranslator refuses the catalogue");
        // load() accepts a well-formed catalogue even if it has no messages, so that is ruled out
        // separately.
        QVERIFY(!tr.isEmpty());
    }
}

void tst_ResourcePaths::pictureHasItsStatedSize_data() {
    // Sizes the windows lay out around (scaled labels, fixed icon slots).
    QTest::addColumn<QString>("path");
    // Sizes are in pixels of the picture itself, before any scaling. A redrawn picture must keep
    // its size or be changed here together with the layout that uses it.
    QTest::addColumn<QSize>("size");
    // The expected size is 128 by 128, although the file name says 124.
    QTest::newRow("big loading animation") << QStringLiteral(":/public/loading124.gif") << QSize(128, 128);
    QTest::newRow("task template picture")
        << QStringLiteral(":/task/quartertemplates.png") << QSize(150, 100);
    QTest::newRow("parent task help 1")
        << QStringLiteral(":/task/Parenttaskrelationships1.png") << QSize(649, 247);
    QTest::newRow("parent task help 3")
        << QStringLiteral(":/task/Parenttaskrelationships3.png") << QSize(784, 247);
    QTest::newRow("add group icon") << QStringLiteral(":/public/add_gbs.png") << QSize(12, 12);
    QTest::newRow("presence dot 12") << QStringLiteral(":/public/Online12.png") << QSize(12, 12);
    QTest::newRow("presence dot 14") << QStringLiteral(":/public/Busy14.png") << QSize(14, 14);
    QTest::newRow("scroll arrow") << QStringLiteral(":/im/scrollbaruparrow.png") << QSize(8, 8);
    QTest::newRow("file icon frame") << QStringLiteral(":/public/filetransdefaultico.png") << QSize(44, 44);
    // Pictures that fill a control edge to edge are made at its size, so none is stretched.
    QTest::newRow("diagram retract all")
        << QStringLiteral(":/quorvaneDiagram/retractAll.png") << QSize(120, 40);
    QTest::newRow("diagram more") << QStringLiteral(":/quorvaneDiagram/moreOperH.png") << QSize(120, 40);
    QTest::newRow("diagram sort pressed") << QStringLiteral(":/quorvaneDiagram/sortC.png") << QSize(60, 28);
    QTest::newRow("diagram time range") << QStringLiteral(":/quorvaneDiagram/timeRange.png") << QSize(86, 28);
    QTest::newRow("diagram zoom in") << QStringLiteral(":/quorvaneDiagram/zoomin.png") << QSize(32, 32);
    QTest::newRow("diagram rotation undo")
        << QStringLiteral(":/quorvaneDiagram/rotateSliderUndo.png") << QSize(28, 28);
    QTest::newRow("diagram scroll arrow")
        << QStringLiteral(":/quorvaneDiagram/scrollleftF.png") << QSize(8, 8);
    QTest::newRow("history refresh") << QStringLiteral(":/message_manager/message_manager/flush.png")
                                     << QSize(66, 30);
    QTest::newRow("history export") << QStringLiteral(":/message_manager/message_manager/exporthover.png")
                                    << QSize(116, 30);
    QTest::newRow("group editor add") << QStringLiteral(":/group/group_addpbS.png") << QSize(68, 24);
    QTest::newRow("priority matrix") << QStringLiteral(":/task/taskunlevel.png") << QSize(550, 371);
    QTest::newRow("priority matrix lit") << QStringLiteral(":/task/tasklevel3.png") << QSize(550, 371);
    QTest::newRow("add-employee prompt") << QStringLiteral(":/task/add_employee_press.png") << QSize(117, 90);
    QTest::newRow("SMS icon") << QStringLiteral(":/public/SMSIcon.png") << QSize(90, 90);
    QTest::newRow("title strip arrow") << QStringLiteral(":/public/headdownarrow.png") << QSize(14, 14);
    QTest::newRow("phone badge") << QStringLiteral(":/public/phone_online.png") << QSize(11, 11);
    QTest::newRow("no-disturb mark") << QStringLiteral(":/im/nodisturb_hl.png") << QSize(12, 12);
    QTest::newRow("font size box") << QStringLiteral(":/im/wordsizebg.png") << QSize(50, 22);
}

void tst_ResourcePaths::pictureHasItsStatedSize() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // size() can take the size from the header without decoding the pixels. For a missing or
    // unreadable picture it is an invalid size, which equals none of the expected ones.
    QCOMPARE(QImageReader(path).size(), size);
}

void tst_ResourcePaths::pathMissingOnPurpose_data() {
    QTest::addColumn<QString>("path");
    // These are the paths after the [absent] line of the list file.
    for (const QString& p : pathList().absent)
        QTest::newRow(qPrintable(p)) << p;
}

void tst_ResourcePaths::pathMissingOnPurpose() {
    // Their callers take a fallback that the behaviour relies on (a template load that
    // reports a missing resource, tab images nobody shows).
    QFETCH(QString, path);
    // Adding such a resource to a bundle fails here, so it cannot change the callers' behaviour
    // unnoticed.
    QVERIFY(!QFile::exists(path));
}

void tst_ResourcePaths::styleSheetParsesAndItsImagesExist_data() {
    // Every sheet the bundles hold, not only the listed ones: a new sheet is checked too.
    QTest::addColumn<QString>("path");
    QStringList sheets;
    // Walks the bundle tree under :/qss with all its subfolders, for names ending in .qss.
    for (QDirIterator it(QStringLiteral(":/qss"), {QStringLiteral("*.qss")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        sheets << it.next();
    // Sorted so that the rows come in the same order on each run, whatever order the iterator
    // yields.
    sheets.sort();
    for (const QString& p : sheets)
        QTest::newRow(qPrintable(p)) << p;
    // Counts the sheets in the path list to compare with those found. A sheet added to the bundle
    // but not listed makes the numbers differ, as does a listed one that lies outside :/qss. Only
    // the counts are compared; whether each listed sheet exists is tested by namedPathLoads.
    int listed = 0;
    for (const QString& p : pathList().present)
        listed += p.endsWith(QLatin1String(".qss")) ? 1 : 0;
    QCOMPARE(sheets.size(), listed);
}

void tst_ResourcePaths::styleSheetParsesAndItsImagesExist() {
    QFETCH(QString, path);
    const QByteArray bytes = readAll(path);
    // The windows read their sheet as Latin-1 text: anything beyond ASCII would be garbled.
    for (const char c : bytes)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "style sheet is not plain ASCII");

    const QString sheet = QString::fromLatin1(bytes);
    // Captures all that stands between the parentheses: url(:/im/scrollbaruparrow.png) gives
    // ":/im/scrollbaruparrow.png". Quotes would be captured too and make the path unknown, so
    // sheets must write their addresses without them.
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    // This runs on the sheet with its comments still in place, so a picture named in a
    // commented-out rule must exist as well.
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const QString target = it.next().captured(1).trimmed();
        QVERIFY2(QFile::exists(target), qPrintable(QStringLiteral("%1 names missing %2").arg(path, target)));
        // Existing is not enough: the file must also decode as a picture.
        QVERIFY2(!QImageReader(target).read().isNull(),
                 qPrintable(QStringLiteral("%1 names %2, which is no picture").arg(path, target)));
    }

    // Qt drops a declaration it does not know without a word: a misspelt property would
    // silently leave its control unstyled.
    QString bare = sheet;
    // Comments go first, because a brace or semicolon inside one would upset the splitting below.
    // The match is non-greedy so that it ends at the nearest closing mark and does not swallow the
    // rules between two comments; the option lets it span lines.
    bare.remove(
        QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    // Matches the text between a pair of braces with no brace inside, which is the declaration
    // part of one rule. Selectors lie outside and are not looked at.
    static const QRegularExpression block(QStringLiteral("\\{([^{}]*)\\}"));
    // The name must open the piece and be followed by a colon: from " color : red" it captures
    // "color". A piece that lost its colon does not match and is reported.
    static const QRegularExpression declaration(QStringLiteral("^\\s*([-a-zA-Z]+)\\s*:"));
    for (auto it = block.globalMatch(bare); it.hasNext();) {
        // "color: red; margin: 0" gives two pieces, "color: red" and " margin: 0", each checked by
        // itself.
        for (const QString& decl : it.next().captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // The line break between the last semicolon and the closing brace leaves a piece of
            // mere white space, which is no declaration.
            if (decl.trimmed().isEmpty())
                continue;
            const auto m = declaration.match(decl);
            QVERIFY2(m.hasMatch(),
                     qPrintable(QStringLiteral("%1: not a declaration: %2").arg(path, decl.trimmed())));
            // Lowered to match the entries of the known set.
            const QString property = m.captured(1).toLower();
            // Names starting with qproperty- set a property of the widget class, so no fixed list
            // can cover them. They and the -qt- names pass by prefix alone, which means that a
            // typing error after the prefix is not found here.
            QVERIFY2(knownSheetProperties().contains(property) ||
                         property.startsWith(QLatin1String("qproperty-")) ||
                         property.startsWith(QLatin1String("-qt-")),
                     qPrintable(QStringLiteral("%1: Qt knows no property \"%2\"").arg(path, property)));
        }
    }

    // The list is shared by all rows; without this, one bad sheet would fail every sheet after it.
    parseWarnings.clear();
    // From here until the handler is put back there must be no QVERIFY or QCOMPARE. They return
    // from the function on failure, which would leave the collector installed and swallow the
    // messages of later tests.
    const QtMessageHandler previous = qInstallMessageHandler(collectParseWarnings);
    {
        // The inner block destroys the widgets while the collector is still in place. The label
        // and button are declared after their parent, so they go first and detach themselves, and
        // the parent does not try to delete objects on the stack.
        QWidget w;
        w.setStyleSheet(sheet);
        QLabel label(&w);
        QPushButton button(&w);
        // Polishing makes Qt apply the sheet now, without showing a window. The children take the
        // sheet from their parent, so rules for labels and buttons are worked through too.
        w.ensurePolished();
        label.ensurePolished();
        button.ensurePolished();
    }
    qInstallMessageHandler(previous);
    // Checked only after the old handler is back, so a failure can return without harm.
    QVERIFY2(parseWarnings.isEmpty(), qPrintable(parseWarnings.join(QLatin1Char('\n'))));
}

void tst_ResourcePaths::styleSheetFallsBackToCjkFont() {
    // "Microsoft YaHei" is not on Linux; the sheet's second family must reach the font,
    // or Chinese texts fall to whatever fontconfig picks.
    QWidget w;
    // Latin-1 is enough, since styleSheetParsesAndItsImagesExist holds each sheet to plain ASCII.
    w.setStyleSheet(QString::fromLatin1(readAll(QStringLiteral(":/qss/qss/publiccontrol.qss"))));
    QLabel label(&w);
    // Until it is polished, the label still has its default font and not the one from the sheet.
    label.ensurePolished();
    const QStringList families = label.font().families();
    // family() gives the name that was asked for, not the font that was found, so this holds on
    // machines without that font. It shows that the sheet took effect before the fallback is
    // looked for.
    QCOMPARE(label.font().family(), QStringLiteral("Microsoft YaHei"));
    // The list may hold further families; only the presence of this one is required.
    QVERIFY2(families.contains(QStringLiteral("WenQuanYi Micro Hei")),
             qPrintable(families.join(QLatin1Char(','))));
}

void tst_ResourcePaths::translatorsTranslate() {
    QTranslator widgets;
    QVERIFY(widgets.load(QStringLiteral(":/ZWTranslation/widgets.qm")));
    // The translator is asked directly and not installed in the application. An unknown context or
    // source text gives an empty result, so the comparison fails for a missing entry as well as
    // for a wrong one.
    QCOMPARE(widgets.translate("QvMessageBox", "Cancel"), QStringLiteral("取消"));

    // Loaded from inside the bundle, so it must not depend on sibling catalogues.
    QTranslator qt;
    QVERIFY(qt.load(QStringLiteral(":/ZWTranslation/qt_zh_CN.qm")));
    // This context belongs to Qt's own texts, so a hit shows that the loaded catalogue brings them
    // along.
    QCOMPARE(qt.translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}

void tst_ResourcePaths::pinyinTableHasTheLoaderFormat() {
    const QByteArray bytes = readAll(QStringLiteral(":/pinying/pinying.txt"));
    // The checks on raw bytes come first because JSON treats all line ends alike: the parser would
    // accept a table with bare LF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF{"));
    QVERIFY(bytes.endsWith("}\r\n"));
    // Goes from one LF to the next and looks at the byte before each. An LF at position 0 fails on
    // i > 0, before at(i - 1) could read outside the array.
    for (int i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
        QVERIFY2(i > 0 && bytes.at(i - 1) == '\r', "line end is not CR LF");

    QJsonParseError error;
    // Skips the three-byte mark that was checked above.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.mid(3), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(doc.isObject());
    const QJsonObject table = doc.object();

    // The pieces are joined into one text and split at single spaces, so each piece but the last
    // must end in a space: "cao " and "ce " without it would merge into "caoce". A space after the
    // last syllable would add an empty key that no table has. The ü sound is written v, as in "lv"
    // and "nv".
    const QStringList required =
        QStringLiteral(
            "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang "
            "cao "
            "ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang "
            "chui "
            "chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de dei den deng di dia dian diao "
            "die "
            "ding diu dong dou du duan dui dun duo e en eng er fa fan fang fei fen feng fo fou fu ga gai gan "
            "gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai han hang hao he hei "
            "hen "
            "heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu "
            "ju "
            "juan jue jun ka kai kan kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai "
            "lan "
            "lang lao le lei leng li lia lian liang liao lie lin ling liu long lou lu luan lue lun luo lv ma "
            "mai "
            "man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu na nai nan nang nao ne nei "
            "nen "
            "neng ni nian niao nie nin ning niu nong nou nu nuan nun nuo nv o ou pa pai pan pang pao pei pen "
            "peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao qie qin qing qiong qiu qu quan "
            "que "
            "qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo sa sai san sang sao se sen seng "
            "sha "
            "shai shan shang shao she shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song "
            "sou "
            "su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun "
            "tuo "
            "wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue "
            "xun ya "
            "yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan zang zao ze zei zen zeng zha "
            "zhai zhan zhang zhao zhe zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo "
            "zi "
            "zong zou zu zuan zui zun zuo")
            .split(QLatin1Char(' '));
    // Each syllable must be a key, even if its text is empty. Further keys are allowed, and
    // pinyinReading expects one of them, "niang".
    for (const QString& key : required)
        QVERIFY2(table.contains(key), qPrintable(key));

    // Plain lower-case letters only, so a key with a tone mark, a digit or ü fails, and so does an
    // empty key.
    static const QRegularExpression syllable(QStringLiteral("^[a-z]+$"));
    // Covers the whole table and not one key, so it finds a character repeated under the same key
    // as well as under another.
    QSet<QChar> seen;
    int total = 0;
    for (auto it = table.begin(); it != table.end(); ++it) {
        QVERIFY2(syllable.match(it.key()).hasMatch(), qPrintable(it.key()));
        QVERIFY(it.value().isString());
        for (const QChar c : it.value().toString()) {
            QVERIFY2(!c.isSurrogate(), "character outside the Basic Multilingual Plane");
            // One key per character: the loader keeps the last key, which would give a
            // character listed twice its rarer reading.
            QVERIFY2(!seen.contains(c), qPrintable(QStringLiteral("%1 under more than one key").arg(c)));
            // Comes after the check above, which would otherwise find the character it has just
            // added.
            seen.insert(c);
            ++total;
        }
    }
    // A table made from a small sample or a cut-off input would pass all the checks above, since
    // empty texts are allowed. The number of characters is what gives it away.
    QVERIFY2(total > 20000, qPrintable(QString::number(total)));
}

void tst_ResourcePaths::pinyinReading_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("syllable"); // empty: not in the table

    // Characters with several readings show that the expected one was chosen, not merely some
    // valid reading.
    QTest::newRow("duo, not its rare zhi") << QStringLiteral("多") << QStringLiteral("duo");
    QTest::newRow("jie, not its rare sha") << QStringLiteral("接") << QStringLiteral("jie");
    QTest::newRow("zhong") << QStringLiteral("中") << QStringLiteral("zhong");
    QTest::newRow("sheng, not xing") << QStringLiteral("省") << QStringLiteral("sheng");
    QTest::newRow("zhang") << QStringLiteral("张") << QStringLiteral("zhang");
    QTest::newRow("u umlaut written v") << QStringLiteral("绿") << QStringLiteral("lv");
    QTest::newRow("lue spelled with u") << QStringLiteral("略") << QStringLiteral("lue");
    QTest::newRow("syllable outside the key list") << QStringLiteral("娘") << QStringLiteral("niang");
    // This character is U+3400. It lies outside the main ideograph block but still within the
    // Basic Multilingual Plane, so it fits in one QChar.
    QTest::newRow("extension A ideograph") << QStringLiteral("㐀") << QStringLiteral("qiu");
    // From here on the rows expect no entry: letters, digits, punctuation and kana must not be
    // given a syllable.
    QTest::newRow("latin letter") << QStringLiteral("a") << QString();
    QTest::newRow("digit") << QStringLiteral("3") << QString();
    QTest::newRow("ideographic full stop") << QStringLiteral("。") << QString();
    QTest::newRow("kana") << QStringLiteral("あ") << QString();
}

void tst_ResourcePaths::pinyinReading() {
    QFETCH(QString, character);
    QFETCH(QString, syllable);
    // Built on the first row and kept for the rest, so that the large table is not parsed again
    // for each one.
    static const QMultiHash<QChar, QString> table = pinyinByCharacter();
    // Rows that expect no syllable would pass against an empty table, so the table must hold
    // something first.
    QVERIFY(!table.isEmpty());
    // values() returns all syllables of the character. Comparing the list with exactly one entry
    // fails for a character that is missing and for one under two keys. Each row's character must
    // fit in one QChar, as only the first is used.
    const QStringList found = table.values(character.at(0));
    if (syllable.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(','))));
    else
        QCOMPARE(found, QStringList{syllable});
}

void tst_ResourcePaths::chatTemplateIsGbkPageWithItsFiles() {
    const QString folder = QStringLiteral(":/msgtemplate/msghtmltemplate/");
    // Null when this Qt build does not have the codec, so it is checked before use.
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    const QByteArray raw = readAll(folder + QStringLiteral("template.html"));
    // Counts the bytes that could not be decoded. Without it they would turn into replacement
    // characters, and the checks below might still pass.
    QTextCodec::ConverterState state;
    const QString page = gbk->toUnicode(raw.constData(), raw.size(), &state);
    QCOMPARE(state.invalidChars, 0);
    QVERIFY(page.startsWith(QLatin1String("<!DOCTYPE html>")));
    // The Chinese title comes out right only if the bytes really are GBK; the ASCII checks around
    // it would hold for UTF-8 as well.
    QVERIFY(page.contains(QStringLiteral("<title>聊天框</title>")));
    // The encoding that the page declares must agree with the one it was decoded with, or a
    // browser view would garble its Chinese text.
    QVERIFY(page.contains(QLatin1String("charset=\"gbk\"")));
    QVERIFY(page.contains(QLatin1String("oncontextmenu=\"jsobject.ContextMenu();\"")));
    QVERIFY(page.contains(QLatin1String("function soundPlayStart(data)")));
    QVERIFY(page.contains(QLatin1String("function soundPlayEnd(data)")));
    // The body starts empty: the view inserts every block.
    const QString body = page.section(QLatin1String("<body"), 1).section(QLatin1String("</body>"), 0, 0);
    // Takes what follows the ">" that closes the body tag. The first script must come at once, so
    // even a line break in between fails.
    QVERIFY(body.section(QLatin1Char('>'), 1).startsWith(QLatin1String("<script")));
    QVERIFY(body.trimmed().endsWith(QLatin1String("</script>")));

    // Relative addresses in the page and its sheet resolve inside the template folder.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    // Takes the first href in the page. With no match the name is empty, and the comparison below
    // reports it.
    const QString sheetName = href.match(page).captured(1);
    QCOMPARE(sheetName, QStringLiteral("style.css"));
    const QByteArray css = readAll(folder + sheetName);
    // The sheet is UTF-8 while the page is GBK, so it has to declare its own encoding, and
    // @charset counts only as the very first bytes.
    QVERIFY(css.startsWith("@charset \"utf-8\";"));
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    int urls = 0;
    // Each match is joined to the folder as it stands, so addresses must be relative and without
    // quotes. The count goes up once per match.
    for (auto it = url.globalMatch(QString::fromUtf8(css)); it.hasNext(); ++urls)
        QVERIFY(QFile::exists(folder + it.next().captured(1)));
    // Shows that the pattern did find addresses; a loop with no match would have checked nothing.
    QVERIFY(urls >= 3);
    // Both sides are needed: the page must name the picture and the folder must hold it.
    for (const char* image : {"soundPlaying.gif", "sound.png"})
        QVERIFY(page.contains(QLatin1String(image)) && QFile::exists(folder + QLatin1String(image)));
}

// The style sheet tests create widgets, which need a full QApplication and not just a core
// application.
QTEST_MAIN(tst_ResourcePaths)
#include "tst_ResourcePaths.moc"
