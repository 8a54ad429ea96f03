// The build-time tool that makes the pinyin table from Unihan readings.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The default exit code of -1 stays when a run crashes, times out or never starts, so such a run
// meets neither the exitCode == 0 nor the exitCode > 0 checks below.
struct RunResult {
    int exitCode = -1;
    QByteArray output; // the written table; empty when no file was written
};

// Runs the tool to its end and reads back whatever lies at the output path, whatever the exit
// code. A file left there by an earlier run is read too, so a caller that tests for "nothing
// written" must remove it first.
RunResult runTool(const QString& input, const QString& output) {
    QProcess p;
    p.start(QStringLiteral(QV_PINYINGEN), {input, output});
    RunResult r;
    // waitForFinished also returns false when the program could not be started; the limit is 20
    // seconds.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    QFile f(output);
    if (f.open(QIODevice::ReadOnly))
        r.output = f.readAll();
    return r;
}

QString sample() { return QFINDTESTDATA("data/unihan_sample.txt"); }

} // namespace

class tst_PinyinTableGen : public QObject {
    Q_OBJECT

private slots:
    void listsEachCharacterUnderItsFirstReading_data();
    void listsEachCharacterUnderItsFirstReading();
    void writesBomCrLfAndEveryKnownKey();
    void readsCompressedInputLikePlainInput();
    void badInputFailsWithoutWritingATable_data();
    void badInputFailsWithoutWritingATable();

private:
    // Shared by all tests and rows, and deleted with its contents when the test object goes.
    QTemporaryDir m_dir;
};

void tst_PinyinTableGen::listsEachCharacterUnderItsFirstReading_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("single reading") << QStringLiteral("一") << QStringList{QStringLiteral("yi")};
    QTest::newRow("first of two readings") << QStringLiteral("多") << QStringList{QStringLiteral("duo")};
    QTest::newRow("other fields ignored") << QStringLiteral("中") << QStringList{QStringLiteral("zhong")};
    QTest::newRow("u umlaut as v") << QStringLiteral("绿") << QStringList{QStringLiteral("lv")};
    QTest::newRow("lue with u") << QStringLiteral("略") << QStringList{QStringLiteral("lue")};
    QTest::newRow("nue with u") << QStringLiteral("虐") << QStringList{QStringLiteral("nue")};
    QTest::newRow("reading outside the key list")
        << QStringLiteral("娘") << QStringList{QStringLiteral("niang")};
    QTest::newRow("no kMandarin line") << QStringLiteral("丁") << QStringList{};
}

void tst_PinyinTableGen::listsEachCharacterUnderItsFirstReading() {
    QFETCH(QString, character);
    QFETCH(QStringList, keys);
    const RunResult r = runTool(sample(), m_dir.filePath(QStringLiteral("table.txt")));
    QCOMPARE(r.exitCode, 0);
    // mid(3) drops the three bytes of the byte order mark, so parsing starts at the opening brace.
    const QJsonObject table = QJsonDocument::fromJson(r.output.mid(3)).object();
    // Collects every key that lists the character. Comparing the whole list catches a second key
    // as well as a missing one, and an empty list proves that the character is absent.
    QStringList found;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.value().toString().contains(character))
            found << it.key();
    }
    QCOMPARE(found, keys);

    // A character beyond the Basic Multilingual Plane cannot be one table entry.
    for (auto it = table.begin(); it != table.end(); ++it) {
        for (const QChar c : it.value().toString())
            QVERIFY(!c.isSurrogate());
    }
}

void tst_PinyinTableGen::writesBomCrLfAndEveryKnownKey() {
    const RunResult r = runTool(sample(), m_dir.filePath(QStringLiteral("table.txt")));
    QCOMPARE(r.exitCode, 0);
    // "a" has no character in the sample, yet its key must be written with an empty text.
    QVERIFY(r.output.startsWith("\xEF\xBB\xBF{\r\n\"a\":\"\",\r\n"));
    QVERIFY(r.output.contains(QStringLiteral("\r\n\"zhong\":\"中\",\r\n").toUtf8()));
    QVERIFY(r.output.endsWith("\r\n\"zuo\":\"\"\r\n}\r\n"));
    // Equal counts mean that no LF stands without its CR.
    QCOMPARE(r.output.count('\n'), r.output.count("\r\n"));
    const QJsonObject table = QJsonDocument::fromJson(r.output.mid(3)).object();
    // 403 syllables always present, plus the two this sample adds (niang, nue).
    QCOMPARE(table.size(), 405);
}

void tst_PinyinTableGen::readsCompressedInputLikePlainInput() {
    const QString packed = m_dir.filePath(QStringLiteral("sample.txt.bz2"));
    QProcess bz;
    // The output file must be set before start() to take effect.
    bz.setStandardOutputFile(packed);
    bz.start(QStringLiteral("bzip2"), {QStringLiteral("-c"), sample()});
    QVERIFY(bz.waitForFinished(10000));
    QCOMPARE(bz.exitCode(), 0);

    const RunResult plain = runTool(sample(), m_dir.filePath(QStringLiteral("plain.txt")));
    const RunResult fromBz2 = runTool(packed, m_dir.filePath(QStringLiteral("bz2.txt")));
    QCOMPARE(fromBz2.exitCode, 0);
    // Two runs that wrote nothing would compare equal, so the plain table must hold something
    // first.
    QVERIFY(!plain.output.isEmpty());
    QCOMPARE(fromBz2.output, plain.output);
}

void tst_PinyinTableGen::badInputFailsWithoutWritingATable_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/Unihan_Readings.txt");
    QTest::newRow("missing compressed file") << QStringLiteral("/nonexistent/Unihan_Readings.txt.bz2");
    QTest::newRow("no kMandarin lines") << QFINDTESTDATA("data/unihan_no_mandarin.txt");
}

void tst_PinyinTableGen::badInputFailsWithoutWritingATable() {
    // A build must stop here rather than compile in an empty or partial table.
    QFETCH(QString, input);
    // Only the row with no_mandarin in its path may name an existing file; otherwise the tool
    // would fail for another reason than the row states.
    QVERIFY(QFile::exists(input) == input.contains(QLatin1String("no_mandarin")));
    const QString out = m_dir.filePath(QStringLiteral("bad.txt"));
    // The rows share this path, so a table left by one would be blamed on the next.
    QFile::remove(out);
    const RunResult r = runTool(input, out);
    // Above zero means that the tool itself reported failure; the -1 of a crash or timeout does
    // not pass.
    QVERIFY(r.exitCode > 0);
    QVERIFY(!QFile::exists(out));
}

// Nothing here needs a window system, so a core application is enough.
QTEST_GUILESS_MAIN(tst_PinyinTableGen)
#include "tst_PinyinTableGen.moc"
