#include "platform/AutoStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {
// The Exec value of an entry, without its key; empty when there is none.
QString execLineOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    in.setCodec("UTF-8");
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return QString();
}

// Quoting of desktop entries: a path with reserved characters is written in
// double quotes, and inside them '"', '`', '$' and '\' are escaped.
QString quotedArgument(const QString& arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool plain = !arg.isEmpty();
    for (const QChar c : arg)
        if (reserved.contains(c))
            plain = false;
    if (plain)
        return arg;
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    // The entry's own escapes: a backslash in a string value is written twice.
    out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return out;
}
} // namespace

QString autoStartEntryPath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/autostart/") + QCoreApplication::applicationName() +
           QStringLiteral(".desktop");
}

QString autoStartExec() { return quotedArgument(QCoreApplication::applicationFilePath()); }

bool isAutoStart() {
    const QString path = autoStartEntryPath();
    return QFileInfo::exists(path) && execLineOf(path) == autoStartExec();
}

bool setAutoStart(bool on) {
    const QString path = autoStartEntryPath();
    if (!on)
        return !QFileInfo::exists(path) || QFile::remove(path);
    // An entry of that name that runs something else stays as the user left it.
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << QCoreApplication::applicationName() << "\n"
        << "Exec=" << autoStartExec() << "\n"
        << "X-GNOME-Autostart-enabled=true\n";
    out.flush();
    return f.commit();
}
