/*
 * Checks how Chinese text becomes pinyin, as full syllables and as initials. The free functions
 * share one table across the process, which concurrent first callers must all see complete.
 * PinyinTable objects load a file of their own, so broken, missing and handwritten tables can be
 * tried apart from the shared one. Characters without a reading pass through, at most lower-cased.
 */
#include "app/Pinyin.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

class tst_Pinyin : public QObject {
    Q_OBJECT
private slots:
    // Must stay the first test: Qt Test runs slots in declaration order, and after another
    // conversion the shared table would already be loaded, leaving no first use to race for.
    void concurrentFirstUseSeesTheWholeTable() {
        std::vector<std::thread> threads;
        // Sized before the threads start. Each thread writes its own element, and growing the
        // vector while they run would move the elements under them.
        QVector<QString> results(8);
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&results, i] { results[i] = toPinyin(QStringLiteral("王五")); });
        for (auto& t : threads)
            t.join();
        for (const QString& r : results)
            QCOMPARE(r, QStringLiteral("wangwu"));
    }
    void mixedTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("name") << "张三"
                              << "zhangsan"
                              << "zs";
        QTest::newRow("latin kept, lower-cased") << "Li Lei"
                                                 << "li lei"
                                                 << "li lei";
        QTest::newRow("digit") << "张3"
                               << "zhang3"
                               << "z3";
        QTest::newRow("common reading of 多") << "多"
                                              << "duo"
                                              << "d";
        QTest::newRow("common reading of 接") << "接待"
                                              << "jiedai"
                                              << "jd";
        // A Latin letter stands for itself in both results: 项目 gives "xiangmu", A gives "a", 组
        // gives "zu", so the initials are x, m, a, z, and the hyphen stays in place.
        QTest::newRow("mixed") << "项目A组-王五"
                               << "xiangmuazu-wangwu"
                               << "xmaz-ww";
        QTest::newRow("lv") << "绿"
                            << "lv"
                            << "l";
        QTest::newRow("punctuation") << "《会议》，2026"
                                     << "《huiyi》，2026"
                                     << "《hy》，2026";
        // Lower-casing a whole string may turn U+0130 into two characters, i and a combining dot.
        // Here it must stay one unit, while the Z beside it still becomes z.
        QTest::newRow("dotted capital I, one unit at a time") << "\u0130Z"
                                                              << "\u0130z"
                                                              << "\u0130z";
        QTest::newRow("outside the BMP passes through")
            << QString::fromUcs4(U"\U00020000") << QString::fromUcs4(U"\U00020000")
            << QString::fromUcs4(U"\U00020000");
    }
    void mixedTexts() {
        QFETCH(QString, text);
        QFETCH(QString, pinyin);
        QFETCH(QString, initials);
        QCOMPARE(toPinyin(text), pinyin);
        QCOMPARE(toPinyinInitials(text), initials);
    }

    void builtInTableIsComplete() {
        loadPinyinTable();
        PinyinTable t;
        QVERIFY(t.load(QStringLiteral(":/pinying/pinying.txt")));
        QVERIFY2(t.size() > 20000, qPrintable(QString::number(t.size())));
        // Texts without a character from the CJK radicals on are converted without the table.
        for (uint c = 0; c < 0x2E80; ++c)
            QCOMPARE(t.toPinyin(QString(QChar(c))), QString(QChar(c).toLower()));
    }

    void brokenTablesLeaveTextUnchanged_data() {
        QTest::addColumn<QByteArray>("content");
        // The first row lacks its closing brace; the second is valid JSON but an array where an
        // object is expected.
        QTest::newRow("not json") << QByteArray("{\"zhang\": \"张\"");
        QTest::newRow("array") << QByteArray("[\"张\"]");
    }
    void brokenTablesLeaveTextUnchanged() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.filePath("t.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing writes out the buffered bytes; load() opens the file by name and could otherwise
        // find it empty.
        f.close();
        PinyinTable t;
        QVERIFY(!t.load(f.fileName()));
        QCOMPARE(t.toPinyin(QStringLiteral("张A")), QStringLiteral("张a"));
    }

    void missingTableLeavesTextUnchanged() {
        PinyinTable t;
        QVERIFY(!t.load(QStringLiteral(":/no/such/table.txt")));
        QCOMPARE(t.toPinyin(QStringLiteral("张")), QStringLiteral("张"));
        QCOMPARE(t.toInitials(QStringLiteral("张")), QStringLiteral("张"));
    }

    void smallTableWithBomAndCrLf() {
        QTemporaryDir dir;
        QFile f(dir.filePath("t.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The escaped bytes are a UTF-8 byte order mark, then 长 under "chang" and 张长 under
        // "zhang". Were the later key to win, the text below would read "zhangzhang".
        f.write("\xEF\xBB\xBF{\r\n\"chang\":\"\xE9\x95\xBF\",\r\n\"zhang\":\"\xE5\xBC\xA0\xE9\x95\xBF\"\r\n}"
                "\r\n");
        f.close();
        PinyinTable t;
        QVERIFY(t.load(f.fileName()));
        // Listed twice: the first key keeps it, a later key never replaces the reading.
        QCOMPARE(t.toPinyin(QStringLiteral("长张")), QStringLiteral("changzhang"));
    }
};

QTEST_GUILESS_MAIN(tst_Pinyin)
#include "tst_Pinyin.moc"
