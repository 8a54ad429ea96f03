#pragma once
// The signed description of a package. The check reply carries it as Base64 JSON with an
// Ed25519 signature over exactly those bytes; only a description that a key of the
// installation vouches for is used, and only its values decide what is fetched and installed.

#include <QByteArray>
#include <QString>

namespace upd {

struct UpdatePatchInfo;

class UpdateManifest {
public:
    QString platform;
    int build = 0;
    QString edition;
    QString file; // bare name of [A-Za-z0-9._-] ending ".tar.gz"
    qint64 size = 0;
    QString sha256; // 64 lower-case hex digits
    qint64 unpackedSize = 0;
    QString desc;

    // Reads the JSON description; false (with a reason) for anything malformed.
    static bool parse(const QByteArray& json, UpdateManifest& out, QString* error);
    // Ed25519 over `message` with the 32-byte raw public key.
    static bool verifySignature(const QByteArray& message, const QByteArray& signature,
                                const QByteArray& publicKey);
    // The whole check of a package record: key, signature, description, platform and build.
    // False with the text for the user.
    static bool check(const UpdatePatchInfo& patch, const QString& publicKeyBase64, const QString& platform,
                      int localBuild, UpdateManifest& out, QString* error);
    static bool isSafeFileName(const QString& name);
};

} // namespace upd
