#pragma once
// The process's resident memory as Linux reports it, for tests and benchmarks that bound what a
// step takes: a field of /proc/self/status in kB, and the reset of its peak to what is resident.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// "VmRSS:" (now) or "VmHWM:" (peak) in kB; -1 when unknown.
inline qint64 residentKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// False when the peak cannot be reset here.
inline bool resetResidentPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
