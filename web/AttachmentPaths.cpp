/*
 * Reduces foreign file names to a bare name, builds attachment paths from them and checks that a
 * path stays within the user's folders.
 */
#include "web/AttachmentPaths.h"

#include <QDir>
#include <QFileInfo>

#include "app/UserPaths.h"

QString AttachmentPaths::safeFileName(const QString& name) {
    QString base = name;
    // Both separators count on every platform: "..\x/b.txt" and "x\b.txt" both give "b.txt".
    const int cut = qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        base = base.mid(cut + 1);
    base.remove(QChar(0));
    if (base.trimmed().isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    return base;
}

bool AttachmentPaths::isInsideFolder(const QString& folder, const QString& path) {
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps a sibling out: "/u/Temp2/a" does not lie in "/u/Temp". The comparison
    // is of text only, so links must be resolved beforehand.
    return full.startsWith(root + QLatin1Char('/')) && full.size() > root.size() + 1;
}

QString AttachmentPaths::attachmentPath(const QString& fileId, const QString& fileName) {
    const QString dir = taskFileDirFor(fileId);
    const QString name = safeFileName(fileName);
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    const QString path = dir + name;
    return isInsideFolder(dir, path) ? path : QString();
}

bool AttachmentPaths::isOpenableLocalFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    // Links are followed first: a link inside the folders may point anywhere.
    const QString real = info.canonicalFilePath();
    for (const QString& folder : {taskFileDir(), fileRecvDir(), userTempDir()}) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // A folder that does not exist has an empty canonical path and is passed over.
        if (!root.isEmpty() && isInsideFolder(root, real))
            return true;
    }
    return false;
}
