#pragma once
// The records of the update check and the package download.

#include <QString>

namespace upd {

struct UpdateAppInfo {
    QString id;
    QString name;
    QString logo;
    QString builder;
    QString site;
    QString desc;
};

// The package as the check reply names it. Only `manifest` and `signature` are trusted, once
// the signature holds; the other fields are shown or, for `url`, only tell where to fetch.
struct UpdatePatchInfo {
    QString md5;
    QString url;
    QString edition;
    QString cmd;
    QString size;
    QString build;
    QString desc;
    QString manifest;  // Base64 of the signed JSON description
    QString signature; // Base64 of the Ed25519 signature over the decoded manifest bytes
};

struct ActGetAppUpdateInfoRsp {
    QString msg;
    bool isSucced = false;
    bool hasUpdate = false;
    QString status;
    UpdateAppInfo app;
    UpdatePatchInfo patch;
};

struct ActFileDownloadReq {
    QString url;
    QString savePath;
    bool overwrite = false;
    bool renameIfExists = false;
    // What the signed description vouches for: the file is kept only with this size and digest.
    qint64 size = 0;
    QString sha256; // 64 lower-case hex digits
    // Without a signed description: the check reply's MD5 (32 hex digits), used only when
    // `sha256` is empty.
    QString md5;
};

struct ActFileDownloadRsp {
    bool cancelled = false;
    bool isSucced = false;
    QString msg;
    QString path;
};

} // namespace upd
