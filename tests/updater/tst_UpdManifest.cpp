// The signed package description: only a description that the installation's key vouches for,
// of this platform, of a newer build and naming a bare package file, is accepted.
#include <QtTest>

#include "tests/updater/UpdTestKit.h"
#include "updater/UpdateManifest.h"

using namespace upd;

class tst_UpdManifest : public QObject {
    Q_OBJECT
    TestPackageSigner m_signer;
    TestPackageSigner m_other;

private slots:
    void initTestCase() { QVERIFY(m_signer.valid() && m_other.valid()); }

    void checkRefusesWhatIsNotVouchedFor_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QString>("refusal"); // empty: accepted

        const QString key = QString::fromLatin1(m_signer.publicKey().toBase64());
        const QByteArray package("package bytes");
        auto json = [&](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        const QByteArray good = json(updkit::manifestJson(package));
        const QByteArray goodSig = m_signer.sign(good);
        auto signedRow = [&](const char* name, QJsonObject o, const QString& refusal) {
            const QByteArray bytes = json(o);
            QTest::newRow(name) << key << bytes << m_signer.sign(bytes) << refusal;
        };
        const QString badSignature = QStringLiteral("升级包的签名无效，已拒绝升级。");
        const QString noKey =
            QStringLiteral("本机没有配置有效的升级公钥（update/publicKey），不能验证升级包。");
        const QString badName = QStringLiteral("升级描述的文件名无效。");

        QTest::newRow("valid") << key << good << goodSig << QString();
        QByteArray flipped = good;
        flipped[flipped.indexOf("101")] = '2';
        QTest::newRow("one manifest byte changed") << key << flipped << goodSig << badSignature;
        QTest::newRow("another key's signature") << key << good << m_other.sign(good) << badSignature;
        QTest::newRow("cut signature") << key << good << goodSig.left(63) << badSignature;
        QTest::newRow("no signature") << key << good << QByteArray() << badSignature;
        QTest::newRow("missing key") << QString() << good << goodSig << noKey;
        QTest::newRow("malformed key") << QStringLiteral("not*base64") << good << goodSig << noKey;
        QTest::newRow("short key") << QString::fromLatin1(m_signer.publicKey().left(31).toBase64()) << good
                                   << goodSig << noKey;
        QJsonObject o = updkit::manifestJson(package);
        o[QStringLiteral("platform")] = QStringLiteral("Windows");
        signedRow("other platform", o, QStringLiteral("升级包不适用于本平台（Linux）。"));
        o = updkit::manifestJson(package, 100);
        signedRow("same build", o, QStringLiteral("升级包的版本（100）不高于本机版本（100）。"));
        o = updkit::manifestJson(package, 99);
        signedRow("older build", o, QStringLiteral("升级包的版本（99）不高于本机版本（100）。"));
        for (const char* name :
             {"../x.tar.gz", "/tmp/x.tar.gz", "a/b.tar.gz", "x.sh", ".tar.gz", "a\\b.tar.gz"}) {
            o = updkit::manifestJson(package);
            o[QStringLiteral("file")] = QString::fromLatin1(name);
            signedRow(name, o, badName);
        }
        o = updkit::manifestJson(package);
        o[QStringLiteral("sha256")] = QStringLiteral("ABC");
        signedRow("short digest", o, QStringLiteral("升级描述的摘要无效。"));
        o = updkit::manifestJson(package);
        o[QStringLiteral("size")] = -1;
        signedRow("negative size", o, QStringLiteral("升级描述的大小无效。"));
        o = updkit::manifestJson(package);
        o[QStringLiteral("build")] = QStringLiteral("101");
        signedRow("build as text", o, QStringLiteral("升级描述不完整。"));
        QTest::newRow("signed non-JSON")
            << key << QByteArray("[1,2") << m_signer.sign("[1,2") << QStringLiteral("升级描述无法读取。");
    }

    void checkRefusesWhatIsNotVouchedFor() {
        QFETCH(QString, key);
        QFETCH(QByteArray, manifest);
        QFETCH(QByteArray, signature);
        QFETCH(QString, refusal);
        UpdatePatchInfo patch;
        patch.manifest = QString::fromLatin1(manifest.toBase64());
        patch.signature = QString::fromLatin1(signature.toBase64());
        // Unsigned fields never count, however tempting.
        patch.md5 = QStringLiteral("00000000000000000000000000000000");
        patch.cmd = QStringLiteral("rm -rf /");
        patch.build = QStringLiteral("999");
        UpdateManifest m;
        QString why;
        const bool ok = UpdateManifest::check(patch, key, QStringLiteral("Linux"), 100, m, &why);
        QCOMPARE(why, refusal);
        QCOMPARE(ok, refusal.isEmpty());
        if (ok) {
            QCOMPARE(m.build, 101);
            QCOMPARE(m.file, QStringLiteral("QuorVane-1.0.1-linux.tar.gz"));
            QCOMPARE(m.size, qint64(13));
            QCOMPARE(m.unpackedSize, qint64(1 << 20));
        }
    }
};

QTEST_GUILESS_MAIN(tst_UpdManifest)
#include "tst_UpdManifest.moc"
