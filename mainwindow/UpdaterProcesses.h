#pragma once
// The updater programs this client started. The updater runs detached, so nothing ends it with
// the client: at quit the client ends the ones it started that still run, and each one is told
// who started it (QV_UPDATER_CLIENT) so that it also ends when the client ends otherwise. A process is known
// by its id and its start time, so an id the system has since given to another program is left alone. The
// main window keeps the ones it starts.

#include <QList>
#include <QString>
#include <QStringList>

class UpdaterProcesses {
public:
    // Starts `program` detached and remembers it; false when it could not be started.
    bool start(const QString& program, const QStringList& args);
    // Remembers a process started elsewhere, by id and the start time the system gives it
    // (-1: read it now).
    void adopt(qint64 pid, qint64 startTime = -1);
    // Ends every remembered process that still runs; returns how many were asked to end.
    int endAll();
    int count() const { return m_processes.size(); }

    // The start time of a running process in clock ticks since boot; -1 when it does not run.
    static qint64 startTimeOf(qint64 pid);

private:
    struct Started {
        qint64 pid;
        qint64 startTime;
    };
    QList<Started> m_processes;
};
