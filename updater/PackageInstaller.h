#pragma once
// Installs a verified package with the installer the installation names ("update/installer"):
// "versioned-tar" unpacks it into the install root; an absolute program path is started
// detached, without a shell, with the package as its one argument.

#include <QString>

namespace upd {

class UpdateManifest;

class PackageInstaller {
public:
    enum Outcome { Installed, Started, Kept, Failed };

    // `message` gets the text for the user in every case.
    static Outcome install(const QString& package, const UpdateManifest& manifest, QString* message);
};

} // namespace upd
