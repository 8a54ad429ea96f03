#include "app/UserPaths.h"

#include "app/SessionValues.h"
#include "platform/DocumentsFolder.h"

#include <QDir>
#include <QSettings>

namespace {

QString ensure(const QString& path)
{
    if (!path.isEmpty() && !QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

// Folder of a child named by an id; empty when the parent or the id is unusable.
QString childDir(const QString& parent, const QString& id, bool trailingSlash = true)
{
    if (parent.isEmpty() || !isSafeFolderName(id))
        return QString();
    return ensure(parent + id + (trailingSlash ? QStringLiteral("/") : QString()));
}

QString underUser(const char* name)
{
    const QString base = currentUserDir();
    if (base.isEmpty())
        return QString();
    return ensure(base + QLatin1String(name));
}

QString folderOf(const QString& filePath)
{
    const int i = filePath.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : filePath.left(i);
}

} // namespace

bool isSafeFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            return false;
    }
    return true;
}

QString appDataRoot() { return platformDocumentsFolder() + QStringLiteral("/Quorvane/"); }
QString usersDir() { return ensure(appDataRoot() + QStringLiteral("Users/")); }
QString currentUserDir() { return childDir(usersDir(), apiUserId()); }
QString userDbDir() { return underUser("db/"); }
QString userImageDir() { return underUser("Image/"); }
QString userHeadIcoDir() { return underUser("HeadIco/"); }
QString userWordIcoDir() { return underUser("WordIco/"); }
QString defaultFileRecvDir() { return underUser("FileRecv"); }
QString fileRecvDir() { return underUser("FileRecv/"); }
QString taskFileDir() { return underUser("TaskFile/"); }
QString taskFileDirFor(const QString& taskId) { return childDir(taskFileDir(), taskId); }
QString userTempDir() { return underUser("Temp/"); }
QString soundDir() { return underUser("sound/"); }
QString headIcoHistoryDir() { return underUser("HeadIcoHistory/"); }
QString jsonCacheDir() { return underUser("Json/"); }

QString logDir()
{
    const QString id = apiUserId();
    if (id.isEmpty() || !isSafeFolderName(id))
        return QString();
    return ensure(usersDir() + id + QStringLiteral("/log/"));
}

QString logBeforeLoginDir() { return ensure(usersDir() + QStringLiteral("LogBeforeLogin/")); }

QString userDirFor(const QString& userId)
{
    if (userId.isEmpty())
        return QString();
    return childDir(usersDir(), userId);
}

QString userFilePath(int kind)
{
    const QString dir = currentUserDir();
    const QString id = getUserId();
    if (dir.isEmpty() || !isSafeFolderName(id))
        return QString();
    return dir + id + (kind == 1 ? QStringLiteral(".ini") : QStringLiteral(".qv"));
}

QString getSaveAsPath()
{
    const QString file = userFilePath();
    QString v;
    if (!file.isEmpty())
        v = QSettings(file, QSettings::IniFormat).value(QStringLiteral("SaveAsPath")).toString();
    return v.isEmpty() ? currentUserDir() : v;
}

QString getOpenFilePath()
{
    const QString file = userFilePath();
    if (file.isEmpty())
        return platformDocumentsFolder();
    return QSettings(file, QSettings::IniFormat)
        .value(QStringLiteral("OpenFilePath"), platformDocumentsFolder())
        .toString();
}

static void storeFolderOf(const char* key, const QString& filePath)
{
    const QString folder = folderOf(filePath);
    const QString file = userFilePath();
    if (folder.isEmpty() || file.isEmpty())
        return;
    QSettings(file, QSettings::IniFormat).setValue(QLatin1String(key), folder + QLatin1Char('/'));
}

void setSaveAsPath(const QString& filePath) { storeFolderOf("SaveAsPath", filePath); }
void setOpenFilePath(const QString& filePath) { storeFolderOf("OpenFilePath", filePath); }
