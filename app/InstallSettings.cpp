#include "app/InstallSettings.h"

#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <unistd.h>

namespace {
QMutex g_mutex;
QString g_override;

QString programDir()
{
    // Readable before the application object exists (static initialisation reads the app key).
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(buf, int(n))).absolutePath();
}
} // namespace

const char* const InstallSettings::kDefaultAppKey = "QVk7Rm2xPq9LsT4wNb8ZcA";

QString InstallSettings::filePath()
{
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

void InstallSettings::setFilePath(const QString& path)
{
    QMutexLocker l(&g_mutex);
    g_override = path;
}

QVariant InstallSettings::value(const QString& key, const QVariant& defaultValue)
{
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return defaultValue;
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString InstallSettings::text(const QString& key, const QString& defaultValue)
{
    return value(key, defaultValue).toString();
}

int InstallSettings::number(const QString& key, int defaultValue)
{
    bool ok = false;
    const int v = value(key, defaultValue).toInt(&ok);
    return ok ? v : defaultValue;
}

QString InstallSettings::appKey()
{
    return text(QStringLiteral("app/appKey"), QString::fromLatin1(kDefaultAppKey));
}
