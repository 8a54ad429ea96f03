#include "mail/client/MailBodyCuts.h"

#include <QMutexLocker>
#include <QPointer>
#include <QRunnable>

#include <utility>

#include "app/HeapTrim.h"
#include "app/SafeHtml.h"

namespace {

// Enough for the shown boxes many times over; a full store starts again. A long cut keeps its
// first part and its rest packed (MailCut), far less than its length.
constexpr qint64 kMostCachedBytes = 64 * 1024 * 1024;

// A large cut leaves its copies, the parser's trees and its threads' pieces freed but resident
// in the allocator's heaps, which the web view's own memory for the mail (its engine allocates
// apart) would not reuse.
constexpr int kGiveBackFrom = 256 * 1024;

QString jobName(const QString& key, int version, uint hash) {
    return key + QLatin1Char('\n') + QString::number(version) + QLatin1Char('/') + QString::number(hash);
}

MailBodyCuts* g_cuts = nullptr;

} // namespace

MailBodyCuts::MailBodyCuts(QObject* parent) : QObject(parent) {
    if (!g_cuts)
        g_cuts = this;
    qRegisterMetaType<MailCut>();
    // One cut at a time, in the order asked: a box of hostile mails takes one core, not all.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(10000);
}

MailBodyCuts::~MailBodyCuts() {
    if (g_cuts == this)
        g_cuts = nullptr;
    m_worker.clear();
    m_worker.waitForDone();
}

MailBodyCuts* MailBodyCuts::instance() { return g_cuts; }

bool MailBodyCuts::find(const QString& key, int version, uint hash, int size, MailCut& cut) const {
    QMutexLocker locked(&m_lock);
    const auto it = m_cuts.constFind(key);
    if (it == m_cuts.constEnd() || it->version != version || it->bodyHash != hash || it->bodySize != size)
        return false;
    cut = it->cut;
    return true;
}

void MailBodyCuts::keep(const QString& key, const Entry& entry) {
    QMutexLocker locked(&m_lock);
    if (const auto old = m_cuts.constFind(key); old != m_cuts.constEnd())
        m_cachedBytes -= old->cut.keptBytes();
    if (m_cachedBytes + entry.cut.keptBytes() > kMostCachedBytes) {
        m_cuts.clear();
        m_cachedBytes = 0;
    }
    m_cuts.insert(key, entry);
    m_cachedBytes += entry.cut.keptBytes();
}

bool MailBodyCuts::findOrStart(const QString& key, int version, const QString& body, MailCut& cut) {
    const uint hash = bodyHash(body);
    if (find(key, version, hash, body.size(), cut))
        return true;
    const QString job = jobName(key, version, hash);
    {
        QMutexLocker locked(&m_lock);
        if (m_queued.contains(job))
            return false;
        m_queued.insert(job);
    }
    // The destructor waits for the worker, so `this` outlives every job; a queued call to a
    // destroyed object is dropped by Qt.
    m_worker.start(QRunnable::create([this, key, version, hash, held = body, job]() mutable {
        // The list left the body out once it asked for the cut: as a rule this job holds the
        // last copy, and the cut lets it go before it packs its rest.
        const int size = int(held.size());
        Entry entry{version, hash, size, MailCut::of(std::move(held))};
        keep(key, entry);
        {
            QMutexLocker locked(&m_lock);
            m_queued.remove(job);
        }
        const MailCut cut = entry.cut;
        QMetaObject::invokeMethod(
            this, [this, key, version, hash, cut] { emit sigCutReady(key, version, hash, cut); },
            Qt::QueuedConnection);
        if (entry.bodySize >= kGiveBackFrom)
            HeapTrim::now();
    }));
    return false;
}

QString MailBodyCuts::cutNow(const QString& key, int version, const QString& body) {
    const uint hash = bodyHash(body);
    MailCut cut;
    if (find(key, version, hash, body.size(), cut))
        return cut.html();
    cut = MailCut::of(body);
    keep(key, Entry{version, hash, int(body.size()), cut});
    return cut.html();
}

void MailBodyCuts::cutThen(const MailCut& body, bool withPictures, QObject* context,
                           std::function<void(const QString&)> done) {
    const QPointer<QObject> receiver(context);
    m_worker.start(QRunnable::create([this, body, withPictures, receiver, done] {
        const QString cut = body.isText()  ? body.html()
                            : withPictures ? cutToMailHtml(body.held())
                                           : cutToMailHtmlWithoutPictures(body.held());
        QMetaObject::invokeMethod(
            this,
            [receiver, done, cut] {
                if (receiver)
                    done(cut);
            },
            Qt::QueuedConnection);
    }));
}

bool MailBodyCuts::findKept(const QString& key, int version, uint hash, int bodySize, MailCut& cut) const {
    return find(key, version, hash, bodySize, cut);
}

bool MailBodyCuts::isCutting(const QString& key, int version, uint hash) const {
    QMutexLocker locked(&m_lock);
    return m_queued.contains(jobName(key, version, hash));
}

int MailBodyCuts::pending() const {
    QMutexLocker locked(&m_lock);
    return m_queued.size();
}
