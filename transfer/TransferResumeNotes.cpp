#include "transfer/TransferResumeNotes.h"

#include "app/UserPaths.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

namespace {

const char* const kGroup = "transferResume";

QString keyOf(const QString& tempPath) {
    return QString::fromLatin1(QCryptographicHash::hash(tempPath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

namespace TransferResumeNotes {

void remember(const QString& peer, const QString& name, quint64 size, const QString& tempPath,
              const QString& targetPath) {
    const QString file = userFilePath();
    if (file.isEmpty() || tempPath.isEmpty())
        return;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(kGroup));
    s.beginGroup(keyOf(tempPath));
    s.setValue(QStringLiteral("peer"), peer);
    s.setValue(QStringLiteral("name"), name);
    s.setValue(QStringLiteral("size"), QString::number(size));
    s.setValue(QStringLiteral("temp"), tempPath);
    s.setValue(QStringLiteral("target"), targetPath);
}

bool claim(const QString& peer, const QString& name, quint64 size, Note& out) {
    const QString file = userFilePath();
    if (file.isEmpty())
        return false;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(kGroup));
    bool found = false;
    for (const QString& key : s.childGroups()) {
        s.beginGroup(key);
        const QString temp = s.value(QStringLiteral("temp")).toString();
        const bool same = s.value(QStringLiteral("peer")).toString() == peer &&
                          s.value(QStringLiteral("name")).toString() == name &&
                          s.value(QStringLiteral("size")).toString() == QString::number(size);
        const QString target = s.value(QStringLiteral("target")).toString();
        s.endGroup();
        if (!QFileInfo(temp).isFile()) {
            s.remove(key);
            continue;
        }
        if (same && !found) {
            out.tempPath = temp;
            out.targetPath = target;
            found = true;
            s.remove(key);
        }
    }
    return found;
}

void forget(const QString& tempPath) {
    const QString file = userFilePath();
    if (file.isEmpty() || tempPath.isEmpty())
        return;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(kGroup));
    s.remove(keyOf(tempPath));
}

} // namespace TransferResumeNotes
