// The versioned installer on archives made by the test: hostile entries are refused with
// nothing written outside the install root and "current" unchanged; a good package becomes
// versions/<build>, "current" moves to it, "previous" keeps the former, and roll-back returns.
#include <QtTest>

#include <QDirIterator>

#include <unistd.h>

#include "tests/support/archive/TestTarWriter.h"
#include "tests/updater/UpdTestKit.h"
#include "updater/PackageInstaller.h"
#include "updater/UpdateManifest.h"
#include "updater/VersionedTarInstaller.h"

using namespace upd;

namespace {

using Build = std::function<void(TestTarWriter&)>;

// Every path below `root`, links included, relative and sorted.
QStringList tree(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Build)

class tst_UpdInstall : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_outer;
    QString m_root;

    QString package(const Build& build, qint64* bytes = nullptr) {
        TestTarWriter tar;
        build(tar);
        if (bytes)
            *bytes = tar.contentBytes();
        const QString path = m_dir.filePath(QStringLiteral("pkg.tar.gz"));
        return tar.saveTo(path) ? path : QString();
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_outer = m_dir.filePath(QStringLiteral("outer"));
        QDir(m_outer).removeRecursively();
        m_root = m_outer + QStringLiteral("/root");
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/versions/100/bin")));
        QVERIFY(updkit::writeFile(m_root + QStringLiteral("/versions/100/bin/Config.xml"), "100"));
        QVERIFY(::symlink("versions/100",
                          QFile::encodeName(m_root + QStringLiteral("/current")).constData()) == 0);
    }

    void hostileArchivesAreRefused_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("../evil") << Build([](TestTarWriter& t) { t.addFile("../evil", "x"); }) << qint64(100);
        QTest::newRow("/abs") << Build([](TestTarWriter& t) { t.addFile("/abs", "x"); }) << qint64(100);
        QTest::newRow("a/../../b") << Build([](TestTarWriter& t) { t.addFile("a/../../b", "x"); })
                                   << qint64(100);
        QTest::newRow("backslash") << Build([](TestTarWriter& t) { t.addFile("a\\..\\..\\b", "x"); })
                                   << qint64(100);
        QTest::newRow("symlink") << Build([](TestTarWriter& t) {
            t.addSymlink("link", "../../..");
            t.addFile("link/evil", "x");
        }) << qint64(100);
        QTest::newRow("hardlink") << Build([](TestTarWriter& t) {
            t.addFile("a", "x");
            t.addHardlink("b", "../../outside");
        }) << qint64(100);
        QTest::newRow("device") << Build([](TestTarWriter& t) { t.addCharDevice("dev"); }) << qint64(100);
        QTest::newRow("more than unpacked_size") << Build([](TestTarWriter& t) {
            t.addFile("a", QByteArray(60, 'a'));
            t.addFile("b", QByteArray(60, 'b'));
        }) << qint64(100);
        QTest::newRow("same file twice") << Build([](TestTarWriter& t) {
            t.addFile("a", "1");
            t.addFile("a", "2");
        }) << qint64(100);
    }

    void hostileArchivesAreRefused() {
        QFETCH(Build, build);
        QFETCH(qint64, limit);
        const QString pkg = package(build);
        QVERIFY(!pkg.isEmpty());
        const QStringList before = tree(m_outer);
        QString why;
        QVERIFY(!VersionedTarInstaller(m_root).install(pkg, 101, limit, &why));
        QVERIFY(!why.isEmpty());
        // Only the (empty) versions folder's state may differ: no partial folder, no 101.
        QCOMPARE(tree(m_outer), before);
        QCOMPARE(VersionedTarInstaller(m_root).linkTarget(QStringLiteral("current")),
                 QStringLiteral("versions/100"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("evil"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("outside"))));
    }

    void goodPackageSwitchesAndRollsBack() {
        qint64 bytes = 0;
        const QString pkg = package(
            [](TestTarWriter& t) {
                t.addFolder("bin");
                t.addFile("bin/Config.xml", "101");
                t.addFile("bin/QuorVane", "#!/bin/sh\n", 0775);
                t.addFile("./README.txt", "notes", 0600);
            },
            &bytes);
        VersionedTarInstaller installer(m_root);
        QString why;
        QVERIFY2(installer.install(pkg, 101, bytes, &why), qPrintable(why));
        QCOMPARE(installer.linkTarget(QStringLiteral("current")), QStringLiteral("versions/101"));
        QCOMPARE(installer.linkTarget(QStringLiteral("previous")), QStringLiteral("versions/100"));
        QCOMPARE(updkit::readFile(m_root + QStringLiteral("/current/bin/Config.xml")), QByteArray("101"));
        QCOMPARE(QFileInfo(m_root + QStringLiteral("/versions/101/bin/QuorVane")).permissions() & 0x7777,
                 QFileDevice::Permissions(0x7755));
        QCOMPARE(QFileInfo(m_root + QStringLiteral("/versions/101/README.txt")).permissions() & 0x7777,
                 QFileDevice::Permissions(0x6644));
        QCOMPARE(tree(m_root + QStringLiteral("/versions")),
                 QStringList({"100", "100/bin", "100/bin/Config.xml", "101", "101/README.txt", "101/bin",
                              "101/bin/Config.xml", "101/bin/QuorVane"}));

        QVERIFY2(installer.rollback(&why), qPrintable(why));
        QCOMPARE(installer.linkTarget(QStringLiteral("current")), QStringLiteral("versions/100"));
        QCOMPARE(installer.linkTarget(QStringLiteral("previous")), QStringLiteral("versions/101"));
        QCOMPARE(updkit::readFile(m_root + QStringLiteral("/current/bin/Config.xml")), QByteArray("100"));

        // A build already there is only switched to; the package is not even read.
        QVERIFY(updkit::writeFile(pkg, "not an archive"));
        QVERIFY2(installer.install(pkg, 101, bytes, &why), qPrintable(why));
        QCOMPARE(installer.linkTarget(QStringLiteral("current")), QStringLiteral("versions/101"));
        QCOMPARE(installer.linkTarget(QStringLiteral("previous")), QStringLiteral("versions/100"));
    }

    void rollbackFromTheCommandLine() {
        const QString pkg = package([](TestTarWriter& t) { t.addFile("bin/Config.xml", "101"); });
        QString why;
        QVERIFY2(VersionedTarInstaller(m_root).install(pkg, 101, 100, &why), qPrintable(why));
        const QString ini = m_dir.filePath(QStringLiteral("rollback.ini"));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("update/installRoot"), m_root);
        }
        QProcess updater;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_INSTALL_SETTINGS"), ini);
        updater.setProcessEnvironment(env);
        updater.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane-upd"), {QStringLiteral("--rollback")});
        QVERIFY(updater.waitForFinished(10000));
        QCOMPARE(updater.exitCode(), 0);
        QCOMPARE(VersionedTarInstaller(m_root).linkTarget(QStringLiteral("current")),
                 QStringLiteral("versions/100"));
        // Nothing to go back to without the setting: it says so and fails.
        env.insert(QStringLiteral("QV_INSTALL_SETTINGS"), m_dir.filePath(QStringLiteral("none.ini")));
        updater.setProcessEnvironment(env);
        updater.start(QStringLiteral(QV_BUILD_DIR "/bin/QuorVane-upd"), {QStringLiteral("--rollback")});
        QVERIFY(updater.waitForFinished(10000));
        QCOMPARE(updater.exitCode(), 1);
        QVERIFY(updater.readAllStandardError().contains("update/installRoot"));
    }

    void rollbackWithoutPreviousChangesNothing() {
        VersionedTarInstaller installer(m_root);
        QString why;
        QVERIFY(!installer.rollback(&why));
        QVERIFY(why.contains(QStringLiteral("previous")));
        QCOMPARE(installer.linkTarget(QStringLiteral("current")), QStringLiteral("versions/100"));
    }

    void programInstallerGetsThePackageAsItsOneArgument_data() {
        QTest::addColumn<QString>("installer");
        QTest::addColumn<int>("outcome");
        QTest::newRow("absolute program") << "script" << int(PackageInstaller::Started);
        QTest::newRow("relative name") << "setup.sh" << int(PackageInstaller::Failed);
        QTest::newRow("missing program") << "/nonexistent/setup" << int(PackageInstaller::Failed);
    }

    void programInstallerGetsThePackageAsItsOneArgument() {
        QFETCH(QString, installer);
        QFETCH(int, outcome);
        const QString out = m_dir.filePath(QStringLiteral("args.txt"));
        QFile::remove(out);
        if (installer == QLatin1String("script")) {
            installer = m_dir.filePath(QStringLiteral("install.sh"));
            QVERIFY(updkit::writeFile(installer,
                                      "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + out.toUtf8() + "\"\n"));
            QVERIFY(QFile::setPermissions(installer, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner));
        }
        const QString ini = m_dir.filePath(QStringLiteral("installer.ini"));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("update/installer"), installer);
        }
        UpdSettings::setFilePath(ini);
        // A name a shell would expand or split: it must arrive as one argument, unchanged.
        const QString package = m_dir.filePath(QStringLiteral("pkg $(x) ;a.tar.gz"));
        QVERIFY(updkit::writeFile(package, "p"));
        UpdateManifest m;
        m.build = 101;
        QString message;
        QCOMPARE(int(PackageInstaller::install(package, m, &message)), outcome);
        if (outcome == PackageInstaller::Started)
            QTRY_COMPARE_WITH_TIMEOUT(updkit::readFile(out), "1|" + package.toUtf8() + "|", 5000);
        else
            QVERIFY(!message.isEmpty());
        UpdSettings::setFilePath(QString());
    }

    void damagedPackageLeavesNoPartialFolder() {
        QByteArray data;
        {
            TestTarWriter t;
            t.addFile("a", QByteArray(5000, 'a'));
            data = t.finish();
        }
        const QString pkg = m_dir.filePath(QStringLiteral("cut.tar.gz"));
        QVERIFY(updkit::writeFile(pkg, data.left(data.size() / 2)));
        QString why;
        QVERIFY(!VersionedTarInstaller(m_root).install(pkg, 101, 1 << 20, &why));
        QCOMPARE(tree(m_root + QStringLiteral("/versions")),
                 QStringList({"100", "100/bin", "100/bin/Config.xml"}));
        QCOMPARE(VersionedTarInstaller(m_root).linkTarget(QStringLiteral("current")),
                 QStringLiteral("versions/100"));
    }
};

QTEST_GUILESS_MAIN(tst_UpdInstall)
#include "tst_UpdInstall.moc"
