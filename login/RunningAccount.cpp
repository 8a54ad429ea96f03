#include "login/RunningAccount.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QSharedMemory>
#include <cstring>

#include "platform/ProcessList.h"

namespace RunningAccount {

QString segmentKey(qint64 pid) { return QStringLiteral("share") + QString::number(pid); }

QByteArray encodeRecord(const QString& account)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    QDataStream out(&buffer);
    out << account;
    return bytes;
}

bool write(QSharedMemory* segment, const QString& account)
{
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

bool isInProcess(QSharedMemory* segment, const QString& pidText, const QString& account)
{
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
               const QString& programName)
{
    const QList<qint64> ids = processes.processIdsOf(programName);
    for (qint64 pid : ids) {
        if (isInProcess(segment, QString::number(pid), account))
            return true;
    }
    return false;
}

} // namespace RunningAccount
