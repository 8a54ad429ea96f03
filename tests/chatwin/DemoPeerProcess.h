#pragma once
// A demo person's whole client in a process of its own (chat_e2e_peer), with a home that
// outlives it: a second run is the same person signing in again on the same computer. The test
// writes commands to its input and reads its answers line by line.

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/support/localservice/DemoClient.h"

struct DemoPeerProcess {
    QProcess process;
    QByteArray buffer;
    QStringList lines;

    // Signs `account` in on the service that wrote `settings`.
    void start(const QString& settings, const QString& home,
               const QString& account = QStringLiteral("zhangwei")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_E2E_SETTINGS"), settings);
        env.insert(QStringLiteral("QV_E2E_ACCOUNT"), account);
        env.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        buffer.clear();
        lines.clear();
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/chat_e2e_peer"),
                      QStringList());
    }
    void tell(const QString& line) { process.write((line + QLatin1Char('\n')).toUtf8()); }
    // The first line starting with `prefix`, waiting up to `ms`; "" when none came.
    QString take(const QString& prefix, int ms) { return demoTakeLine(process, buffer, lines, prefix, ms); }
    // Signs out: the client quits when its input closes.
    void stop() {
        process.closeWriteChannel();
        if (!process.waitForFinished(15000))
            process.kill();
        process.waitForFinished(2000);
    }
};
