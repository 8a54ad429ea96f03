#pragma once
// The installation settings as the updater reads them: the file the client reads
// (QV_INSTALL_SETTINGS, else "QuorVane.ini" beside the program), with the same defaults. The
// updater never links the client's libraries, so this is its own small reader.

#include <QString>
#include <QVariant>

namespace upd {

class UpdSettings {
public:
    static QVariant value(const QString& key, const QVariant& defaultValue);
    static QString text(const QString& key, const QString& defaultValue = QString());

    static QString apiHost();     // "server/apiHost"
    static QString appKey();      // "app/appKey"
    static QString publicKey();   // "update/publicKey": Base64 of the 32-byte Ed25519 key
    static QString platform();    // "update/platform", default "Linux"
    static QString installer();   // "update/installer", default "versioned-tar"
    static QString installRoot(); // "update/installRoot", empty when not set

    static QString filePath();
    // An empty path restores the default lookup.
    static void setFilePath(const QString& path);

    static const char* const kDefaultAppKey;
    static const char* const kVersionedTar;
};

} // namespace upd
