// Child of the kill test: signs in as the given user over HTTP, runs the chat sync from the
// stored versions and prints "C <id>" for every record once the store has committed it, then
// "DONE" when the history is complete. The parent kills it at random points.

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "sync/ImSyncMngr.h"
#include "tests/support/TestStores.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The chat stores the sync writes, held as the program's sign-in holds them.
    TestStores stores;
    if (argc < 4)
        return 2;
    *mainThreadHolder() = QThread::currentThread();
    Qv_PublicSignal hub;
    registerHubMetaTypes();
    InstallSettings::setFilePath(QString::fromLocal8Bit(argv[1]));
    setUseHttpsScheme(false);
    initApiUrls();
    setApiToken(QString::fromLocal8Bit(argv[2]));
    setApiUserId(QString::fromLocal8Bit(argv[3]));
    setUserId(QString::fromLocal8Bit(argv[3]));

    ImSyncMngr mgr(stores, nullptr);
    mgr.setClock([] { return qint64(0); }); // every filled record is announced
    qint64 lastActivity = 0;
    bool contactsDone = false;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(
        &mgr, &ImSyncMngr::sigRecvMsg, &mgr,
        [&](QList<ActRecordInfo> records, MsgOriginProperty) {
            for (const ActRecordInfo& r : records)
                std::printf("C %s\n", r.id.toUtf8().constData());
            std::fflush(stdout);
            lastActivity = clock.elapsed();
        },
        Qt::DirectConnection);
    QObject::connect(&mgr, &ImSyncMngr::sigGetContactFinish, &mgr, [&] {
        contactsDone = true;
        lastActivity = clock.elapsed();
        mgr.syncPrivateMsg();
        mgr.syncGroupMsg();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (contactsDone && mgr.earlyQueueSize() == 0 && clock.elapsed() - lastActivity > 400) {
            std::printf("DONE\n");
            std::fflush(stdout);
            app.quit();
        }
    });
    poll.start(50);
    mgr.syncInit();
    mgr.syncContact();
    return app.exec();
}
