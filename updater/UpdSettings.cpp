/*
 * Reads the updater's settings from an INI file whose place is worked out again on every read. The
 * named getters go through text() and value(), which ask filePath(), so a path given to
 * setFilePath() counts from the next read on.
 */
#include "updater/UpdSettings.h"

#include <QCoreApplication>
#include <QSettings>

namespace upd {

const char* const UpdSettings::kDefaultAppKey = "QVs3Uc3uSg8InP6iEo2GbG";
const char* const UpdSettings::kVersionedTar = "versioned-tar";

namespace {

// A function-local static is built on first use, so the path can be set or read whatever order the
// program's static objects are built in.
QString& overridePath() {
    static QString path;
    return path;
}

} // namespace

QString UpdSettings::filePath() {
    if (!overridePath().isEmpty())
        return overridePath();
    // A variable that is set but empty counts as not set.
    const QByteArray env = qgetenv("QV_INSTALL_SETTINGS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/QuorVane.ini");
}

void UpdSettings::setFilePath(const QString& path) { overridePath() = path; }

QVariant UpdSettings::value(const QString& key, const QVariant& defaultValue) {
    // Read anew each time: the settings are read a handful of times per run.
    const QSettings s(filePath(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

QString UpdSettings::text(const QString& key, const QString& defaultValue) {
    return value(key, defaultValue).toString();
}

QString UpdSettings::apiHost() {
    return text(QStringLiteral("server/apiHost"), QStringLiteral("task.quorvane.com"));
}
QString UpdSettings::appKey() {
    return text(QStringLiteral("app/appKey"), QString::fromLatin1(kDefaultAppKey));
}
// Blanks or a line end around the key would fail the strict Base64 test in
// UpdateManifest::check(), and a value of blanks alone has to count as no key.
QString UpdSettings::publicKey() { return text(QStringLiteral("update/publicKey")).trimmed(); }
QString UpdSettings::platform() { return text(QStringLiteral("update/platform"), QStringLiteral("Linux")); }
QString UpdSettings::installer() {
    return text(QStringLiteral("update/installer"), QString::fromLatin1(kVersionedTar));
}
QString UpdSettings::installRoot() { return text(QStringLiteral("update/installRoot")); }

} // namespace upd
