// Signing out while the chat synchronisation is still writing what it fetched: the session's
// stores stay open until its job has ended (before, they closed under it, and a job that went
// on writing crashed the client on its way out).
#include "im/store/DBChatRecord.h"
#include "mainwindow/MainWindow.h"
#include "storage/DBManager.h"
#include "sync/ImSyncMngr.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "workplace/Workplace.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

class tst_SignOutDuringChatSync : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes;

private slots:
    void initTestCase() {
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        demoUseService(m_service.settingsPath());
        qApp->setQuitOnLastWindowClosed(false);
    }

    void storesOutliveTheSyncJob() {
        auto workplace = std::make_unique<Workplace>();
        MainWindow& main = workplace->mainWindow();
        QString missing;
        QVERIFY2(demoSignIn(main, QStringLiteral("lina"), 50000, {}, &missing), qPrintable(missing));
        ImSyncMngr* sync = ImSyncMngr::instance();
        QVERIFY(sync);
        // The job's last step, on its pool's thread, held while the user signs out.
        std::atomic<int> held{0};
        std::atomic<int> storeOpenAfter{-1};
        const QMetaObject::Connection c = connect(
            sync, &ImSyncMngr::sigRecvContactInfo, this,
            [&](const QList<IMSyncContactInfo>&, const QList<IMSyncReadedInfo>&) {
                if (held.exchange(1))
                    return;
                QThread::msleep(500);
                DBManager* stores = DBManager::instance();
                storeOpenAfter = stores && stores->chatRecordDb() ? 1 : 0;
            },
            Qt::DirectConnection);
        sync->syncContact();
        QTRY_VERIFY_WITH_TIMEOUT(held == 1, 20000);
        main.on_LogOut();
        QTRY_VERIFY_WITH_TIMEOUT(storeOpenAfter != -1, 5000);
        disconnect(c);
        QCOMPARE(int(storeOpenAfter), 1);
        workplace.reset();
    }
};

QTEST_MAIN(tst_SignOutDuringChatSync)
#include "tst_SignOutDuringChatSync.moc"
