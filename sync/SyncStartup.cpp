#include "sync/SyncStartup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "storage/DBManager.h"
#include "storage/StoreDamage.h"

#include "sync/ImSyncMngr.h"
#include "sync/SyncManager.h"
#include "zul/ZulMsgManager.h"

namespace SyncStartup {

void afterLogin(ZulMsgManager* engine, SyncManager* tasks) {
    refillOnDamage(tasks);
    ImSyncMngr* chat = ImSyncMngr::instance();
    // Each sign-in's session brings a task manager of its own; the chat manager stays.
    if (engine) {
        if (chat)
            QObject::connect(engine, &ZulMsgManager::sigLogin, chat, &ImSyncMngr::on_userLogin,
                             Qt::UniqueConnection);
        if (tasks)
            QObject::connect(engine, &ZulMsgManager::sigLogin, tasks, &SyncManager::on_userLogin,
                             Qt::UniqueConnection);
    }
    if (tasks) {
        // The sync pages and the total check each load the whole comment lists of the tasks they
        // brought in, with a queue of their own.
        tasks->loadCommentsOfNewTasks();
    }
    if (chat)
        chat->syncInit();
    if (tasks) {
        tasks->initFirstSyncFlag();
        // The engine's first log-in came before these listeners: the tasks catch up here, or the
        // task store stays empty until some page asks for a sync.
        if (engine && engine->isOnline())
            tasks->startSync(true, true);
    }
    if (chat)
        chat->syncContact();
}

void refillOnDamage(SyncManager* tasks) {
    if (!tasks) {
        StoreDamage::setListener(nullptr);
        return;
    }
    const QPointer<SyncManager> session(tasks);
    StoreDamage::setListener([session](const QString& path) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || path.isEmpty())
            return;
        // Told from inside the store's open, on whatever thread opened it: the sync starts on the
        // main thread, after that open has made the new file.
        QTimer::singleShot(0, app, [path, session] {
            if (session && path == DBManager::perUserDbPath(DBFile::Task))
                session->startSync(true, true);
        });
    });
}

} // namespace SyncStartup
