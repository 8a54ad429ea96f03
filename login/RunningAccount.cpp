#include "login/RunningAccount.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSharedMemory>
#include <cstring>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include "platform/ProcessList.h"

namespace {

struct Segment {
    qint64 key = 0;
    int id = -1;
    qint64 size = 0;
    qint64 creator = 0;
    int attached = 0;
    uint uid = 0;
};

// The kernel's table of the System V segments this process can see (its IPC namespace only).
QList<Segment> visibleSegments() {
    QList<Segment> out;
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
        s.key = cols.at(0).toLongLong();
        s.id = cols.at(1).toInt();
        s.size = cols.at(3).toLongLong();
        s.creator = cols.at(4).toLongLong();
        s.attached = cols.at(6).toInt();
        s.uid = cols.at(7).toUInt();
        out << s;
    }
    return out;
}

// The processes running now. A client whose id is not among them is gone for certain; one whose
// segment merely cannot be seen (another IPC namespace) is not.
QSet<qint64> runningProcesses() {
    QSet<qint64> out;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok)
            out.insert(pid);
    }
    return out;
}

// The key file a QSharedMemory of this key uses (its native key).
QString segmentFileOf(qint64 pid) {
    QSharedMemory probe;
    probe.setKey(RunningAccount::segmentKey(pid));
    return probe.nativeKey();
}

// The names of a record's key files end in a hash of its key, so the owner's id is not in
// them: the hashes of the running processes tell which files have an owner.
QString keyHash(qint64 pid) {
    return QString::fromLatin1(
        QCryptographicHash::hash(RunningAccount::segmentKey(pid).toUtf8(), QCryptographicHash::Sha1).toHex());
}

constexpr int kHashLength = 40;

// What `write` leaves in a segment: a QDataStream string, zeros after it.
bool holdsRecord(const Segment& s) {
    if (s.size < 4 || s.size > 4096)
        return false;
    void* at = ::shmat(s.id, nullptr, SHM_RDONLY);
    if (at == reinterpret_cast<void*>(-1))
        return false;
    const QByteArray bytes(static_cast<const char*>(at), int(s.size));
    ::shmdt(at);
    const quint32 length = quint32(uchar(bytes.at(0))) << 24 | quint32(uchar(bytes.at(1))) << 16 |
                           quint32(uchar(bytes.at(2))) << 8 | quint32(uchar(bytes.at(3)));
    if (length % 2 != 0 || length > quint32(s.size - 4))
        return false;
    for (int i = 4 + int(length); i < bytes.size(); ++i)
        if (bytes.at(i) != 0)
            return false;
    return true;
}

// The PID namespace of this process as the kernel names it ("pid:[4026531836]"); "" when it
// cannot be read.
QByteArray ownPidNamespace() {
    char buf[64];
    const ssize_t n = ::readlink("/proc/self/ns/pid", buf, sizeof buf - 1);
    return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
}

// The PID namespace a record's key file names, written by its client: "" for a record of a
// client that wrote none (an older one), judged by its process id as before.
QByteArray pidNamespaceOf(const QString& keyFile) {
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(64).trimmed();
}

// A record whose client runs in another PID namespace: its process id names another process
// here, or none, so nothing tells whether that client is gone.
bool ofAnotherPidNamespace(const QString& keyFile, const QByteArray& own) {
    const QByteArray named = pidNamespaceOf(keyFile);
    return !named.isEmpty() && named != own;
}

// Whether the segment of `keyFile` is one this process can see: from another IPC namespace it
// is not, and asking for it would make a lock of that key here, whose key file (the live
// client's, in the shared temporary folder) the toolkit removes as its own when it lets go.
bool segmentVisible(const QString& keyFile, const QList<Segment>& segments) {
    if (!QFileInfo::exists(keyFile))
        return false;
    const key_t key = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
    if (key == -1)
        return false;
    for (const Segment& s : segments)
        if (s.key == qint64(key))
            return true;
    return false;
}

void removeSemaphore(const QString& keyFile) {
    if (!QFileInfo::exists(keyFile))
        return;
    const key_t key = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
    if (key != -1) {
        const int id = ::semget(key, 1, 0600);
        semid_ds info{};
        if (id != -1 && ::semctl(id, 0, IPC_STAT, &info) == 0 && info.sem_perm.cuid == ::geteuid())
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
    // The key file names this client's PID namespace: a start in another one sees other
    // processes under the same ids and leaves the record alone. The key comes from the file's
    // inode, which writing leaves as it is.
    QFile keyFile(segment->nativeKey());
    if (keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        keyFile.write(ownPidNamespace());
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
    if (!segmentVisible(segment->nativeKey(), visibleSegments()) ||
        !segment->attach(QSharedMemory::ReadWrite))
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
    const QSet<qint64> running = runningProcesses();
    const QFileInfo sampleInfo(segmentFileOf(1));
    const QString sampleName = sampleInfo.fileName();
    // Without the list of processes nobody is gone for certain; and a key file named otherwise
    // than expected is not told apart from another program's.
    if (running.isEmpty() || !sampleName.endsWith(keyHash(1)))
        return 0;
    // "<temp>/qipc_sharedmemory_share<hash>", and its lock's "qipc_systemsem_share<hash>".
    const QString prefix = sampleName.left(sampleName.size() - kHashLength);
    const QString semPrefix = QStringLiteral("qipc_systemsem_share");
    const QDir dir = sampleInfo.absoluteDir();
    QSet<QString> owned;
    for (qint64 pid : running)
        owned.insert(keyHash(pid));
    const auto ownerGone = [&](const QString& name, const QString& namePrefix) {
        return name.size() == namePrefix.size() + kHashLength && !owned.contains(name.mid(namePrefix.size()));
    };
    const QList<Segment> segments = visibleSegments();
    const uint me = ::geteuid();
    const QByteArray ownNamespace = ownPidNamespace();
    int removed = 0;
    const QDir::Filters files = QDir::Files | QDir::System | QDir::Hidden;
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, files)) {
        if (!ownerGone(name, prefix) || QFileInfo(dir.filePath(name)).ownerId() != me)
            continue;
        const QString hash = name.mid(prefix.size());
        const QString path = dir.filePath(name);
        if (ofAnotherPidNamespace(path, ownNamespace))
            continue;
        const key_t key = ::ftok(QFile::encodeName(path).constData(), 'Q');
        bool inUse = false;
        for (const Segment& s : segments) {
            // Keys are made from the file's inode and may collide: the segment must be this
            // record's, made by the process the file is named after.
            if (key == -1 || s.key != qint64(key) || s.uid != me || keyHash(s.creator) != hash)
                continue;
            inUse = s.attached != 0 || ::shmctl(s.id, IPC_RMID, nullptr) != 0;
        }
        if (inUse)
            continue;
        QFile::remove(path);
        removeSemaphore(dir.filePath(semPrefix + hash));
        ++removed;
    }
    // A lock whose record went before it; not the lock of a record of another PID namespace.
    for (const QString& name : dir.entryList({semPrefix + QLatin1Char('*')}, files)) {
        if (ownerGone(name, semPrefix) && QFileInfo(dir.filePath(name)).ownerId() == me &&
            !ofAnotherPidNamespace(dir.filePath(prefix + name.mid(semPrefix.size())), ownNamespace))
            removeSemaphore(dir.filePath(name));
    }
    // A segment whose key file is gone can no longer be found by its key; it is a record of
    // ours when it was made with the key files' mark by a client that is gone and holds one.
    for (const Segment& s : segments) {
        if (s.uid != me || s.attached != 0 || s.creator <= 0 || running.contains(s.creator) ||
            (s.key >> 24) != 'Q' || QFileInfo::exists(segmentFileOf(s.creator)) || !holdsRecord(s))
            continue;
        if (::shmctl(s.id, IPC_RMID, nullptr) == 0)
            ++removed;
    }
    return removed;
}

} // namespace RunningAccount
