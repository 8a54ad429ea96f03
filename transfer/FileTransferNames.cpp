/*
 * Turns a peer's file name into a local file in steps: safeFileName reduces it to one bounded
 * name, receiveFolder supplies the folder, and createTempFile or createUuidTempFile reserves an
 * empty file for the data. Once the data is whole, renameToFreeName moves it to its target or a
 * numbered neighbour. No state is kept between calls, and a failure to create or rename is
 * reported as an empty string.
 */
#include "transfer/FileTransferNames.h"

#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace FileTransferNames {

QString fallbackName() { return QStringLiteral("未命名文件"); }

QString safeFileName(const QString& peerName) {
    QString name = peerName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "..\..\a.txt" becomes "a.txt"; a name ending in a separator leaves "" and so gets the
    // fallback.
    name = name.section(QLatin1Char('/'), -1);
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return fallbackName();
    }
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fallbackName();
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    // Too long: the base is cut, a short suffix is kept.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The suffix counts with its dot and may be 16 characters long; a leading dot, as in
    // ".profile", starts no suffix.
    QString suffix = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString base = suffix.isEmpty() ? name : name.left(dot);
    // The limit is in UTF-8 bytes: 100 three-byte characters plus ".txt" make 304, so the base
    // shrinks to 65 characters, 199 bytes in all.
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > kMaxNameBytes) {
        base.chop(1);
        // A character outside the basic plane takes two QChars; half of one must not remain.
        if (!base.isEmpty() && base.at(base.size() - 1).isHighSurrogate())
            base.chop(1);
    }
    return base.isEmpty() ? fallbackName() : base + suffix;
}

QString receiveFolder() {
    const QString setting = getTransferSavePath();
    if (!setting.isEmpty() && QDir(setting + QLatin1Char('/')).exists())
        return QDir::cleanPath(setting) + QLatin1Char('/');
    QString folder = fileRecvDir();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString numberedPath(const QString& path, int n) {
    if (n <= 0)
        return path;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString mark = QStringLiteral("(%1)").arg(n);
    // "/d/a.txt" with 2 gives "/d/a(2).txt", but "/d/.rc" and "/d.x/a" have no usable dot in the
    // file name and get the mark at the end.
    if (dot <= slash + 1)
        return path + mark;
    return path.left(dot) + mark + path.mid(dot);
}

QString createTempFile(const QString& basePath) {
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = numberedPath(basePath + QStringLiteral(".temp"), n);
        // exists() follows links and is false for a dangling one, hence the second test.
        if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink())
            continue;
        QFile f(candidate);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return candidate;
        }
        if (!QFileInfo(candidate).exists())
            return QString(); // the folder cannot be written
    }
    return QString();
}

QString createUuidTempFile(const QString& folder) {
    QString dir = QFileInfo(folder).absoluteFilePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    for (int i = 0; i < 5; ++i) {
        const QString candidate = dir + QUuid::createUuid().toString();
        QFile f(candidate);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return candidate;
        }
    }
    return QString();
}

QString renameToFreeName(const QString& temp, const QString& target) {
    if (temp.isEmpty() || !QFileInfo::exists(temp))
        return QString();
    if (temp == target)
        return target;
    for (int n = 0; n < 10000; ++n) {
        const QString candidate = numberedPath(target, n);
        if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink())
            continue;
        return QFile::rename(temp, candidate) ? candidate : QString();
    }
    return QString();
}

} // namespace FileTransferNames
