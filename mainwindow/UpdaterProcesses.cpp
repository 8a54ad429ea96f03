#include "mainwindow/UpdaterProcesses.h"

#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

bool UpdaterProcesses::start(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // The updater ends by itself once this client is gone, also when the client was killed or
    // crashed and could not end it here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const qint64 self = qint64(::getpid());
    env.insert(QStringLiteral("QV_UPDATER_CLIENT"), QStringLiteral("%1 %2").arg(self).arg(startTimeOf(self)));
    process.setProcessEnvironment(env);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return false;
    adopt(pid);
    return true;
}

void UpdaterProcesses::adopt(qint64 pid, qint64 startTime) {
    if (pid <= 0)
        return;
    const qint64 started = startTime >= 0 ? startTime : startTimeOf(pid);
    if (started >= 0)
        m_processes.append({pid, started});
}

int UpdaterProcesses::endAll() {
    int ended = 0;
    for (const Started& p : qAsConst(m_processes)) {
        if (startTimeOf(p.pid) != p.startTime)
            continue; // gone, or the id now belongs to another program
        if (::kill(pid_t(p.pid), SIGTERM) == 0)
            ++ended;
    }
    m_processes.clear();
    return ended;
}

qint64 UpdaterProcesses::startTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // "pid (name) state ...": the name may hold spaces and brackets, the fields follow the last ')'.
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // fields[0] is the state (field 3); the start time is field 22.
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return -1;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    return ok ? ticks : -1;
}
