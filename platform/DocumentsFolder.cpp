/*
 * Takes Qt's documents location, or Documents under the home folder when Qt names none, and strips
 * trailing slashes, leaving a lone "/" whole.
 */
#include "platform/DocumentsFolder.h"

#include <QDir>
#include <QStandardPaths>

QString platformDocumentsFolder() {
    QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (p.isEmpty())
        p = QDir::homePath() + QStringLiteral("/Documents");
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}
