/*
 * Pins down the small free helpers used across the application: size and path text, chat type
 * numbers, digests, file checks, the configured version, window flashing and the walk to the
 * topmost parent. Many tests are pairs, where a slot ending in _data fills a table and the slot of
 * the same name runs once per row. Window flashing goes to a FakeWindowAttention, which records
 * the calls, so no desktop has to react.
 */
#include "app/CommonHelpers.h"
#include "platform/WindowAttention.h"
#include "tests/support/FakeWindowAttention.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class tst_CommonHelpers : public QObject {
    Q_OBJECT
private slots:
    void formatFileSize_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0.00B";
        // The step from bytes to KB comes only above 1024, so 1024 itself is still shown in bytes.
        QTest::newRow("1024") << quint64(1024) << "1024.00B";
        QTest::newRow("1025") << quint64(1025) << "1.00KB";
        QTest::newRow("1536") << quint64(1536) << "1.50KB";
        // 1048575 / 1024 is 1023.999, which rounds to 1024.00 but stays in KB.
        QTest::newRow("1048575") << quint64(1048575) << "1024.00KB";
        // Unlike the step from bytes to KB, this one is taken at the exact limit.
        QTest::newRow("1048576") << quint64(1048576) << "1.00MB";
        QTest::newRow("1.5 MiB") << quint64(1572864) << "1.50MB";
        QTest::newRow("1 GiB") << (quint64(1) << 30) << "1.00GB";
        // The cast comes before the shift because the result does not fit into 32 bits.
        QTest::newRow("3 TiB") << (quint64(3) << 40) << "3.00TB";
    }
    void formatFileSize() {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        // The leading :: is needed: inside the class the plain name means this slot, which takes
        // no argument.
        QCOMPARE(::formatFileSize(bytes), text);
    }

    // Backslash and slash both separate. A path ending in a separator has an empty name; it does
    // not fall back to the last folder.
    void fileNameFromPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << "C:\\Users\\li\\报告.docx"
                                 << "报告.docx";
        QTest::newRow("unix") << "/home/li/a.txt"
                              << "a.txt";
        QTest::newRow("bare") << "a.txt"
                              << "a.txt";
        QTest::newRow("only leading slash") << "/a.txt"
                                            << "/a.txt";
        QTest::newRow("trailing slash") << "/home/li/"
                                        << "";
    }
    void fileNameFromPath() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(::fileNameFromPath(path), name);
    }

    // The category puts group and department together as 2, while the kind keeps them apart as 1
    // and 2. Only the kind can therefore be turned back into a type.
    void chatTypeMaps_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("kind");
        QTest::newRow("one-to-one") << 10001 << 1 << 0;
        QTest::newRow("group") << 20001 << 2 << 1;
        QTest::newRow("department") << 20002 << 2 << 2;
        QTest::newRow("application") << 30001 << 3 << 3;
        QTest::newRow("unknown") << 12345 << 0 << 0;
    }
    void chatTypeMaps() {
        QFETCH(int, type);
        QFETCH(int, category);
        QFETCH(int, kind);
        QCOMPARE(chatTypeCategory(type), category);
        QCOMPARE(chatTypeToKind(type), kind);
        // The unknown type shares kind 0 with one-to-one, so turning it back gives 10001 and not
        // 12345. That row has no round trip.
        if (category != 0)
            QCOMPARE(chatKindToType(kind), type);
    }

    // Kinds run from 0 to 3. The values just outside, -1 and 4, must fall back to 10001 and not
    // read past the table.
    void kindOutsideTheTableIsOneToOne() {
        QCOMPARE(chatKindToType(0), 10001);
        QCOMPARE(chatKindToType(4), 10001);
        QCOMPARE(chatKindToType(-1), 10001);
    }

    // Just three of these values have names of their own. CheckNewTask gets the same fallback text
    // as CheckNone, and the odd capital in that text is part of the result.
    void appTypeNames() {
        QCOMPARE(appTypeName(CheckTask), QStringLiteral("CheckTask"));
        QCOMPARE(appTypeName(CheckEmailBox), QStringLiteral("CheckEmailBox"));
        QCOMPARE(appTypeName(CheckContacts), QStringLiteral("CheckContacts"));
        QCOMPARE(appTypeName(CheckNewTask), QStringLiteral("unKnown"));
        QCOMPARE(appTypeName(CheckNone), QStringLiteral("unKnown"));
    }

    void digestsAndIds() {
        QCOMPARE(md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        // This character is not ASCII, so the digest also fixes the encoding in which text is
        // hashed.
        QCOMPARE(md5Hex(QStringLiteral("中")), QStringLiteral("aed1dfbc31703955e64806b799b67645"));
        const QString a = createUuidString(), b = createUuidString();
        // 32 hex digits and four hyphens; the braces that QUuid adds by default would make it 38.
        QCOMPARE(a.size(), 36);
        QVERIFY(!a.contains('{') && !a.contains('}'));
        QVERIFY(a != b);
        QCOMPARE(a, a.toLower());
    }

    // A file that does not exist and an empty path both count as empty, so callers need no
    // separate check for existence.
    void emptyFiles() {
        QTemporaryDir dir;
        QVERIFY(isFileEmpty(dir.filePath("missing")));
        QVERIFY(isFileEmpty(QString()));
        QFile f(dir.filePath("empty"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(isFileEmpty(f.fileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Closing writes the byte out; before that the size on disk could still be 0.
        f.close();
        QVERIFY(!isFileEmpty(f.fileName()));
    }

    void defaultHeads() {
        QVERIFY(isDefaultHeadImage(defaultManHead()));
        QVERIFY(isDefaultHeadImage(defaultWomanHead()));
        QVERIFY(isDefaultHeadImage(defaultAppNoticeHead()));
        QVERIFY(isDefaultHeadImage(QStringLiteral(":/customerservice/servicehead.png")));
        // The lower-case spelling of the folder and file must not be taken for a default picture.
        QVERIFY(!isDefaultHeadImage(QStringLiteral(":/defaultheadimg/man.png")));
    }

    // A missing element and text that is not XML have the same result: an empty version, not an
    // error.
    void appVersionFromConfigXml_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("version");
        QTest::newRow("present") << QByteArray("<config><buildId>77</buildId><appVer>3.2.1</appVer></config>")
                                 << "3.2.1";
        QTest::newRow("no appVer") << QByteArray("<config><buildId>77</buildId></config>") << "";
        QTest::newRow("not xml") << QByteArray("<<<") << "";
    }
    void appVersionFromConfigXml() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, version);
        QTemporaryDir dir;
        QFile f(dir.filePath("Config.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
        f.close();
        qputenv("QV_CONFIG_XML", f.fileName().toLocal8Bit());
        QCOMPARE(readAppVersion(), version);
        // The variable belongs to the whole process and names a file that is deleted when this
        // test returns.
        qunsetenv("QV_CONFIG_XML");
    }

    // The count is duration divided by interval: 5000 / 500 is 10 and 1000 / 250 is 4. A blink
    // time of 0 is replaced by 250, and a duration of 0 means ten flashes.
    void flashPacing_data() {
        QTest::addColumn<int>("blink");
        QTest::addColumn<uint>("duration");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("count");
        QTest::newRow("duration 0 is ten") << 500 << 0u << 500 << 10;
        QTest::newRow("5000 at 500") << 500 << 5000u << 500 << 10;
        QTest::newRow("no blink uses 250") << 0 << 1000u << 250 << 4;
    }
    void flashPacing() {
        QFETCH(int, blink);
        QFETCH(uint, duration);
        QFETCH(int, interval);
        QFETCH(int, count);
        FakeWindowAttention fake;
        fake.blink = blink;
        setWindowAttention(&fake);
        // The widget is never shown, so it cannot be the active window and the flash is not held
        // back.
        QWidget w;
        flashWindowIfInactive(&w, duration);
        stopWindowFlash(&w);
        // The fake is a local object, so it is taken out before it goes away. This stands before
        // the comparisons because a failed one leaves the function at once.
        setWindowAttention(nullptr);
        QCOMPARE(fake.flashes, (QList<QPair<int, int>>{qMakePair(interval, count)}));
        QCOMPARE(fake.stops, 1);
    }

    // An object without a parent is its own topmost parent, and null gives null. The root lives on
    // the stack and deletes the other two as its children.
    void topmostParentFollowsParents() {
        QObject root;
        auto* mid = new QObject(&root);
        auto* leaf = new QObject(mid);
        QCOMPARE(topmostParent(leaf), &root);
        QCOMPARE(topmostParent(&root), &root);
        QCOMPARE(topmostParent(nullptr), nullptr);
    }
};

// A QWidget needs a full QApplication, which this form of main creates.
QTEST_MAIN(tst_CommonHelpers)
#include "tst_CommonHelpers.moc"
