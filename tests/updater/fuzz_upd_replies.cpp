// Feeds arbitrary bytes through the updater's check-reply reader and its package-description
// reader, bare and inside the reply shapes they are found in. A description that reads must
// name a bare package file and sizes within bounds.
#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzJsonGen.h"
#include "updater/ActGetAppUpdateInfo.h"
#include "updater/UpdateManifest.h"

namespace {

void require(bool ok) {
    if (!ok)
        __builtin_trap();
}

void readReply(const QByteArray& body) {
    upd::ActGetAppUpdateInfoRsp rsp;
    upd::ActGetAppUpdateInfo::parseReply(body, QStringLiteral("Linux"), rsp);
    require(!rsp.hasUpdate || rsp.isSucced);
    require(rsp.hasUpdate || rsp.patch.url.isEmpty());
    bool number = false;
    rsp.patch.build.toInt(&number);
    require(!rsp.hasUpdate || number);
}

void readManifest(const QByteArray& json) {
    upd::UpdateManifest m;
    QString why;
    if (!upd::UpdateManifest::parse(json, m, &why)) {
        require(!why.isEmpty());
        return;
    }
    require(upd::UpdateManifest::isSafeFileName(m.file));
    require(!m.file.contains(QLatin1Char('/')) && !m.file.contains(QLatin1String("..")));
    require(m.size > 0 && m.unpackedSize > 0 && m.build > 0 && m.sha256.size() == 64);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    readReply(bytes);
    readReply("{\"result\":0,\"patch\":" + bytes + "}");
    readReply("{\"result\":-10100,\"version_info\":{\"add_upgrade_package:Linux\":{\"package\":" + bytes +
              "}}}");
    readManifest(bytes);
    // Replies and descriptions made of the readers' own keys reach past the JSON parser.
    FuzzJsonGen reply(data, size,
                      {"result", "msg", "app", "patch", "version_info", "add_upgrade_package:Linux",
                       "package", "build", "url", "size", "desc", "manifest", "signature", "id", "name"},
                      {"http://127.0.0.1/p.tar.gz", "101", "Linux"});
    readReply(QJsonDocument(reply.object(4)).toJson(QJsonDocument::Compact));
    FuzzJsonGen manifest(data, size,
                         {"platform", "build", "edition", "file", "size", "sha256", "unpacked_size", "desc"},
                         {"Linux", "QuorVane-1.0.1-linux.tar.gz", "../x.tar.gz", "a/b.tar.gz", "x.sh",
                          ".tar.gz", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"});
    readManifest(QJsonDocument(manifest.object(1)).toJson(QJsonDocument::Compact));
    readManifest("{\"platform\":\"Linux\",\"build\":101,\"size\":5,\"unpacked_size\":9,\"sha256\":\"" +
                 QByteArray(64, 'a') + "\",\"file\":" + bytes + "}");
    return 0;
}
