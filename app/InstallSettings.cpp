/*
 * Answers every query from the INI file: value() finds the path, opens the file and falls back to
 * the default when file or key is absent, and the typed getters convert what it returns. No value
 * is kept between calls, so a new path from setFilePath() counts from the next query on. g_mutex
 * guards the path override and the set of files already reported.
 */
#include "app/InstallSettings.h"

#include "app/FileLogger.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <cstdio>
#include <unistd.h>

namespace {
QMutex g_mutex;
QString g_override;
QSet<QString> g_reportedFiles;

FileLogger* infoLog() {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::Info), QString(), 5, false);
}

void reportUnparsable(const QString& path) {
    {
        // Entered in the set under the lock, so two threads meeting the same bad file report it
        // once. The lock ends before the printing: QMutex is not recursive, and a logger that
        // asked for a setting would block in filePath().
        QMutexLocker l(&g_mutex);
        if (g_reportedFiles.contains(path))
            return;
        g_reportedFiles.insert(path);
    }
    const QByteArray p = path.toLocal8Bit();
    std::fprintf(stderr, "QuorVane: the installation settings file %s cannot be parsed; defaults are used\n",
                 p.constData());
    infoLog()->print(1, "[Settings] the installation settings file %s cannot be parsed; defaults are used",
                     p.constData());
}

QString programDir() {
    // Readable before the application object exists (static initialisation reads the app key).
    char buf[4096];
    // readlink() writes no terminating zero, so the length it returns is what bounds the
    // conversion below.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(buf, int(n))).absolutePath();
}
} // namespace

const char* const InstallSettings::kDefaultAppKey = "QVs3Uc3uSg8InP6iEo2GbG";

QString InstallSettings::filePath() {
    {
        QMutexLocker l(&g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    const QByteArray env = qgetenv("QV_INSTALL_SETTINGS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return programDir() + QStringLiteral("/QuorVane.ini");
}

void InstallSettings::setFilePath(const QString& path) {
    QMutexLocker l(&g_mutex);
    g_override = path;
}

QVariant InstallSettings::value(const QString& key, const QVariant& defaultValue) {
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return defaultValue;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() == QSettings::FormatError)
        reportUnparsable(path);
    return settings.value(key, defaultValue);
}

QString InstallSettings::text(const QString& key, const QString& defaultValue) {
    return value(key, defaultValue).toString();
}

int InstallSettings::number(const QString& key, int defaultValue) {
    bool ok = false;
    const int v = value(key, defaultValue).toInt(&ok);
    // Text that is no whole number, such as "12x", gives the default; 0 and negative numbers are
    // accepted.
    return ok ? v : defaultValue;
}

int InstallSettings::port(const QString& key, int defaultValue) {
    // Asked with an invalid default to tell a missing key, which is normal and passes silently,
    // from a bad value, which is logged.
    const QVariant raw = value(key, QVariant());
    if (!raw.isValid())
        return defaultValue;
    const QString text = raw.toString().trimmed();
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // 65535 passes, 0 and 65536 are refused. The caller's default is not held to this range.
    if (ok && v >= 1 && v <= 65535)
        return int(v);
    infoLog()->print(1, "[Settings] %s=%s refused: no port between 1 and 65535; %d used",
                     key.toUtf8().constData(), text.toUtf8().left(200).constData(), defaultValue);
    return defaultValue;
}

QString InstallSettings::appKey() {
    return text(QStringLiteral("app/appKey"), QString::fromLatin1(kDefaultAppKey));
}
