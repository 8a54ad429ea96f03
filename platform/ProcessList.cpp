#include "platform/ProcessList.h"

#include <QDir>
#include <QFileInfo>

ProcProcessList::ProcProcessList(const QString& procRoot) : m_procRoot(procRoot) {}

QList<qint64> ProcProcessList::processIdsOf(const QString& programName) const {
    QList<qint64> ids;
    const QStringList entries = QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        // Processes of other users have unreadable links; they are never our clients.
        const QString target =
            QFileInfo(m_procRoot + QLatin1Char('/') + entry + QStringLiteral("/exe")).symLinkTarget();
        if (target.isEmpty())
            continue;
        QString name = QFileInfo(target).fileName();
        // The kernel marks the link of a replaced executable.
        if (name.endsWith(QLatin1String(" (deleted)")))
            name.chop(10);
        if (name.compare(programName, Qt::CaseInsensitive) == 0)
            ids.append(pid);
    }
    return ids;
}
