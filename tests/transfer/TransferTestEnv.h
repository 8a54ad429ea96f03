#pragma once
// Points the client at a loopback test server and offers small file helpers for the transfer
// tests.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"

inline void transferPointClientAt(const QString& settingsFolder, const QString& httpHost) {
    *mainThreadHolder() = QThread::currentThread();
    const QString path = QDir(settingsFolder).absoluteFilePath(QStringLiteral("install.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), httpHost);
        s.setValue(QStringLiteral("server/msgApiHost"), httpHost);
    }
    InstallSettings::setFilePath(path);
    setUseHttpsScheme(false);
    initApiUrls();
}

inline bool transferWriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray transferReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The names in a folder, sorted.
inline QStringList transferListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}
