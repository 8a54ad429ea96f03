#include "app/ClearLog.h"

#include "app/UserPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Numbered subfolders (number -> path), in name order; a later equal number does not replace
// the first one met.
QList<QPair<int, QString>> numberedSubfolders(const QString& folder) {
    QList<QPair<int, QString>> out;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& fi : entries) {
        const QString abs = fi.absoluteFilePath();
        const QString name = abs.mid(abs.lastIndexOf(QLatin1Char('/')) + 1);
        bool ok = false;
        const int n = name.toInt(&ok, 10);
        if (ok && n != 0)
            out.append(qMakePair(n, abs));
    }
    return out;
}

int folderEntryCount(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

void removeTree(const QString& path) {
    if (path.isEmpty() || path == QLatin1String("."))
        return;
    QDir d(path);
    if (d.exists())
        d.removeRecursively();
}

} // namespace

ClearLog::ClearLog(const QString& folder, QObject* parent)
    : QObject(parent), m_logRoot(folder.isEmpty() ? logDir() : folder) {
    // Without a log root there is no transport root either (not "/udpTransport").
    if (!m_logRoot.isEmpty())
        m_transportRoot =
            m_logRoot + (m_logRoot.endsWith(QLatin1Char('/')) ? QStringLiteral("udpTransport")
                                                              : QStringLiteral("/udpTransport"));
}

QString ClearLog::keepNewestNumbered(const QString& folder) {
    if (!QDir(folder).exists())
        return QString();
    QString kept;
    int best = 0;
    bool have = false;
    QStringList doomed;
    for (const auto& entry : numberedSubfolders(folder)) {
        if (!have || entry.first > best) {
            if (have)
                doomed << kept;
            kept = entry.second;
            best = entry.first;
            have = true;
        } else {
            doomed << entry.second;
        }
    }
    for (const QString& path : doomed)
        removeTree(path);
    return kept;
}

void ClearLog::keepNewestDays(const QString& yearFolder, int budget) {
    if (!QDir(yearFolder).exists())
        return;
    QMap<int, QString> months;
    for (const auto& entry : numberedSubfolders(yearFolder))
        if (!months.contains(entry.first))
            months.insert(entry.first, entry.second);
    while (!months.isEmpty()) {
        const QString month = months.last();
        months.remove(months.lastKey());
        const int n = folderEntryCount(month);
        if (budget < n) {
            QMap<int, QString> days;
            for (const auto& entry : numberedSubfolders(month))
                if (!days.contains(entry.first))
                    days.insert(entry.first, entry.second);
            int excess = days.size() - budget;
            for (auto it = days.cbegin(); excess > 0 && it != days.cend(); ++it, --excess)
                removeTree(it.value());
            for (const QString& older : months)
                removeTree(older);
            return;
        }
        if (budget == n) {
            for (const QString& older : months)
                removeTree(older);
            return;
        }
        budget -= n;
    }
}

void ClearLog::cleanRoot(const QString& root, int keptDays) {
    if (root.isEmpty())
        return;
    const QString year = keepNewestNumbered(root);
    if (!year.isEmpty())
        keepNewestDays(year, keptDays);
}

ClearLogThread::ClearLogThread(QObject* parent) : QThread(parent) {}

void ClearLogThread::run() {
    ClearLog job;
    ClearLog::cleanRoot(job.logRoot());
    ClearLog::cleanRoot(job.transportRoot());
    const QString beforeLogin = logBeforeLoginDir();
    if (!beforeLogin.isEmpty())
        ClearLog::cleanRoot(beforeLogin);
    emit ClearLogFinished();
}
