/*
 * Polls /proc on a timer to learn whether the client process named in the environment still runs,
 * and emits clientGone when it does not. A process counts as the same one only if both id and
 * start time agree.
 */
#include "updater/ClientWatch.h"

#include <QFile>
#include <QList>

namespace upd {

ClientWatch::ClientWatch(QObject* parent) : QObject(parent) {
    if (!parse(qgetenv("QV_UPDATER_CLIENT"), &m_pid, &m_startTime)) {
        // parse() may have stored an id before failing, as with "12 x"; zero keeps isWatching()
        // false.
        m_pid = 0;
        return;
    }
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ClientWatch::check);
    m_timer.start();
}

bool ClientWatch::parse(const QByteArray& value, qint64* pid, qint64* startTime) {
    const QList<QByteArray> parts = value.trimmed().split(' ');
    if (parts.size() != 2)
        return false;
    bool pidOk = false;
    bool timeOk = false;
    *pid = parts.at(0).toLongLong(&pidOk);
    *startTime = parts.at(1).toLongLong(&timeOk);
    return pidOk && timeOk && *pid > 0 && *startTime >= 0;
}

qint64 ClientWatch::startTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // "pid (name) state ...": the name may hold spaces and brackets, the fields follow the last ')'.
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Skipping ") " makes field 3 index 0, so field 22 is index 22 - 3 = 19 and at least 20
    // entries are needed.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is the state (field 3); the start time is field 22.
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return -1;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    return ok ? ticks : -1;
}

void ClientWatch::check() {
    // A vanished or zombie process gives -1, which never equals the parsed start time, as parse()
    // rejects negatives.
    if (startTimeOf(m_pid) == m_startTime)
        return;
    m_timer.stop();
    emit clientGone();
}

} // namespace upd
