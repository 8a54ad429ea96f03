/*
 * Checks file encryption at three levels: whole files through the jobs of EncryptFileManager,
 * single buffers through FileCrypto, and a file read piece by piece in encrypted form. The file
 * jobs report their result by signal, so runToEnd() starts one and waits for it. Files are handled
 * in blocks of 102400 bytes with padding only at the very end, and the sizes used lie around that
 * border. The key passed to a job is text, from which the real key is derived together with a
 * configurable suffix.
 */
#include "app/FileEncrypt.h"
#include "app/InstallSettings.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The fixed seed gives the same bytes in each run, so a failure can be repeated.
QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

// Returns nothing because QVERIFY and QCOMPARE leave the function with a plain return when they
// fail.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), qint64(data.size()));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which matters for the
    // round trip of size 0.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// False covers three cases: the job was not started, it did not finish within 10 seconds, or it
// finished and reported failure in the signal's first argument. The spy is connected before the
// start so that the signal cannot slip by.
bool runToEnd(EncryptFileManager& m, bool encrypt, const QString& from, const QString& to,
              const QString& key) {
    QSignalSpy done(&m, encrypt ? &EncryptFileManager::encryptFileFinished
                                : &EncryptFileManager::decryptFileFinished);
    const bool started = encrypt ? m.encryptFile(from, to, key) : m.decryptFile(from, to, key);
    if (!started || !done.wait(10000))
        return false;
    return done.at(0).at(0).toBool();
}
} // namespace

class tst_FileEncrypt : public QObject {
    Q_OBJECT
private slots:
    // Padding always adds 1 to 16 bytes, so 20 grows to 32 and 16 also grows to 32. An empty file
    // is the exception and stays empty.
    void roundTripGivesBackExactBytes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("encryptedSize");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 16;
        QTest::newRow("20") << 20 << 32;
        QTest::newRow("16") << 16 << 32;
        // The border of a file block: 102384 bytes plus 16 of padding fill one block exactly,
        // while 102400 bytes fill it alone and the padding spills over to 102416.
        QTest::newRow("102384") << 102384 << 102400;
        QTest::newRow("102400") << 102400 << 102416;
        QTest::newRow("102401") << 102401 << 102416;
        // 250000 is itself a multiple of 16, so the formula adds a full 16 bytes and expects
        // 250016.
        QTest::newRow("three blocks") << 250000 << 250000 + 16 - 250000 % 16;
    }
    void roundTripGivesBackExactBytes() {
        QFETCH(int, size);
        QFETCH(int, encryptedSize);
        QTemporaryDir dir;
        const QByteArray plain = randomBytes(size, quint32(size) + 7);
        writeFile(dir.filePath("plain"), plain);
        EncryptFileManager m;
        // The key text is not ASCII, so both directions must turn it into the same bytes.
        QVERIFY(runToEnd(m, true, dir.filePath("plain"), dir.filePath("enc"), QStringLiteral("用户密钥")));
        const QByteArray enc = readFile(dir.filePath("enc"));
        QCOMPARE(enc.size(), encryptedSize);
        // Shorter contents are skipped: a single byte could turn up in the encrypted data by
        // chance, and an empty array is found in any other.
        if (size >= 16)
            QVERIFY(!enc.contains(plain.left(16)));
        QVERIFY(runToEnd(m, false, dir.filePath("enc"), dir.filePath("back"), QStringLiteral("用户密钥")));
        QCOMPARE(readFile(dir.filePath("back")), plain);
    }

    void sameKeyGivesSameBytesAndOtherKeyFails() {
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"), randomBytes(5000, 1));
        EncryptFileManager m;
        QVERIFY(runToEnd(m, true, dir.filePath("plain"), dir.filePath("a"), QStringLiteral("k")));
        QVERIFY(runToEnd(m, true, dir.filePath("plain"), dir.filePath("b"), QStringLiteral("k")));
        // Encryption is repeatable, with nothing random in the output. chunksMatchTheFileFormat
        // relies on this when it compares pieces with a separately written file.
        QCOMPARE(readFile(dir.filePath("a")), readFile(dir.filePath("b")));
        // A wrong key shows as bad padding instead of silently giving garbage.
        QVERIFY(!runToEnd(m, false, dir.filePath("a"), dir.filePath("c"), QStringLiteral("other")));
    }

    void keyComesFromTextAndSuffixSetting() {
        QCOMPARE(FileCrypto::keySuffix().size(), 12);
        // The key is the MD5 of text plus suffix, written as hex. That makes 32 characters, one of
        // the key lengths that encryptBuffer() accepts.
        QCOMPARE(FileCrypto::deriveKey(QStringLiteral("abc")),
                 QCryptographicHash::hash((QStringLiteral("abc") + FileCrypto::keySuffix()).toUtf8(),
                                          QCryptographicHash::Md5)
                     .toHex());
        QTemporaryDir dir;
        QFile ini(dir.filePath("install.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[crypto]\nfileKeySuffix=ABCDEFGHIJKL\n");
        // Closing writes the buffered text out, which has to happen before the settings are read
        // from the file.
        ini.close();
        InstallSettings::setFilePath(ini.fileName());
        QCOMPARE(FileCrypto::keySuffix(), QStringLiteral("ABCDEFGHIJKL"));
        // The settings path is global, and the later tests must not depend on a folder that is
        // about to be deleted.
        InstallSettings::setFilePath(QString());
    }

    void badKeyLengthGivesEmptyBuffer_data() {
        QTest::addColumn<int>("keyLength");
        QTest::addColumn<bool>("works");
        // Only 16, 24 and 32 bytes work. A key of 15 or 33 is neither filled up nor cut, and the
        // result is an empty buffer.
        QTest::newRow("15") << 15 << false;
        QTest::newRow("16") << 16 << true;
        QTest::newRow("24") << 24 << true;
        QTest::newRow("32") << 32 << true;
        QTest::newRow("33") << 33 << false;
    }
    void badKeyLengthGivesEmptyBuffer() {
        QFETCH(int, keyLength);
        QFETCH(bool, works);
        const QByteArray key(keyLength, 'k');
        // Twenty bytes are no multiple of 16, so they come back unchanged only if the padding is
        // added and taken off again.
        const QByteArray data("twenty bytes of it!!");
        const QByteArray enc = FileCrypto::encryptBuffer(data, key, true);
        QCOMPARE(!enc.isEmpty(), works);
        if (works)
            QCOMPARE(FileCrypto::decryptBuffer(enc, key, true), data);
    }

    void emptyPathsStartNothing() {
        EncryptFileManager m;
        QSignalSpy done(&m, &EncryptFileManager::encryptFileFinished);
        QVERIFY(!m.encryptFile(QString(), QStringLiteral("/tmp/x"), QStringLiteral("k")));
        QVERIFY(!m.decryptFile(QStringLiteral("/tmp/x"), QString(), QStringLiteral("k")));
        // Runs the event loop for a moment, so that a signal still on its way would be counted.
        QTest::qWait(20);
        QCOMPARE(done.count(), 0);
    }

    void unreadableSourceFailsAndLeavesDestination() {
        QTemporaryDir dir;
        writeFile(dir.filePath("dest"), "keep me");
        EncryptFileManager m;
        // The source cannot be opened, so the job must fail before it touches the destination,
        // whose old content has to survive.
        QVERIFY(!runToEnd(m, true, dir.filePath("missing"), dir.filePath("dest"), QStringLiteral("k")));
        QCOMPARE(readFile(dir.filePath("dest")), QByteArray("keep me"));
    }

    void chunksMatchTheFileFormat() {
        QTemporaryDir dir;
        const QByteArray plain = randomBytes(102400 + 300, 9);
        writeFile(dir.filePath("plain"), plain);
        EncryptFileManager m;
        QVERIFY(runToEnd(m, true, dir.filePath("plain"), dir.filePath("enc"), QStringLiteral("k")));
        QVERIFY(m.openFile(dir.filePath("plain")));
        QByteArray chunk, all;
        // Takes an offset into the plain file and returns the offset for the next call, so the
        // caller loops by passing the result back in.
        qint64 next = m.readEncryptedChunk(chunk, 0, QStringLiteral("k"));
        QCOMPARE(next, qint64(102400));
        QCOMPARE(chunk.size(), 102400);
        all += chunk;
        next = m.readEncryptedChunk(chunk, next, QStringLiteral("k"));
        // The second piece holds the remaining 300 bytes plus 4 of padding, 304 in all, but the
        // offset counts plain bytes and ends at 102700.
        QCOMPARE(next, qint64(plain.size()));
        QCOMPARE(chunk.size(), 304);
        all += chunk;
        // At the end of the file the result is -1, the same as after closeFile() further down, so
        // the caller cannot tell the two apart by it.
        QCOMPARE(m.readEncryptedChunk(chunk, next, QStringLiteral("k")), qint64(-1));
        QCOMPARE(all, readFile(dir.filePath("enc")));
        m.closeFile();
        QCOMPARE(m.readEncryptedChunk(chunk, 0, QStringLiteral("k")), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(tst_FileEncrypt)
#include "tst_FileEncrypt.moc"
