// By hand: build/tests/bench_updater [MiB]. A package of random files (200 MiB unless given)
// served by the HTTP test server on its own thread: the updater's verified download (written
// and hashed as it arrives) against a plain QNetworkAccessManager download into a file, and
// its installation against `tar xzf`, interleaved, medians of 9, with the longest gap of a
// 5 ms timer on the GUI thread during each download.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/support/archive/TestTarWriter.h"
#include "tests/support/http/HttpTestServer.h"
#include "updater/ActFileDownload.h"
#include "updater/VersionedTarInstaller.h"

using namespace upd;

namespace {

constexpr int kRounds = 9;

// Takes a copy, so sorting leaves the caller's round order alone. With 9 values the index is 9 / 2
// = 4, the fifth smallest. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The longest gap between ticks of a 5 ms timer while `work` runs its own event loop.
struct StallProbe {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    StallProbe() {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            // Ticks at 5, 10 and 41 ms give gaps of 5, 5 and 31, so worst ends at 31. Anything
            // that keeps the event loop from running shows up here as a longer gap.
            worst = std::max(worst, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

// Set by the callback and polled by the download loop in main(). It is set on failure too,
// otherwise a failed download would leave that loop waiting for good.
bool finishedFlag = false;
void onFinished(const ActFileDownloadRsp& rsp, void*) {
    finishedFlag = true;
    if (!rsp.isSucced)
        std::fprintf(stderr, "download failed: %s\n", qPrintable(rsp.msg));
}

} // namespace

// Builds and hashes the package once, starts the server, then runs four timed blocks a round:
// updater download, plain download, updater installation and tar. Preparation and clean-up stay
// outside the timers.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1 MiB.
    const int mib = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    QTemporaryDir dir;
    const QString pkg = dir.filePath(QStringLiteral("pkg.tar.gz"));
    qint64 content = 0;
    {
        TestTarWriter tar;
        QByteArray chunk(8 << 20, '\0');
        // One file for each 8 MiB and one for the remainder: 20 MiB gives 20 / 8 + 1 = 3 files of
        // 8, 8 and 4 MiB.
        for (int i = 0; i < mib / 8 + (mib % 8 ? 1 : 0); ++i) {
            // fillRange() counts 32-bit words, hence the division by 4. Random bytes hardly
            // compress, so the package stays about as large as its content and the download has
            // real work to do.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
            tar.addFile("data/part" + QByteArray::number(i) + ".bin",
                        chunk.left(std::min(8, mib - i * 8) << 20));
        }
        content = tar.contentBytes();
        if (!tar.saveTo(pkg))
            return 1;
    }
    QFile f(pkg);
    f.open(QIODevice::ReadOnly);
    QCryptographicHash sha(QCryptographicHash::Sha256);
    sha.addData(&f);
    const QString digest = QString::fromLatin1(sha.result().toHex());
    const qint64 size = f.size();
    f.close();

    QThread serverThread;
    serverThread.start();
    QObject context;
    context.moveToThread(&serverThread);
    HttpTestServer* server = nullptr;
    // The context object lives on the server thread, so the lambda runs there and the server is
    // created on the thread that will serve it. The blocking call holds the main thread until it
    // is done, which keeps the captured references valid and means server is set when baseUrl() is
    // read.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new HttpTestServer;
            server->start();
            HttpTestReply r;
            r.bodyFile = pkg;
            r.bodyFileLength = size;
            server->script(QStringLiteral("/pkg.tar.gz"), r);
        },
        Qt::BlockingQueuedConnection);
    const QString url = server->baseUrl() + QStringLiteral("/pkg.tar.gz");

    std::vector<double> ours, plain, ourStall, plainStall, install, tarx;
    for (int round = 0; round < kRounds; ++round) {
        const QString target = dir.filePath(QStringLiteral("out.tar.gz"));
        // Both downloads write to this same path, and each starts without a file there.
        QFile::remove(target);
        {
            StallProbe probe;
            ActFileDownloadReq req;
            req.url = url;
            req.savePath = target;
            req.overwrite = true;
            req.size = size;
            req.sha256 = digest;
            ActFileDownload act(req, nullptr, &onFinished, nullptr);
            // Cleared before download() starts, so the flag of the previous round cannot end the
            // wait early and a finish during the call is not lost.
            finishedFlag = false;
            QElapsedTimer t;
            t.start();
            QString error;
            act.download(&error);
            // Sleeps until events arrive instead of spinning. The probe's timer is served by this
            // same loop, so its gaps show how long the download code held the thread.
            while (!finishedFlag)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ours.push_back(t.elapsed());
            ourStall.push_back(probe.worst);
        }
        QFile::remove(target);
        {
            StallProbe probe;
            QNetworkAccessManager nam;
            QFile out(target);
            out.open(QIODevice::WriteOnly);
            QElapsedTimer t;
            t.start();
            QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url)));
            bool done = false;
            QObject::connect(reply, &QNetworkReply::readyRead, [&] { out.write(reply->readAll()); });
            QObject::connect(reply, &QNetworkReply::finished, [&] {
                // Picks up whatever is still unread when the reply ends, before done lets the loop
                // stop.
                out.write(reply->readAll());
                done = true;
            });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Closing flushes the file's buffer, so that writing falls within the measured time.
            out.close();
            plain.push_back(t.elapsed());
            plainStall.push_back(probe.worst);
            reply->deleteLater();
        }
        {
            const QString root = dir.filePath(QStringLiteral("root"));
            // Left-overs go before the clock starts, so each installation begins with an empty
            // root.
            QDir(root).removeRecursively();
            QDir().mkpath(root);
            QElapsedTimer t;
            t.start();
            QString why;
            if (!VersionedTarInstaller(root).install(pkg, 101, content, &why))
                std::fprintf(stderr, "install failed: %s\n", qPrintable(why));
            install.push_back(t.elapsed());
            QDir(root).removeRecursively();
        }
        {
            const QString into = dir.filePath(QStringLiteral("tar"));
            QDir(into).removeRecursively();
            QDir().mkpath(into);
            QElapsedTimer t;
            t.start();
            // Blocks until tar exits, so the figure includes starting the process.
            QProcess::execute(QStringLiteral("tar"),
                              {QStringLiteral("xzf"), pkg, QStringLiteral("-C"), into});
            tarx.push_back(t.elapsed());
            QDir(into).removeRecursively();
        }
        std::printf("round %d: download %.0f / plain %.0f ms, install %.0f / tar %.0f ms\n", round + 1,
                    ours.back(), plain.back(), install.back(), tarx.back());
        // Shows each round as it ends, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    std::printf("package %lld bytes (%d MiB of content)\n", size, mib);
    // The updater's time is the numerator: 1200 ms against 1000 ms prints 1.20, so values above 1
    // mean the updater is slower.
    std::printf(
        "download: updater %.0f ms, plain QNAM %.0f ms, ratio %.2f; longest timer gap %.0f / %.0f ms\n",
        median(ours), median(plain), median(ours) / median(plain), median(ourStall), median(plainStall));
    std::printf("install: updater %.0f ms, tar xzf %.0f ms, ratio %.2f\n", median(install), median(tarx),
                median(install) / median(tarx));
    // The server is deleted on the thread it lives on, while that thread's event loop still runs
    // to take the call. Only then is the thread told to quit, and it must have finished before its
    // QThread object is destroyed.
    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
