#pragma once
// An installation settings file that sends the program's server calls to a double on this machine
// and its messaging engine to a port where nothing answers (taken and closed again, so nothing
// leaves the machine); made the program's settings file, plain http. Returns the file's path.

#include "app/InstallSettings.h"
#include "app/SessionValues.h"

#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QString>
#include <QTcpServer>

inline QString pointInstallAt(const QString& hostAndPort, const QString& fileName) {
    QTcpServer probe;
    int port = 0;
    if (probe.listen(QHostAddress::LocalHost, 0))
        port = probe.serverPort();
    probe.close();
    const QString path = QDir::temp().filePath(fileName);
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("server/apiHost"), hostAndPort);
    s.setValue(QStringLiteral("server/msgApiHost"), hostAndPort);
    s.setValue(QStringLiteral("server/msgHost"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("server/msgPort"), port);
    s.sync();
    InstallSettings::setFilePath(path);
    setUseHttpsScheme(false);
    return path;
}
