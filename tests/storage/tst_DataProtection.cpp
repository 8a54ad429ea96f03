/*
 * Checks the sealing of byte strings under a key kept in a file: LinuxDataProtection makes or
 * loads a 32-byte key at a given path, protect() turns a value into a blob and unprotect() must
 * give the value back or fail without touching its output. Nearly all paths lie under one
 * temporary directory, with separate subdirectories per test so that a key left by one is not
 * found by the next. Where a test builds a second object on the same path, it stands for a later
 * start of the program. The last test leaves that directory and works with the user's default
 * path.
 */
#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_DataProtection : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void keyFileOnlyForTheUser();
    void secondInstanceSharesTheKey();
    void changedBlobFails_data();
    void changedBlobFails();
    void otherKeyFails();
    void keyFileFaultsAreMended_data();
    void keyFileFaultsAreMended();
    void linkedKeyFileIsRefused();
    void defaultKeyUnderUserConfig();

private:
    QString keyPath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Lives as long as the test object. The rows of roundTrip() therefore share one key file,
    // while keyFileFaultsAreMended() names its directory after the row to begin with a fresh one.
    QTemporaryDir m_dir;
};

void tst_DataProtection::roundTrip_data() {
    QTest::addColumn<QByteArray>("secret");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << QByteArray("p@ss'word");
    QTest::newRow("chinese") << QString("密码😀").toUtf8();
    QTest::newRow("long") << QByteArray(5000, 'x');
}

void tst_DataProtection::roundTrip() {
    QFETCH(QByteArray, secret);
    LinuxDataProtection p(keyPath("rt/protect.key"));
    QByteArray blob;
    QString error;
    QVERIFY2(p.protect(secret, blob, &error), qPrintable(error));
    QVERIFY(p.recognises(blob));
    // An empty array is contained in every array, and a few bytes could turn up in the blob by
    // chance, so short secrets are not searched for.
    if (secret.size() > 3)
        QVERIFY(!blob.contains(secret));
    // Old content in the output shows that unprotect() replaces it, which matters most for the
    // empty secret.
    QByteArray back("stale");
    QVERIFY2(p.unprotect(blob, back, &error), qPrintable(error));
    QCOMPARE(back, secret);
    QByteArray again;
    QVERIFY(p.protect(secret, again));
    // Sealing the same secret twice must give different blobs, so equal secrets cannot be told
    // from their sealed form.
    QVERIFY(again != blob);
}

void tst_DataProtection::keyFileOnlyForTheUser() {
    const QString path = keyPath("mode/sub/protect.key");
    LinuxDataProtection p(path);
    QByteArray blob;
    // Nothing has made mode/sub yet: this call has to create the directories as well as the key.
    QVERIFY(p.protect("x", blob));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(int(st.st_size), 32);
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    // No temporary file is left beside the key.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"protect.key"});
}

void tst_DataProtection::secondInstanceSharesTheKey() {
    const QString path = keyPath("shared/protect.key");
    QByteArray blob;
    {
        // This object is gone before the second one is built, so the key can reach it through the
        // file alone.
        LinuxDataProtection first(path);
        QVERIFY(first.protect("kept across runs", blob));
    }
    LinuxDataProtection second(path);
    QByteArray back;
    QVERIFY(second.unprotect(blob, back));
    QCOMPARE(back, QByteArray("kept across runs"));
}

void tst_DataProtection::changedBlobFails_data() {
    QTest::addColumn<int>("position"); // negative: from the end
    QTest::newRow("header") << 0;
    QTest::newRow("nonce") << 6;
    QTest::newRow("ciphertext") << 17;
    QTest::newRow("tag") << -1;
}

void tst_DataProtection::changedBlobFails() {
    QFETCH(int, position);
    LinuxDataProtection p(keyPath("tamper/protect.key"));
    QByteArray blob;
    QVERIFY(p.protect("a secret of some length", blob));
    // A position of -1 becomes size - 1, the last byte.
    const int at = position < 0 ? blob.size() + position : position;
    // XOR with 0x20 flips exactly one bit, so the byte changes whatever its value was.
    blob[at] = char(blob.at(at) ^ 0x20);
    QByteArray back("untouched");
    QString error;
    QVERIFY(!p.unprotect(blob, back, &error));
    QVERIFY(!error.isEmpty());
    // A failed call leaves the caller's output as it was.
    QCOMPARE(back, QByteArray("untouched"));

    QVERIFY(!p.unprotect(blob.left(10), back, &error));
    QVERIFY(!p.unprotect("typed password", back, &error));
    QCOMPARE(error, QString("not a protected value"));
}

void tst_DataProtection::otherKeyFails() {
    LinuxDataProtection mine(keyPath("mine/protect.key"));
    LinuxDataProtection theirs(keyPath("theirs/protect.key"));
    QByteArray blob;
    QVERIFY(theirs.protect("their secret", blob));
    QByteArray back;
    QString error;
    QVERIFY(!mine.unprotect(blob, back, &error));
    // The blob is intact here and the key alone differs, so the message has to name that cause.
    QVERIFY2(error.contains("another key"), qPrintable(error));
}

void tst_DataProtection::keyFileFaultsAreMended_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    // True exactly for the rows whose size is not 32; the mode alone never costs the key.
    QTest::addColumn<bool>("replaced");
    // A key readable by others is narrowed and kept: what it sealed still opens.
    QTest::newRow("group may read") << 0640 << 32 << false;
    QTest::newRow("others may read and write") << 0606 << 32 << false;
    QTest::newRow("group may write") << 0620 << 32 << false;
    // A key of the wrong size can never open anything: a new one is made, the old kept aside.
    QTest::newRow("cut short") << 0600 << 5 << true;
    QTest::newRow("one byte too long") << 0600 << 33 << true;
    QTest::newRow("empty") << 0600 << 0 << true;
    QTest::newRow("cut short and open to all") << 0666 << 16 << true;
}

void tst_DataProtection::keyFileFaultsAreMended() {
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(bool, replaced);
    const QString path = keyPath(QTest::currentDataTag()) + QStringLiteral("/protect.key");
    QByteArray sealed;
    {
        LinuxDataProtection first(path);
        QVERIFY(first.protect("remembered", sealed));
    }
    // leftJustified() with truncation cuts or pads: size 5 keeps the first five key bytes, size 33
    // keeps all 32 and adds an 'x'.
    if (size != 32) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes = bytes.leftJustified(size, 'x', true);
        // Writing fewer bytes over the old ones would leave their tail, and readAll() has moved
        // the position to the end, so the file is emptied and rewound first.
        QVERIFY(f.resize(0));
        f.seek(0);
        f.write(bytes);
    }
    // chmod() is not subject to the umask, so the file gets exactly the row's mode.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    LinuxDataProtection p(path);
    QByteArray blob;
    QString error;
    QVERIFY2(p.protect("new secret", blob, &error), qPrintable(error));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0600);
    QCOMPARE(qint64(st.st_size), qint64(32));
    QByteArray back;
    // The blob sealed before the damage opens exactly when the old key was kept.
    QCOMPARE(p.unprotect(sealed, back), !replaced);
    QCOMPARE(p.takeKeyReplaced(), replaced);
    // The first call hands the notice over and clears it, so a replacement is reported once.
    QVERIFY(!p.takeKeyReplaced());

    // The size of the file set aside equals the row's size, which shows that it holds the damaged
    // key and not the new one.
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({QStringLiteral("protect.key.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), replaced ? 1 : 0);
    if (replaced)
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first()).size(),
                 qint64(size));

    // The next start uses the mended key as it is, with no further replacement.
    LinuxDataProtection again(path);
    QVERIFY(again.unprotect(blob, back));
    QCOMPARE(back, QByteArray("new secret"));
    QVERIFY(!again.takeKeyReplaced());
}

void tst_DataProtection::linkedKeyFileIsRefused() {
    const QString path = keyPath("symlink/protect.key");
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), path));
    LinuxDataProtection p(path);
    QByteArray blob;
    QString error;
    QVERIFY(!p.protect("x", blob, &error));
    QVERIFY(blob.isEmpty());
    // Not ours to replace: the link stays as it was.
    QVERIFY(QFileInfo(path).isSymLink());
}

void tst_DataProtection::defaultKeyUnderUserConfig() {
    const QString path = LinuxDataProtection::defaultKeyFilePath();
    QVERIFY(path.startsWith(QDir::homePath()));
    QVERIFY(path.endsWith("/QuorVane/protect.key"));
    QByteArray blob;
    // No path is passed here, so the shared object has to choose one itself. The file may already
    // exist from an earlier run, and the next check asks no more than that it is there.
    QVERIFY(DataProtection::instance()->protect("x", blob));
    QVERIFY(QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_DataProtection)
#include "tst_DataProtection.moc"
