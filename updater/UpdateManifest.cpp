/*
 * Decides whether a package description may be used. check() decodes the key, the description and
 * the signature, verifies the signature over the decoded bytes, and only then parses them and
 * compares platform and build. The results are collected in a local object and copied out at the
 * end, so a refused description leaves the caller's object as it was.
 */
#include "updater/UpdateManifest.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>

#include <cmath>
#include <memory>

#include "updater/UpdateRecords.h"

namespace upd {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;
// Above any real package; also keeps the sizes exact in a JSON double.
constexpr double kMaxBytes = 64.0 * 1024 * 1024 * 1024;

// Accepts whole numbers from 1 to kMaxBytes. A missing value, a number written as a string, 0 or
// 1.5 gives false and leaves `out` alone.
bool readCount(const QJsonObject& o, const char* key, qint64& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range is tested before the cast below, because casting a double that does not fit the
    // integer type is undefined.
    if (!(d > 0 && d <= kMaxBytes) || std::floor(d) != d)
        return false;
    out = qint64(d);
    return true;
}

// Capital letters are refused, so a digest has just one accepted spelling.
bool isLowerHex(const QString& text, int length) {
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Strict Base64: a text that does not round-trip is refused rather than read leniently.
QByteArray strictBase64(const QString& text) {
    const QByteArray raw = text.toLatin1();
    const QByteArray decoded = QByteArray::fromBase64(raw);
    // fromBase64() skips characters it does not know: "QUJD" with a line end still decodes to
    // "ABC", but encodes back to "QUJD" without it, so it is refused. Callers see a refusal as an
    // empty array.
    return decoded.toBase64() == raw ? decoded : QByteArray();
}

} // namespace

bool UpdateManifest::isSafeFileName(const QString& name) {
    // The ending alone is 7 characters, so a longer name is required: "a.tar.gz" is the shortest
    // that passes. With no "/" in the allowed set below, a name cannot point into another folder.
    if (!name.endsWith(QLatin1String(".tar.gz")) || name.size() <= 7 || name.size() > 128)
        return false;
    if (name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                        c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

bool UpdateManifest::parse(const QByteArray& json, UpdateManifest& out, QString* error) {
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, QStringLiteral("升级描述无法读取。"));
    const QJsonObject o = doc.object();
    UpdateManifest m;
    const QJsonValue platform = o.value(QLatin1String("platform"));
    const QJsonValue edition = o.value(QLatin1String("edition"));
    const QJsonValue file = o.value(QLatin1String("file"));
    const QJsonValue sha = o.value(QLatin1String("sha256"));
    const QJsonValue desc = o.value(QLatin1String("desc"));
    const QJsonValue build = o.value(QLatin1String("build"));
    // These four must be present with the right type. The edition and the notes are optional: when
    // missing or not a string they become empty strings.
    if (!platform.isString() || !file.isString() || !sha.isString() || !build.isDouble())
        return fail(error, QStringLiteral("升级描述不完整。"));
    const double b = build.toDouble();
    // The largest build let through is 2147483646, so the cast to int below cannot overflow.
    if (!(b > 0 && b < 2147483647.0) || std::floor(b) != b)
        return fail(error, QStringLiteral("升级描述的版本号无效。"));
    m.build = int(b);
    m.platform = platform.toString();
    m.edition = edition.toString();
    m.file = file.toString();
    m.sha256 = sha.toString();
    m.desc = desc.toString();
    if (!readCount(o, "size", m.size) || !readCount(o, "unpacked_size", m.unpackedSize))
        return fail(error, QStringLiteral("升级描述的大小无效。"));
    if (!isLowerHex(m.sha256, 64))
        return fail(error, QStringLiteral("升级描述的摘要无效。"));
    if (!isSafeFileName(m.file))
        return fail(error, QStringLiteral("升级描述的文件名无效。"));
    out = m;
    return true;
}

bool UpdateManifest::verifySignature(const QByteArray& message, const QByteArray& signature,
                                     const QByteArray& publicKey) {
    // The key length must be checked first: the OpenSSL call below is told kKeyBytes, not the
    // array's own size, and would read past the end of a shorter key.
    if (publicKey.size() != kKeyBytes || signature.size() != kSignatureBytes)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), kKeyBytes),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named here, and the message has to be passed
    // whole in one call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // The call can return 0 or a negative number on failure, so the result is compared with 1 and
    // not used as a truth value.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size())) == 1;
}

bool UpdateManifest::check(const UpdatePatchInfo& patch, const QString& publicKeyBase64,
                           const QString& platform, int localBuild, UpdateManifest& out, QString* error) {
    const QByteArray key = strictBase64(publicKeyBase64);
    if (key.size() != kKeyBytes)
        return fail(error,
                    QStringLiteral("本机没有配置有效的升级公钥（update/publicKey），不能验证升级包。"));
    const QByteArray manifest = strictBase64(patch.manifest);
    const QByteArray signature = strictBase64(patch.signature);
    // Comes before parse(), so the JSON reader is not given bytes that the key has not signed.
    if (manifest.isEmpty() || signature.isEmpty() || !verifySignature(manifest, signature, key))
        return fail(error, QStringLiteral("升级包的签名无效，已拒绝升级。"));
    UpdateManifest m;
    if (!parse(manifest, m, error))
        return false;
    // An exact comparison: "linux" does not match "Linux".
    if (m.platform != platform)
        return fail(error, QStringLiteral("升级包不适用于本平台（%1）。").arg(platform));
    // An equal build is refused too, so an old description with a valid signature cannot take the
    // installation back. With local build 120, 120 is refused and 121 passes.
    if (m.build <= localBuild)
        return fail(error,
                    QStringLiteral("升级包的版本（%1）不高于本机版本（%2）。").arg(m.build).arg(localBuild));
    out = m;
    return true;
}

} // namespace upd
