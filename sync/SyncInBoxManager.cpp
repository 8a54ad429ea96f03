#include "sync/SyncInBoxManager.h"

#include <QPointer>

#include <memory>

#include <algorithm>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>

#include "api/JsonInbox.h"
#include "api/JsonValues.h"
#include "app/CommonTypes.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mail/actions/ActInboxSync.h"
#include "mail/storage/DBInbox.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"

namespace {

void emitStatus(SyncStatus s) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigSyncStatusChange(s);
}

} // namespace

SyncInBoxManager::SyncInBoxManager(UserStoreSource& stores) : m_stores(stores) {
    connect(this, &SyncInBoxManager::sigSyncEnd, this, &SyncInBoxManager::slotSyncEnd);
    // A manager left alive at exit: its jobs must end while the application still stands, before
    // the exit tears down the stores' crypto library.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(
            app, &QObject::destroyed, this, [this] { m_jobs.waitForDone(); }, Qt::DirectConnection);
}

namespace {
// What an inbox request carries to its answer.
struct InboxRequestToken {
    QPointer<SyncInBoxManager> manager;
};
} // namespace

SyncInBoxManager::~SyncInBoxManager() { m_jobs.waitForDone(); }

void SyncInBoxManager::syncInBox() {
    qvLog(LogName::Info)
        ->print(3, "[SyncInBoxManager] syncInBox m_bIsSyncNow=%d m_bIsNeedSync=%d", int(m_bIsSyncNow.load()),
                int(m_bIsNeedSync));
    if (m_bIsSyncNow.load()) {
        m_bIsNeedSync = true;
        return;
    }
    // Busy before the request goes out, so that even a reply given at once finds it set.
    m_bIsSyncNow = true;
    if (!m_continuingRun) {
        m_runTop = -1;
        m_runRepeats = 0;
    }
    m_continuingRun = false;
    emitStatus(SYNC_MAIL_START);
    startPageRequest(&SyncInBoxManager::onInboxSyncReply, new InboxRequestToken{this});
}

void SyncInBoxManager::startPageRequest(ReplyCallback callback, void* userData) {
    if (DBManager::perUserDbPath(DBFile::Inbox).isEmpty()) {
        // Nobody signed in: an empty answer, later, as a request would give it. The application
        // carries it, so that the answer (which frees `userData`) comes even after this manager
        // is gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [callback, userData] { callback(QByteArray(), userData); },
            Qt::QueuedConnection);
        return;
    }
    auto* action = new ActInboxSync(m_stores);
    action->setAutoDelete(true);
    action->setCallback(callback, userData);
    action->start();
}

bool SyncInBoxManager::storePage(const InboxSyncResult& page) {
    // Before sign-in there is no user folder: the store must not be made with an empty path.
    if (DBManager::perUserDbPath(DBFile::Inbox).isEmpty())
        return false;
    DBInbox* store = m_stores.inboxDb();
    return store && store->syncInBox(page);
}

void SyncInBoxManager::onInboxSyncReply(const QByteArray& reply, void* userData) {
    qvLog(LogName::Info)->print(3, "[SyncInBoxManager] SyncInBoxCb");
    emitStatus(SYNC_MAIL_END);
    // The session that asked may have ended since; its answer then goes nowhere, not to a
    // manager made later at the same address.
    const std::unique_ptr<InboxRequestToken> token(static_cast<InboxRequestToken*>(userData));
    SyncInBoxManager* mgr = token ? token->manager.data() : nullptr;
    if (!mgr)
        return;
    const QByteArray copy = reply;
    mgr->m_jobs.start([mgr, copy] { mgr->handleInboxReply(copy); });
}

void SyncInBoxManager::handleInboxReply(const QByteArray& reply) {
    InboxSyncResult page = parseInboxReply(reply);
    trimMailContacts(page.mails);
    if (page.result != 0) {
        qvLog(LogName::Info)
            ->print(3, "[Sync] SyncInBoxHandle serverMsg = %s", page.msg.toUtf8().constData());
        m_bIsSyncNow = false;
        return;
    }
    int count = page.mails.size();
    if (count > 0) {
        if (!storePage(page)) {
            // The stored version did not rise: asking again would bring the same page for ever.
            qvLog(LogName::Info)->print(3, "[SyncInBoxManager] SyncInBoxHandle store failed size=%d", count);
            count = 0;
        }
    }
    if (count > 0) {
        qint64 top = -1;
        for (const InboxMailInfo& m : qAsConst(page.mails))
            top = qMax<qint64>(top, m.version);
        // A page with nothing newer than the run has stored brings the same request back: it
        // is asked once more, then the run ends until the next push or timer.
        if (top <= m_runTop && ++m_runRepeats > 1) {
            qvLog(LogName::Info)
                ->print(3, "[SyncInBoxManager] SyncInBoxHandle versions do not rise, top=%lld", top);
            count = 0;
        }
        m_runTop = qMax(m_runTop, top);
    }
    qvLog(LogName::Info)->print(3, "[SyncInBoxManager] SyncInBoxHandle size=%d", count);
    m_bIsSyncNow = false;
    emit sigSyncEnd(page.total, count, page.isContinue);
}

void SyncInBoxManager::slotSyncEnd(int nTotleCount, int nCurCount, bool isContinue) {
    Q_UNUSED(nTotleCount);
    Q_UNUSED(isContinue);
    qvLog(LogName::Info)
        ->print(3, "[SyncInBoxManager] SyncInBoxHandle size=%d m_bIsSyncNow=%d m_bIsNeedSync=%d", nCurCount,
                int(m_bIsSyncNow.load()), int(m_bIsNeedSync));
    if (nCurCount > 0) {
        m_continuingRun = true;
        syncInBox();
    } else if (m_bIsNeedSync) {
        syncInBox();
        m_bIsNeedSync = false;
    } else {
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigInBoxSyncEnd();
    }
}

InboxSyncResult SyncInBoxManager::parseInboxReply(const QByteArray& reply) {
    using namespace JsonValue;
    const QJsonObject obj = replyObject(reply);
    InboxSyncResult page;
    page.total = wholeNumber(obj.value(QLatin1String("total")));
    page.result = wholeNumber(obj.value(QLatin1String("result")));
    page.msg = text(obj.value(QLatin1String("msg")));
    page.isContinue = text(obj.value(QLatin1String("continue"))) == QLatin1String("true");
    const JsonInbox parser;
    for (const QJsonValue& v : obj.value(QLatin1String("list")).toArray()) {
        InboxMailInfo mail;
        if (parser.parseMail(v.toObject(), mail))
            page.mails.insert(mail.id, mail);
    }
    return page;
}

void SyncInBoxManager::trimMailContacts(QMap<QString, InboxMailInfo>& mails) {
    const QString me = getUserEmail();
    const QString bcc = QStringLiteral("BCC");
    const QString from = QStringLiteral("FROM");
    for (InboxMailInfo& mail : mails) {
        if (mail.isSent)
            continue;
        bool hasBcc = false;
        for (const InboxContactInfo& c : mail.contacts)
            hasBcc = hasBcc || c.type == bcc;
        QList<InboxContactInfo>& cs = mail.contacts;
        if (mail.isToEveryone == 1) {
            cs.erase(
                std::remove_if(cs.begin(), cs.end(),
                               [&](const InboxContactInfo& c) { return c.contact != me && c.type != from; }),
                cs.end());
        } else if (hasBcc) {
            cs.erase(
                std::remove_if(cs.begin(), cs.end(),
                               [&](const InboxContactInfo& c) { return c.type == bcc && c.contact != me; }),
                cs.end());
        }
    }
}
