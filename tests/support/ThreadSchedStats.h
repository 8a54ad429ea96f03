#pragma once
// Each thread of a process by "name tid": its CPU nanoseconds and the times it was run on a
// processor (the first and third fields of its schedstat). Every wake-up of a sleeping thread
// counts once in the second.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QString>

struct ThreadSchedStat {
    qint64 cpuNs = 0;
    qint64 runs = 0;
};

inline QMap<QString, ThreadSchedStat> threadSchedStats(const QString& taskDir) {
    QMap<QString, ThreadSchedStat> out;
    for (const QString& tid : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(taskDir + QLatin1Char('/') + tid + QStringLiteral("/comm"));
        QFile sched(taskDir + QLatin1Char('/') + tid + QStringLiteral("/schedstat"));
        if (!comm.open(QIODevice::ReadOnly) || !sched.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> f = sched.readAll().simplified().split(' ');
        if (f.size() > 2)
            out.insert(QString::fromUtf8(comm.readAll().trimmed()) + QLatin1Char(' ') + tid,
                       {f.at(0).toLongLong(), f.at(2).toLongLong()});
    }
    return out;
}
