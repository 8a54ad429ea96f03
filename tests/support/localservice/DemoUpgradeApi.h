#pragma once
// The update area of the local demo service, answered before sign-in (the updater never signs
// in): "app/check_upgrade.json" offers build 101 to every build below it, with its signed
// description, and answers an empty "patch" to the others; "downloads/<package>" serves the
// package, honouring Range. At start it makes a fresh Ed25519 key and the package, seeds
// "<folder>/install" with build 100 as "current", and writes the public key and the install
// root into the settings file.

#include <QByteArray>

#include "tests/support/localservice/LocalDemoService.h"

class DemoUpgradeApi {
public:
    static constexpr int kOfferedBuild = 101;
    static constexpr int kInstalledBuild = 100;
    static constexpr const char* kPackageName = "QuorVane-1.0.1-linux.tar.gz";

    // The endpoint to register with the service as a public one.
    static DemoEndpoint install(LocalDemoService* service);

    // A package of `build`: "bin/Config.xml" of that build and "README.txt".
    static QByteArray makePackage(int build, qint64* unpackedBytes);
    // The description of `package` that the check reply carries, signed.
    static QByteArray manifestFor(const QByteArray& package, int build, qint64 unpackedBytes);
};
