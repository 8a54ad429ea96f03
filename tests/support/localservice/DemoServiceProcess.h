#pragma once
// Runs qv-local-service as a child process for end-to-end tests and by-hand benchmarks, and
// hands out the installation-settings file it writes.

#include <QProcess>
#include <QString>
#include <QStringList>

class DemoServiceProcess {
public:
    ~DemoServiceProcess();

    // Starts the service with its files in `folder`; the settings path, or "" with `error()`
    // set when it did not start or wrote no settings line within `timeoutMs`.
    QString start(const QString& folder, const QStringList& extraArgs = {}, int timeoutMs = 10000);
    void stop();
    QString error() const { return m_error; }
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_error;
};
