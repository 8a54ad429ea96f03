// Where the notice sounds look for a sound server, and that without one the client says so once
// and never starts Qt Multimedia's sound client (which would warn and retry for the session).
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/SoundServer.h"
#include "transfer/FileTransferPrompts.h"

namespace {
// A local socket at `path`: listening, or (stale) left behind by a server that went.
bool makeSocket(const QString& path, bool listening) {
    QDir().mkpath(QFileInfo(path).path());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
        return false;
    if (!listening)
        ::close(fd);
    return true;
}

QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; }
} // namespace

class tst_SoundServer : public QObject {
    Q_OBJECT
    // Not below the machine's temporary folder: a socket's path has room for 107 bytes, and the
    // sound client's list of servers is split at blanks, so neither may depend on its name.
    QTemporaryDir m_dir{QStringLiteral("/tmp/qvsound-XXXXXX")};

    QString at(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(makeSocket(at("run/pulse/native"), true));
        QVERIFY(makeSocket(at("other/native"), true));
        QVERIFY(makeSocket(at("stale/pulse/native"), false));
    }

    void answersWhereTheEnvironmentLooks_data() {
        QTest::addColumn<QStringList>("env"); // name=value, "@" standing for the test's folder
        QTest::addColumn<bool>("answers");
        QTest::newRow("runtime folder") << QStringList{"XDG_RUNTIME_DIR=@/run"} << true;
        QTest::newRow("socket of a server gone") << QStringList{"XDG_RUNTIME_DIR=@/stale"} << false;
        QTest::newRow("nothing set") << QStringList{} << false;
        QTest::newRow("own runtime path first")
            << QStringList{"PULSE_RUNTIME_PATH=@/other", "XDG_RUNTIME_DIR=@/stale"} << true;
        QTest::newRow("named server") << QStringList{"PULSE_SERVER=unix:@/other/native"} << true;
        QTest::newRow("named server gone, runtime ignored")
            << QStringList{"PULSE_SERVER=unix:@/stale/pulse/native", "XDG_RUNTIME_DIR=@/run"} << false;
        QTest::newRow("second of two named")
            << QStringList{"PULSE_SERVER=@/none {abc}unix:@/run/pulse/native"} << true;
        QTest::newRow("network server") << QStringList{"PULSE_SERVER=tcp:sound.example:4713"} << true;
    }
    void answersWhereTheEnvironmentLooks() {
        QFETCH(QStringList, env);
        QFETCH(bool, answers);
        QProcessEnvironment e;
        for (QString pair : env) {
            pair.replace('@', m_dir.path());
            e.insert(pair.section('=', 0, 0), pair.section('=', 1));
        }
        QCOMPARE(SoundServer::answers(e, at("no-system-socket")), answers);
    }

    void withoutAServerItIsSaidOnceAndNeverTried() {
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + at("stale/pulse/native")));
        g_messages.clear();
        const QtMessageHandler before = qInstallMessageHandler(collect);
        FileTransferPrompts::current().playSound(QStringLiteral(":/sound/absent.wav"));
        FileTransferPrompts::current().playSound(QStringLiteral(":/sound/absent.wav"));
        QTest::qWait(100);
        qInstallMessageHandler(before);
        // Qt Multimedia's sound client says "PulseAudioService: pa_context_connect() failed".
        QVERIFY2(g_messages.filter("Pulse").isEmpty(), qPrintable(g_messages.join('\n')));
        QCOMPARE(g_messages.filter("no sound server").size(), 1);
        QCOMPARE(g_messages.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SoundServer)
#include "tst_SoundServer.moc"
