// Node styles: the JSON form (written, read back, merged) and the global style file.
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPen>
#include <QTest>

#include "diagram/SpearStyle.h"

namespace {
// Text that doesn't parse gives an empty object and no error, so a typing mistake in a row's JSON
// shows up as a difference to {}.
QJsonObject object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// The target starts with a foreign key. write() must replace the whole object, since a leftover
// "stale" would make every comparison with expected JSON fail.
QJsonObject written(const SpearStyle& style) {
    QJsonObject out{{"stale", 1}};
    style.write(out);
    return out;
}

// Truncates first, so no tail of longer earlier content remains. The file is closed when f goes
// out of scope, before the caller reads it through SpearStyle.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that can't be opened reads the same as an empty one; use QFile::exists where the
// difference matters.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Apart from the last slot, the tests work on local styles, so the process-wide style can't
// influence them.
class tst_SpearStyle : public QObject {
    Q_OBJECT
private slots:
    void writes_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QByteArray>("expected");
        // States with nothing set are left out, so a fresh style has an empty array. Objects are
        // compared by content, so the order of keys in these texts is free, but the states in the
        // array have to be in ascending order.
        QTest::newRow("default") << 0
                                 << QByteArray(
                                        R"({"inheritanceParent":false,"spearStates":[],"textCount":6})");
        QTest::newRow("selected text colour")
            << 1
            << QByteArray(R"({"inheritanceParent":false,"textCount":6,"spearStates":[)"
                          R"({"state":1,"textColor":{"r":10,"g":20,"b":30,"a":255}}]})");
        // The pen's width is written as a whole number, 3.4 as 3, and its styles as Qt's enum
        // values: 2 for DashLine, 32 for RoundCap, 64 for BevelJoin.
        QTest::newRow("pen and colour in separate states")
            << 2
            << QByteArray(
                   R"({"inheritanceParent":true,"textCount":2,"spearStates":[)"
                   R"({"state":0,"broderPen":{"r":1,"g":2,"b":3,"a":255,"width":3,"style":2,"capStyle":32,"joinStyle":64}},)"
                   R"({"state":1,"textColor":{"r":4,"g":5,"b":6,"a":7}}]})");
    }
    void writes() {
        QFETCH(int, setup);
        QFETCH(QByteArray, expected);
        SpearStyle style;
        if (setup == 1)
            style.setTextColor(SpearStyle::ssSelected, QColor(10, 20, 30, 255));
        if (setup == 2) {
            style.setBroderPen(SpearStyle::ssNormal,
                               QPen(QBrush(QColor(1, 2, 3)), 3.4, Qt::DashLine, Qt::RoundCap, Qt::BevelJoin));
            style.setTextColor(SpearStyle::ssSelected, QColor(4, 5, 6, 7));
            style.setInheritanceParent(true);
            style.setTextCount(2);
        }
        QCOMPARE(written(style), object(expected));
    }

    void roundTripReproducesEveryValue() {
        SpearStyle style;
        QFont font(QStringLiteral("Serif"), 13);
        font.setBold(true);
        style.setTextFont(SpearStyle::ssHovered, font);
        style.setTextBkColor(SpearStyle::ssLinked, QColor(9, 8, 7, 6));
        // Width 2 has no fraction to lose; a width such as 3.4 would not come back unchanged.
        style.setBroderPen(SpearStyle::ssLinked,
                           QPen(QBrush(Qt::blue), 2, Qt::DotLine, Qt::SquareCap, Qt::RoundJoin));
        style.setTextCount(11);
        style.setInheritanceParent(true);
        SpearStyle copy;
        copy.read(written(style));
        QCOMPARE(written(copy), written(style));
        QVERIFY(copy.textFont(SpearStyle::ssHovered));
        QCOMPARE(*copy.textFont(SpearStyle::ssHovered), font);
        // What was never set reads as null for fonts and pens and as an invalid colour for
        // colours, so callers must check before they use the value.
        QVERIFY(!copy.textFont(SpearStyle::ssNormal));
        QCOMPARE(copy.broderPen(SpearStyle::ssLinked)->style(), Qt::DotLine);
        QCOMPARE(copy.broderPen(SpearStyle::ssLinked)->widthF(), 2.0);
        QVERIFY(!copy.broderPen(SpearStyle::ssNormal));
        QCOMPARE(copy.textBkColor(SpearStyle::ssLinked), QColor(9, 8, 7, 6));
        QVERIFY(!copy.textColor(SpearStyle::ssLinked).isValid());
    }

    // Read into a style that starts from "start"; the written result is the oracle.
    void readMerges_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray colour0 = R"({"inheritanceParent":true,"textCount":9,"spearStates":[)"
                                   R"({"state":0,"textColor":{"r":1,"g":1,"b":1,"a":1}}]})";
        // An empty object is ignored altogether: even the count of 9 and the inheritance flag
        // survive, unlike with an object that merely lacks these keys.
        QTest::newRow("empty object changes nothing") << colour0 << QByteArray("{}") << colour0;
        // States run from 0 to 3, so 4 is dropped. As the object isn't empty, its missing count is
        // read as 0, not as the default of 6, and missing inheritance as false.
        QTest::newRow("state 4 skipped, counts reset")
            << QByteArray("{}") << QByteArray(R"({"spearStates":[{"state":4,"textColor":{"r":1}}]})")
            << QByteArray(R"({"inheritanceParent":false,"spearStates":[],"textCount":0})");
        QTest::newRow("state -1 skipped")
            << QByteArray("{}")
            << QByteArray(R"({"textCount":3,"spearStates":[{"state":-1,"textColor":{"r":1}}]})")
            << QByteArray(R"({"inheritanceParent":false,"spearStates":[],"textCount":3})");
        // Missing channels count as 0, the alpha too, so a colour given by its red alone can't be
        // seen.
        QTest::newRow("red alone is transparent")
            << QByteArray("{}") << QByteArray(R"({"spearStates":[{"state":2,"textColor":{"r":255}}]})")
            << QByteArray(R"({"inheritanceParent":false,"textCount":0,"spearStates":[)"
                          R"({"state":2,"textColor":{"r":255,"g":0,"b":0,"a":0}}]})");
        // An entry without a "state" key goes to state 0.
        QTest::newRow("pen with width only")
            << QByteArray("{}") << QByteArray(R"({"spearStates":[{"broderPen":{"width":2}}]})")
            << QByteArray(
                   R"({"inheritanceParent":false,"textCount":0,"spearStates":[)"
                   R"({"state":0,"broderPen":{"r":0,"g":0,"b":0,"a":0,"width":2,"style":0,"capStyle":0,"joinStyle":0}}]})");
        QTest::newRow("unknown pen styles read as missing")
            << QByteArray("{}")
            << QByteArray(
                   R"({"spearStates":[{"broderPen":{"width":1,"style":99,"capStyle":5,"joinStyle":-3}}]})")
            << QByteArray(
                   R"({"inheritanceParent":false,"textCount":0,"spearStates":[)"
                   R"({"state":0,"broderPen":{"r":0,"g":0,"b":0,"a":0,"width":1,"style":0,"capStyle":0,"joinStyle":0}}]})");
        // States that the input doesn't name keep their values, while the count does not: 9
        // becomes 0 because the key is absent.
        QTest::newRow("other states kept")
            << colour0
            << QByteArray(
                   R"({"inheritanceParent":true,"spearStates":[{"state":3,"textBkColor":{"r":1,"g":2,"b":3,"a":4}}]})")
            << QByteArray(R"({"inheritanceParent":true,"textCount":0,"spearStates":[)"
                          R"({"state":0,"textColor":{"r":1,"g":1,"b":1,"a":1}},)"
                          R"({"state":3,"textBkColor":{"r":1,"g":2,"b":3,"a":4}}]})");
        // An empty colour object counts as not given. One with at least a channel replaces the
        // whole colour.
        QTest::newRow("empty colour object keeps the colour")
            << colour0
            << QByteArray(
                   R"({"textCount":9,"inheritanceParent":true,"spearStates":[{"state":0,"textColor":{}}]})")
            << colour0;
        // 300 is above 255 and makes the colour invalid. That takes away the old colour as well,
        // and state 0, now without any value, drops out of the output.
        QTest::newRow("channel out of range unsets")
            << colour0 << QByteArray(R"({"textCount":1,"spearStates":[{"state":0,"textColor":{"r":300}}]})")
            << QByteArray(R"({"inheritanceParent":false,"spearStates":[],"textCount":1})");
        // Values aren't converted between types: 1 is not a boolean and gives false, and 2.5 is
        // not a whole number and gives 0. Entries that aren't objects leave no trace.
        QTest::newRow("non-object entries and wrong types")
            << QByteArray("{}")
            << QByteArray(R"({"inheritanceParent":1,"textCount":2.5,"spearStates":["x",3]})")
            << QByteArray(R"({"inheritanceParent":false,"spearStates":[],"textCount":0})");
    }
    void readMerges() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        SpearStyle style;
        // The starting style is built with read() too. For "{}" this leaves the defaults in place,
        // so a count of 0 in such a row was set by the second read.
        style.read(object(start));
        style.read(object(input));
        QCOMPARE(written(style), object(expected));
    }

    void unparsableFontKeepsThePreviousOne() {
        SpearStyle style;
        style.setTextFont(SpearStyle::ssNormal, QFont(QStringLiteral("Serif"), 12));
        // Both warnings are expected, and the test fails if one of them doesn't come, so the two
        // texts do have to reach the font parser.
        QTest::ignoreMessage(QtWarningMsg, "QFont::fromString: Invalid description 'a,b,c'");
        QTest::ignoreMessage(QtWarningMsg, "QFont::fromString: Invalid description '(empty)'");
        style.read(object(
            R"({"spearStates":[{"state":0,"font":"a,b,c"},{"state":1,"font":""},{"state":2,"font":7}]})"));
        QCOMPARE(style.textFont(SpearStyle::ssNormal)->family(), QStringLiteral("Serif"));
        // Where no font was set before, a bad one leaves the state unset and doesn't put in a
        // default font.
        QVERIFY(!style.textFont(SpearStyle::ssSelected));
        QVERIFY(!style.textFont(SpearStyle::ssHovered));
    }

    // One process-wide style: the steps depend on each other, so they run in one function.
    void globalStyleLoadsOnceFromTheProgramFolder() {
        const QString path = SpearStyle::spearStyleFilePath();
        QCOMPARE(path, QCoreApplication::applicationDirPath() + QStringLiteral("/global.spearstyle"));
        // Clears what an earlier, interrupted run may have left, since the first step needs the
        // file to be absent.
        QFile::remove(path);

        QCOMPARE(SpearStyle::global()->textCount(), 6);
        SpearStyle::saveGlobal();
        QVERIFY(!QFile::exists(path)); // never created while not loaded

        // The file exists now but isn't JSON. The defaults are returned, and the save must leave
        // the bytes as they are, so that a file with a typing mistake isn't overwritten.
        QVERIFY(writeFile(path, "not json"));
        QCOMPARE(SpearStyle::global()->textCount(), 6);
        SpearStyle::saveGlobal();
        QCOMPARE(readFile(path), QByteArray("not json"));

        // Each call tries again until the file is a document.
        QVERIFY(writeFile(path, R"({"textCount":3})"));
        QCOMPARE(SpearStyle::global()->textCount(), 3);
        // Both calls return the same object, so a change made through one pointer is seen through
        // the other.
        QCOMPARE(SpearStyle::global(), SpearStyle::global());

        // Once loaded, the style isn't read from disk again: the file says 8, the style in memory
        // stays at 3.
        QVERIFY(writeFile(path, R"({"textCount":8})"));
        QCOMPARE(SpearStyle::global()->textCount(), 3);

        SpearStyle::global()->setTextColor(SpearStyle::ssHovered, QColor(1, 2, 3));
        // Saving works now because a load has succeeded. It writes the state in memory over the
        // file, so the count reads back as 3 and the 8 is gone.
        SpearStyle::saveGlobal();
        SpearStyle reread;
        reread.read(QJsonDocument::fromJson(readFile(path)).object());
        QCOMPARE(reread.textCount(), 3);
        QCOMPARE(reread.textColor(SpearStyle::ssHovered), QColor(1, 2, 3));
        // The file lies next to the program, so leaving it there would carry these values over to
        // later runs.
        QFile::remove(path);
    }
};

QTEST_MAIN(tst_SpearStyle)
#include "tst_SpearStyle.moc"
