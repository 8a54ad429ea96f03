#include "storage/StoreDamage.h"

#include "storage/DBManager.h"
#include "storage/StoreDamageNotice.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPair>

#include <utility>

#include <sys/stat.h>

#include <sqlcipher/sqlite3.h>

namespace {

using FileKey = QPair<quint64, quint64>;

QMutex g_listenerMutex;
StoreDamage::Listener g_damageListener;

QMutex g_damageMutex;
QHash<QString, FileKey>& damageMarks() {
    static QHash<QString, FileKey> m;
    return m;
}

bool damageKeyOf(const QString& path, FileKey& key) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    key = qMakePair(quint64(st.st_dev), quint64(st.st_ino));
    return true;
}

} // namespace

bool StoreDamage::isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool StoreDamage::isDamageCode(const QString& nativeCode) {
    bool ok = false;
    const int code = nativeCode.toInt(&ok);
    return ok && isDamageCode(code);
}

bool StoreDamage::openFailureIsDamage(const QString& nativeCode) {
    // "Not a database" is also what a wrong key says, but every store is opened with the key the
    // client derives for it, the same on every start: a file that key cannot read is damaged
    // (overwritten, or never written by us) and would fail every start. It is set aside whole,
    // never removed, so whoever wants its bytes still has them.
    return isDamageCode(nativeCode);
}

void StoreDamage::mark(const QString& path, quint64 dev, quint64 ino) {
    if (path.isEmpty())
        return;
    QMutexLocker locker(&g_damageMutex);
    damageMarks().insert(path, qMakePair(dev, ino));
}

bool StoreDamage::isMarked(const QString& path) {
    FileKey marked;
    {
        QMutexLocker locker(&g_damageMutex);
        const auto it = damageMarks().constFind(path);
        if (it == damageMarks().constEnd())
            return false;
        marked = it.value();
    }
    FileKey now;
    return damageKeyOf(path, now) && now == marked;
}

void StoreDamage::clearMark(const QString& path) {
    QMutexLocker locker(&g_damageMutex);
    damageMarks().remove(path);
}

bool StoreDamage::setAside(const QString& path, QString& aside) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        return false;
    // A journal or log left next to a new file would be played back into it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        if (QFileInfo::exists(side) && !QFile::rename(side, aside + QLatin1String(suffix)))
            QFile::remove(side);
    }
    clearMark(path);
    return true;
}

void StoreDamage::announce(const QString& path, const QString& aside) {
    if (DBManager* stores = DBManager::instance())
        if (StoreDamageNotice* notice = stores->damageNotice())
            notice->storeSetAside(path, aside);
    Listener listener;
    {
        QMutexLocker locker(&g_listenerMutex);
        listener = g_damageListener;
    }
    if (listener)
        listener(path);
}

void StoreDamage::setListener(Listener listener) {
    QMutexLocker locker(&g_listenerMutex);
    g_damageListener = std::move(listener);
}
