/*
 * Unpacks each package into a folder of its own under "versions" and selects one through the links
 * "current" and "previous". install() unpacks into a hidden partial folder, renames it to the
 * build number and only then moves the links; rollback() swaps them. unpackFile() and
 * unpackMemory() just open the archive, and unpack() does the work for both, creating entries
 * relative to open folder descriptors. A failed unpacking therefore leaves the current version as
 * it was.
 */
#include "updater/VersionedTarInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace upd {

namespace {

bool refuse(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Owns one descriptor and closes it on every way out of a scope; -1 means none. Copying is off
// because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The entry's name split into its parts; false for a name that could leave the folder.
bool splitName(const char* raw, QStringList& parts) {
    if (!raw || !*raw || raw[0] == '/' || std::strchr(raw, '\\'))
        return false;
    const QString name = QString::fromUtf8(raw);
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // "./a//b/" gives a and b, while "./" gives no parts and so means the root folder itself.
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // Refused anywhere in the name, even in "a/../b", which would stay inside.
        if (part == QLatin1String(".."))
            return false;
        parts << part;
    }
    return true;
}

// Walks (and makes) the folders of `parts` below `root`, never following a link.
int openFolder(int root, const QStringList& parts, int count) {
    // The loop closes each folder once the next is open, so it starts from a duplicate and the
    // caller's `root` stays open. With a count of 0 the duplicate itself is returned, so the
    // caller owns the result either way.
    int fd = ::dup(root);
    for (int i = 0; i < count && fd >= 0; ++i) {
        const QByteArray part = QFile::encodeName(parts.at(i));
        // An existing name is no error here, as an earlier entry may have made the folder. The
        // openat() below then fails if the name is a file or a link.
        if (::mkdirat(fd, part.constData(), 0755) != 0 && errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
        // The umask cuts down the mode given to mkdirat(), so it is set again on the open folder.
        if (fd >= 0)
            ::fchmod(fd, 0755);
    }
    return fd;
}

} // namespace

VersionedTarInstaller::VersionedTarInstaller(const QString& installRoot) : m_root(installRoot) {}

bool VersionedTarInstaller::unpackFile(const QString& package, const QString& dest, qint64 limit,
                                       QString* error) {
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), &archive_read_free);
    // Only gzip and tar are enabled, so libarchive does not recognise a package in another format.
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(package).constData(), 1 << 16) != ARCHIVE_OK)
        return refuse(error,
                      QStringLiteral("升级包无法打开：") + QString::fromUtf8(archive_error_string(a.get())));
    return unpack(a.get(), dest, limit, error);
}

bool VersionedTarInstaller::unpackMemory(const QByteArray& data, const QString& dest, qint64 limit,
                                         QString* error) {
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), &archive_read_free);
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_memory(a.get(), data.constData(), size_t(data.size())) != ARCHIVE_OK)
        return refuse(error,
                      QStringLiteral("升级包无法打开：") + QString::fromUtf8(archive_error_string(a.get())));
    return unpack(a.get(), dest, limit, error);
}

bool VersionedTarInstaller::unpack(struct archive* a, const QString& dest, qint64 limit, QString* error) {
    // O_NOFOLLOW covers only the last part of the path: `dest` itself may not be a link, but the
    // folders above it may be.
    Fd root(::open(QFile::encodeName(dest).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0)
        return refuse(error, QStringLiteral("安装目录无法打开：") + dest);
    // Counts the unpacked bytes of all entries together, since `limit` is for the whole package.
    qint64 total = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a, &entry);
        // The only successful way out. After a failure the entries already written stay in `dest`,
        // and install() removes them.
        if (r == ARCHIVE_EOF)
            return true;
        if (r != ARCHIVE_OK)
            return refuse(error,
                          QStringLiteral("升级包已损坏：") + QString::fromUtf8(archive_error_string(a)));
        const char* raw = archive_entry_pathname(entry);
        QStringList parts;
        if (!splitName(raw, parts))
            return refuse(error,
                          QStringLiteral("升级包含有不允许的路径：") + QString::fromUtf8(raw ? raw : ""));
        const QString shown = QString::fromUtf8(raw);
        const mode_t type = archive_entry_filetype(entry);
        // Hard links are asked for separately because their type may read as a regular file. The
        // type test then refuses devices, pipes and the like.
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
            (type != AE_IFREG && type != AE_IFDIR))
            return refuse(error, QStringLiteral("升级包含有不允许的文件类型：") + shown);
        if (type == AE_IFDIR) {
            Fd dir(openFolder(root.get(), parts, parts.size()));
            if (dir.get() < 0)
                return refuse(error, QStringLiteral("无法创建目录：") + shown);
            continue;
        }
        // A file entry named "./" has no name to create.
        if (parts.isEmpty())
            return refuse(error, QStringLiteral("升级包含有不允许的路径：") + shown);
        // Refuses by the announced size before a file is made. Subtracting avoids an overflow, as
        // total never exceeds limit here: with limit 1000 and total 700, an entry of 400 is
        // refused. The size may be missing, so the real bytes are counted below as well.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit - total)
            return refuse(error, QStringLiteral("升级包解开后超过了描述的大小。"));
        // The last part is the file's own name: for "lib/a/b.so" this opens lib/a.
        Fd folder(openFolder(root.get(), parts, parts.size() - 1));
        if (folder.get() < 0)
            return refuse(error, QStringLiteral("无法创建目录：") + shown);
        // Only the execute bits of the package count: 0700 becomes 0755 and 0600 becomes 0644, and
        // setuid or setgid bits are dropped.
        const mode_t mode = (archive_entry_perm(entry) & 0111) ? 0755 : 0644;
        // O_EXCL makes a file that appears twice in the package an error and keeps an existing
        // file from being overwritten.
        Fd file(::openat(folder.get(), QFile::encodeName(parts.last()).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.get() < 0)
            return refuse(error, QStringLiteral("无法写入文件：") + shown);
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            // The block belongs to libarchive and is valid only until the next read, so it is
            // written out completely first.
            const int d = archive_read_data_block(a, &block, &size, &offset);
            if (d == ARCHIVE_EOF)
                break;
            if (d != ARCHIVE_OK)
                return refuse(error,
                              QStringLiteral("升级包已损坏：") + QString::fromUtf8(archive_error_string(a)));
            total += qint64(size);
            // The end position is tested as well as the sum, because a sparse file can be long
            // with little data: with limit 1000, 10 bytes at offset 5000 add only 10 to total but
            // would make a file of 5010 bytes.
            if (total > limit || offset < 0 || qint64(offset) + qint64(size) > limit)
                return refuse(error, QStringLiteral("升级包解开后超过了描述的大小。"));
            // Sparse entries come with gaps; writing at the offset keeps them right.
            const char* p = static_cast<const char*>(block);
            size_t left = size;
            off_t at = off_t(offset);
            while (left > 0) {
                // pwrite() may take fewer bytes than asked, so the loop goes on with the rest.
                const ssize_t w = ::pwrite(file.get(), p, left, at);
                if (w <= 0)
                    return refuse(error, QStringLiteral("无法写入文件：") + shown);
                p += w;
                left -= size_t(w);
                at += w;
            }
        }
        // The mode given to openat() went through the umask: under 077, 0755 would have become
        // 0700.
        if (::fchmod(file.get(), mode) != 0)
            return refuse(error, QStringLiteral("无法写入文件：") + shown);
    }
}

// Returns the link's text as stored, such as "versions/120", without resolving it. The result is
// empty if there is no link of that name.
QString VersionedTarInstaller::linkTarget(const QString& name) const {
    const QFileInfo info(m_root + QLatin1Char('/') + name);
    if (!info.isSymLink())
        return QString();
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(info.filePath()).constData(), buffer, sizeof buffer - 1);
    // readlink() does not end the text with a zero byte, so the length is passed on.
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

// The target is stored as given, so a relative one is resolved from the root folder. A temporary
// link left by an interrupted run is removed first, because symlink() fails on an existing name.
bool VersionedTarInstaller::setLink(const QString& name, const QString& target, QString* error) {
    // A new link renamed over the old one: readers see the old or the new target, never none.
    const QByteArray temp = QFile::encodeName(m_root + QStringLiteral("/.") + name + QStringLiteral(".new"));
    const QByteArray linkPath = QFile::encodeName(m_root + QLatin1Char('/') + name);
    ::unlink(temp.constData());
    if (::symlink(QFile::encodeName(target).constData(), temp.constData()) != 0 ||
        ::rename(temp.constData(), linkPath.constData()) != 0) {
        ::unlink(temp.constData());
        return refuse(
            error,
            QStringLiteral("无法切换链接 %1：%2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

bool VersionedTarInstaller::install(const QString& package, int build, qint64 unpackedSize, QString* error) {
    if (build <= 0)
        return refuse(error, QStringLiteral("升级包的版本号无效。"));
    const QString versions = m_root + QStringLiteral("/versions");
    if (!QDir().mkpath(versions))
        return refuse(error, QStringLiteral("无法创建安装目录：") + versions);
    const QString name = QString::number(build);
    const QString finalPath = versions + QLatin1Char('/') + name;
    const QFileInfo existing(finalPath);
    // isSymLink() is asked separately because exists() follows links and is false for one whose
    // target is gone.
    if (existing.isSymLink() || (existing.exists() && !existing.isDir()))
        return refuse(error, QStringLiteral("安装目录中已有同名的非目录项：") + finalPath);
    // The final name is given only after a complete unpacking, so an existing folder is used as it
    // is. If a run stopped between the rename and the links, the next one just sets the links.
    if (!existing.exists()) {
        // Lies beside the final folder, so the rename below stays within one file system.
        const QString partial = versions + QStringLiteral("/.") + name + QStringLiteral(".partial");
        // Clears what an interrupted run left: this call removes a folder, the next one a file or
        // link of that name.
        QDir(partial).removeRecursively();
        QFile::remove(partial);
        if (!QDir().mkdir(partial))
            return refuse(error, QStringLiteral("无法创建安装目录：") + partial);
        QString why;
        if (!unpackFile(package, partial, unpackedSize, &why)) {
            QDir(partial).removeRecursively();
            return refuse(error, why);
        }
        if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(finalPath).constData()) != 0) {
            QDir(partial).removeRecursively();
            return refuse(error, QStringLiteral("无法完成安装：") + finalPath);
        }
    }
    // Relative, so the links still hold when the whole root folder is moved.
    const QString target = QStringLiteral("versions/") + name;
    const QString former = linkTarget(QStringLiteral("current"));
    // Stops before "previous" is touched; otherwise it would point at the current version and
    // rollback() would have nothing to go back to.
    if (former == target)
        return true;
    // "previous" is set first, so if this fails "current" has not moved. Going from 120 to 121,
    // previous becomes versions/120, then current becomes versions/121. On a first installation
    // there is no former version and this step is skipped.
    if (!former.isEmpty() && !setLink(QStringLiteral("previous"), former, error))
        return false;
    return setLink(QStringLiteral("current"), target, error);
}

bool VersionedTarInstaller::rollback(QString* error) {
    const QString previous = linkTarget(QStringLiteral("previous"));
    if (previous.isEmpty())
        return refuse(error, QStringLiteral("没有可以回退的版本：") + m_root + QStringLiteral("/previous"));
    // Checked before the switch, so that "current" is not pointed at a folder that is gone.
    if (!QFileInfo(m_root + QLatin1Char('/') + previous).isDir())
        return refuse(error, QStringLiteral("要回退的版本已不存在：") + previous);
    // Read before setLink() replaces it, as it becomes the new "previous".
    const QString current = linkTarget(QStringLiteral("current"));
    if (!setLink(QStringLiteral("current"), previous, error))
        return false;
    // With current 121 and previous 120, the result is current 120 and previous 121, so a second
    // rollback returns to 121. If this last step fails, the result is false although "current" has
    // already moved.
    if (!current.isEmpty() && current != previous)
        return setLink(QStringLiteral("previous"), current, error);
    return true;
}

} // namespace upd
