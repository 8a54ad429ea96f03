/*
 * Builds the signed-in user's folder paths from the session's ids and creates the folders as they
 * are asked for. Paths are joined as plain text, so a parent has to end in a slash, and an
 * unusable id turns into an empty text that each later step passes on. The settings functions go
 * through userFilePath, which yields a name inside that same tree. A separate probe writes a real
 * file to find out whether a folder can hold data.
 */
#include "app/UserPaths.h"

#include "app/SessionValues.h"
#include "platform/DocumentsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Hands back the path whether or not the folders could be made, so a non-empty result does not
// prove that the folder exists. A folder already there keeps its mode.
QString ensure(const QString& path) {
    if (path.isEmpty() || QDir(path).exists())
        return path;
    // Chats, the organisation and logs are no one else's to read on a shared machine. Each
    // missing folder is made on its own: mkpath would leave all but the last at the umask's
    // mode, so a user's folder made on the way to its log folder would be readable by all.
    QStringList missing;
    // Walks up to the nearest existing folder. With ".../Users" present, ".../Users/7/log/" is
    // cleaned to ".../Users/7/log" and the list becomes ".../Users/7", ".../Users/7/log": parents
    // come first, as mkdir makes one level only.
    for (QString dir = QDir::cleanPath(path); !dir.isEmpty() && !QFileInfo::exists(dir);) {
        missing.prepend(dir);
        const int slash = dir.lastIndexOf(QLatin1Char('/'));
        // No parent is left to try: a relative name without a slash, or a folder directly under
        // the root.
        if (slash <= 0)
            break;
        dir.truncate(slash);
    }
    for (const QString& dir : qAsConst(missing)) {
        if (!QDir().mkdir(dir)) {
            // mkdir also fails when the folder exists, so only a path that is still no folder ends
            // the loop; the deeper ones could not be made either.
            if (!QFileInfo(dir).isDir())
                break;
            continue; // made by someone else meanwhile: not ours to change
        }
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

// Folder of a child named by an id; empty when the parent or the id is unusable.
QString childDir(const QString& parent, const QString& id, bool trailingSlash = true) {
    // The id check also refuses an empty id, which would otherwise name the parent itself.
    if (parent.isEmpty() || !isSafeFolderName(id))
        return QString();
    return ensure(parent + id + (trailingSlash ? QStringLiteral("/") : QString()));
}

QString underUser(const char* name) {
    const QString base = currentUserDir();
    // Without this stop the name alone would be a relative path, and the folder would appear in
    // the working directory.
    if (base.isEmpty())
        return QString();
    return ensure(base + QLatin1String(name));
}

QString folderOf(const QString& filePath) {
    const int i = filePath.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : filePath.left(i);
}

} // namespace

bool isSafeFolderName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators are refused on every platform, and a null character because system calls
    // would end the name there. Dots within a longer name are fine: "a..b" passes.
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
// The same folder as fileRecvDir(), but without the slash at the end; a file name cannot be
// appended directly.
QString defaultFileRecvDir() { return underUser("FileRecv"); }
QString fileRecvDir() { return underUser("FileRecv/"); }
QString taskFileDir() { return underUser("TaskFile/"); }
QString taskFileDirFor(const QString& taskId) { return childDir(taskFileDir(), taskId); }
QString userTempDir() { return underUser("Temp/"); }
QString soundDir() { return underUser("sound/"); }
QString headIcoHistoryDir() { return underUser("HeadIcoHistory/"); }
QString jsonCacheDir() { return underUser("Json/"); }

// Compares text after "." and ".." are resolved, so "Users/7/../../x" counts as outside. The slash
// added to the root keeps a sibling such as "Users2" out, and the Users folder itself gives false.
// Nothing is created here.
bool isInUsersData(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString root =
        QDir::cleanPath(QFileInfo(appDataRoot() + QStringLiteral("Users")).absoluteFilePath());
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(root + QLatin1Char('/'));
}

bool makeOwnerOnly(const QString& path) {
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString logDir() {
    const QString id = apiUserId();
    if (id.isEmpty() || !isSafeFolderName(id))
        return QString();
    return ensure(usersDir() + id + QStringLiteral("/log/"));
}

// Needs no id, so it works while apiUserId() is still empty.
QString logBeforeLoginDir() { return ensure(usersDir() + QStringLiteral("LogBeforeLogin/")); }

QString userDirFor(const QString& userId) {
    if (userId.isEmpty())
        return QString();
    return childDir(usersDir(), userId);
}

QString userDbDirFor(const QString& userId) {
    const QString base = userDirFor(userId);
    // An empty base must not reach ensure, which would make a relative "db/".
    return base.isEmpty() ? QString() : ensure(base + QStringLiteral("db/"));
}

QString userHeadIcoDirFor(const QString& userId) {
    const QString base = userDirFor(userId);
    return base.isEmpty() ? QString() : ensure(base + QStringLiteral("HeadIco/"));
}

// The folder is named by apiUserId() and the file by getUserId(); both must be usable, or the
// result is empty.
QString userFilePath(int kind) {
    const QString dir = currentUserDir();
    const QString id = getUserId();
    if (dir.isEmpty() || !isSafeFolderName(id))
        return QString();
    return dir + id + (kind == 1 ? QStringLiteral(".ini") : QStringLiteral(".qv"));
}

void ensureUserSettingsFile() {
    const QString path = userFilePath(1);
    if (path.isEmpty())
        return;
    // Made owner-only before the first write: settings rewrites keep the mode of the file they replace.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A negative result includes the file being there already: O_EXCL then leaves its content and
    // mode alone.
    if (fd >= 0)
        ::close(fd);
}

QString getSaveAsPath() {
    const QString file = userFilePath();
    QString v;
    if (!file.isEmpty())
        v = QSettings(file, QSettings::IniFormat).value(QStringLiteral("SaveAsPath")).toString();
    // A missing key and an empty stored value both fall back to the user's folder.
    return v.isEmpty() ? currentUserDir() : v;
}

QString getOpenFilePath() {
    const QString file = userFilePath();
    if (file.isEmpty())
        return platformDocumentsFolder();
    return QSettings(file, QSettings::IniFormat)
        .value(QStringLiteral("OpenFilePath"), platformDocumentsFolder())
        .toString();
}

static void storeFolderOf(const char* key, const QString& filePath) {
    const QString folder = folderOf(filePath);
    const QString file = userFilePath();
    // A bare file name has no folder part, so the remembered folder stays as it was.
    if (folder.isEmpty() || file.isEmpty())
        return;
    QSettings(file, QSettings::IniFormat).setValue(QLatin1String(key), folder + QLatin1Char('/'));
}

void setSaveAsPath(const QString& filePath) { storeFolderOf("SaveAsPath", filePath); }
void setOpenFilePath(const QString& filePath) { storeFolderOf("OpenFilePath", filePath); }

QString folderWriteProblem(const QString& folder) {
    const QString why = QStringLiteral(
        "无法在 %1 保存文件（%2），设置、记住的账号和日志都不会被保存。请检查磁盘空间和文件夹权限。");
    if (!QDir().mkpath(folder))
        return why.arg(folder, QStringLiteral("文件夹无法创建"));
    // The process id in the name keeps two running instances from removing each other's probe.
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".write-check-%1").arg(QCoreApplication::applicationPid())));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return why.arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    // Some blocks, flushed: a full disk often still takes a few bytes into the page cache.
    const QByteArray block(16384, '\0');
    int err = 0;
    qint64 done = 0;
    // write may take only part: after 4096 of 16384 bytes the next call starts at 4096 with 12288
    // left.
    while (done < block.size()) {
        const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk; this
            // also keeps the loop from spinning.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    // Delayed write errors can surface only at the flush. The code is kept in err because close
    // and unlink may overwrite errno.
    if (!err && ::fsync(fd) != 0)
        err = errno;
    ::close(fd);
    ::unlink(probe.constData());
    return err ? why.arg(folder, QString::fromLocal8Bit(std::strerror(err))) : QString();
}

QString usersDirWriteProblem() {
    static std::atomic<bool> said{false};
    if (said.load())
        return QString();
    const QString problem = folderWriteProblem(appDataRoot() + QStringLiteral("Users/"));
    // The flag is set only once a problem is found, so a good folder is probed again on each call.
    // If two threads find the problem together, exchange lets just one report it.
    if (!problem.isEmpty() && said.exchange(true))
        return QString();
    return problem;
}
