/*
 * Writes an ini file into the given folder, makes InstallSettings read it and then sets up the
 * endpoints for plain http. A second helper blanks the session values that tests share.
 */
#pragma once
// Points the client's settings at test servers on 127.0.0.1 and builds the endpoint table.

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"

inline void pointClientAt(const QString& settingsFolder, const QString& httpHost,
                          const QString& msgHost = QString(), int msgPort = 0) {
    *mainThreadHolder() = QThread::currentThread();
    const QString path = QDir(settingsFolder).absoluteFilePath(QStringLiteral("install.ini"));
    {
        // The inner block destroys the QSettings, which writes the file out before InstallSettings
        // is pointed at it.
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), httpHost);
        s.setValue(QStringLiteral("server/msgApiHost"), httpHost);
        // Without a message host neither key is written, so msgPort alone has no effect.
        if (!msgHost.isEmpty()) {
            s.setValue(QStringLiteral("server/msgHost"), msgHost);
            s.setValue(QStringLiteral("server/msgPort"), msgPort);
        }
    }
    InstallSettings::setFilePath(path);
    setUseHttpsScheme(false);
    initApiUrls();
}

inline void clearSession() {
    setApiToken(QString());
    setApiUserId(QString());
    setApiCompanyId(QString());
    setUserId(QString());
}
