#pragma once
// Installs a verified package with the installer the installation names ("update/installer"):
// "versioned-tar" unpacks it into the install root; an absolute program path is started
// detached, without a shell, with the package as its one argument. After a "versioned-tar"
// install the installation's "Config.xml" names the new build.

#include <QString>

namespace upd {

class UpdateManifest;

class PackageInstaller {
public:
    enum Outcome { Installed, Started, Kept, Failed };

    // `message` gets the text for the user in every case.
    static Outcome install(const QString& package, const UpdateManifest& manifest, QString* message);
    // A package known only by the check reply's MD5: the downloaded file is the installer and
    // is started detached. False when it could not be started.
    static bool startPackage(const QString& package);
};

} // namespace upd
