#include "login/RunningAccount.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSharedMemory>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include "platform/ProcessList.h"

namespace {

struct Segment {
    int id = -1;
    qint64 creator = 0;
    int attached = 0;
    uint uid = 0;
};

// The kernel's table of System V segments, by key.
QHash<qint64, Segment> segmentsByKey() {
    QHash<qint64, Segment> out;
    QFile f(QStringLiteral("/proc/sysvipc/shm"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    f.readLine(); // column names
    while (!f.atEnd()) {
        // key shmid perms size cpid lpid nattch uid ...
        const QList<QByteArray> cols = f.readLine().simplified().split(' ');
        if (cols.size() < 8)
            continue;
        Segment s;
        s.id = cols.at(1).toInt();
        s.creator = cols.at(4).toLongLong();
        s.attached = cols.at(6).toInt();
        s.uid = cols.at(7).toUInt();
        out.insert(cols.at(0).toLongLong(), s);
    }
    return out;
}

bool processGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// The key file a QSharedMemory of this key uses (its native key).
QString segmentFileOf(qint64 pid) {
    QSharedMemory probe;
    probe.setKey(RunningAccount::segmentKey(pid));
    return probe.nativeKey();
}

void removeSemaphore(const QString& keyFile) {
    if (!QFileInfo::exists(keyFile))
        return;
    const key_t key = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
    if (key != -1) {
        const int id = ::semget(key, 1, 0600);
        if (id != -1)
            ::semctl(id, 0, IPC_RMID);
    }
    QFile::remove(keyFile);
}

} // namespace

namespace RunningAccount {

QString segmentKey(qint64 pid) { return QStringLiteral("share") + QString::number(pid); }

QByteArray encodeRecord(const QString& account) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    QDataStream out(&buffer);
    out << account;
    return bytes;
}

bool write(QSharedMemory* segment, const QString& account) {
    if (!segment)
        return false;
    const QByteArray record = encodeRecord(account);
    segment->setKey(segmentKey(QCoreApplication::applicationPid()));
    bool attached = segment->attach(QSharedMemory::ReadWrite);
    // A segment of the same key may be left over from a crashed process whose id we now have;
    // its size is fixed, so one too small is released and made anew.
    if (attached && segment->size() < record.size()) {
        segment->detach();
        attached = false;
    }
    if (!attached) {
        if (segment->isAttached())
            segment->detach();
        if (!segment->create(record.size(), QSharedMemory::ReadWrite))
            return false;
    }
    if (!segment->lock())
        return false;
    std::memset(segment->data(), 0, size_t(segment->size()));
    std::memcpy(segment->data(), record.constData(), size_t(record.size()));
    segment->unlock();
    return true;
}

bool isInProcess(QSharedMemory* segment, const QString& pidText, const QString& account) {
    if (!segment || pidText == QString::number(QCoreApplication::applicationPid()))
        return false;
    bool ok = false;
    const qint64 pid = pidText.toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    segment->setKey(segmentKey(pid));
    if (!segment->attach(QSharedMemory::ReadWrite))
        return false;
    QByteArray copy;
    if (segment->lock()) {
        copy = QByteArray(static_cast<const char*>(segment->constData()), segment->size());
        segment->unlock();
    }
    segment->detach();
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    QString stored;
    in >> stored;
    return in.status() == QDataStream::Ok && stored == account;
}

bool isRunning(QSharedMemory* segment, const QString& account, const ProcessList& processes,
               const QString& programName) {
    const QList<qint64> ids = processes.processIdsOf(programName);
    for (qint64 pid : ids) {
        if (isInProcess(segment, QString::number(pid), account))
            return true;
    }
    return false;
}

int removeLeftovers() {
    const QString sample = segmentFileOf(1);
    const QFileInfo sampleInfo(sample);
    // "<temp>/qipc_sharedmemory_share<sha1 of the key>": the id itself is not in the name.
    const QString prefix = sampleInfo.fileName().left(sampleInfo.fileName().size() - 40);
    const QString semPrefix = QStringLiteral("qipc_systemsem_share");
    const QDir dir = sampleInfo.absoluteDir();
    const QHash<qint64, Segment> segments = segmentsByKey();
    int removed = 0;
    for (const QString& name :
         dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        const QString semFile = dir.filePath(semPrefix + name.mid(prefix.size()));
        const key_t key = ::ftok(QFile::encodeName(path).constData(), 'Q');
        const auto it = key == -1 ? segments.cend() : segments.constFind(qint64(key));
        if (it == segments.cend()) {
            // A key file without a segment is a left-over too, unless a start is making it now.
            const QFileInfo info(path);
            if (info.ownerId() == ::geteuid() &&
                info.lastModified().secsTo(QDateTime::currentDateTime()) > 60) {
                QFile::remove(path);
                removeSemaphore(semFile);
            }
            continue;
        }
        const Segment& s = it.value();
        // Ours only: this user's, made by a process whose key file is exactly this one.
        if (s.uid != ::geteuid() || s.attached != 0 || !processGone(s.creator) ||
            segmentFileOf(s.creator) != path)
            continue;
        if (::shmctl(s.id, IPC_RMID, nullptr) != 0)
            continue;
        QFile::remove(path);
        removeSemaphore(semFile);
        ++removed;
    }
    return removed;
}

} // namespace RunningAccount
