#include "sync/SyncHandShake.h"

#include "sync/HandShakeWorker.h"

SyncHandShake::SyncHandShake(std::function<DBTask*()> store, QObject* parent)
    : QObject(parent), m_store(std::move(store)) {
    qRegisterMetaType<QList<QString>>("QList<QString>");
    connect(this, &SyncHandShake::sigGetCmmtsByIds, this, &SyncHandShake::sigHandle);
}

SyncHandShake::~SyncHandShake() {
    if (m_pFetcher) {
        m_pFetcher->stop();
        delete m_pFetcher;
    }
}

void SyncHandShake::getCmmtsByIds(const QList<QString>& ids) { emit sigGetCmmtsByIds(ids); }

void SyncHandShake::sigHandle(QList<QString> lstIds) {
    if (!m_pFetcher)
        m_pFetcher = new HandShakeWorker(m_store);
    m_pFetcher->fetchComments(lstIds);
}
