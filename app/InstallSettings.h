#pragma once
// Values that belong to the installation rather than to a user: server hosts and ports, the
// application key, built-in passwords moved out of the code, program paths. They come from one
// INI file (QV_INSTALL_SETTINGS, else "QuorVane.ini" beside the program); every key has a
// default, so a missing file means the shipped defaults. A file that cannot be parsed is said
// once, on standard error and in the log, and then read as far as it goes.

#include <QString>
#include <QVariant>

class InstallSettings {
public:
    static QVariant value(const QString& key, const QVariant& defaultValue);
    static QString text(const QString& key, const QString& defaultValue);
    static int number(const QString& key, int defaultValue);
    // A TCP or UDP port: a value outside 1..65535 or no number at all is refused with a log
    // line naming the key and the value, and the default is used.
    static int port(const QString& key, int defaultValue);

    static QString appKey();

    // The file in use; an empty path restores the default lookup.
    static QString filePath();
    static void setFilePath(const QString& path);

    static const char* const kDefaultAppKey;
};
