#include "login/PhotoPath.h"

#include <QMutex>
#include <QSet>

namespace {
QString sharedFolder(const QString& folder) {
    static QMutex lock;
    static QSet<QString> folders;
    QMutexLocker locked(&lock);
    const auto it = folders.constFind(folder);
    if (it != folders.constEnd())
        return *it;
    folders.insert(folder);
    return folder;
}
} // namespace

PhotoPath PhotoPath::fromPath(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || path.startsWith(QLatin1String(":/")))
        return PhotoPath(QString(), path);
    return PhotoPath(sharedFolder(path.left(slash + 1)), path.mid(slash + 1));
}

QString PhotoPath::path() const { return m_folder.isEmpty() ? m_name : m_folder + m_name; }
