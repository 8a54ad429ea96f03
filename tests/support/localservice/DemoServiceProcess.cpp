/*
 * Launches the local service as a child process and takes the settings path from the first line of
 * its standard output, waiting until that line, the timeout or the child's exit. The destructor
 * ends the child through stop().
 */
#include "tests/support/localservice/DemoServiceProcess.h"

#include <QElapsedTimer>

DemoServiceProcess::~DemoServiceProcess() { stop(); }

QString DemoServiceProcess::start(const QString& folder, const QStringList& extraArgs, int timeoutMs) {
    m_error.clear();
    m_process.start(QStringLiteral(QV_BUILD_DIR "/bin/qv-local-service"),
                    QStringList{QStringLiteral("--folder"), folder} + extraArgs);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("qv-local-service did not start: ") + m_process.errorString();
        return QString();
    }
    QString out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains(QLatin1Char('\n')) && waited.elapsed() < timeoutMs &&
           m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        out += QString::fromUtf8(m_process.readAllStandardOutput());
    }
    const QString line = out.section(QLatin1Char('\n'), 0, 0);
    if (!line.startsWith(QStringLiteral("settings "))) {
        m_error = QStringLiteral("qv-local-service wrote no settings line: ") +
                  QString::fromUtf8(m_process.readAllStandardError());
        return QString();
    }
    // "settings " is nine characters long, so "settings /tmp/a.ini" gives "/tmp/a.ini"; trimmed()
    // also drops a carriage return before the line break.
    return line.mid(9).trimmed();
}

void DemoServiceProcess::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Three seconds to exit in order, then a kill; the second wait lets the process be reaped.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}
