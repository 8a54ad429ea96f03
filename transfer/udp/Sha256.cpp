#include "transfer/udp/Sha256.h"

#include <QFile>
#include <QString>

#include <openssl/evp.h>

Sha256::Sha256() : m_ctx(EVP_MD_CTX_new()) { reset(); }

Sha256::~Sha256() { EVP_MD_CTX_free(m_ctx); }

void Sha256::reset() { EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr); }

void Sha256::add(const uint8_t* data, size_t length) {
    if (length > 0)
        EVP_DigestUpdate(m_ctx, data, length);
}

QByteArray Sha256::finish() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(m_ctx, out, &n);
    reset();
    return QByteArray(reinterpret_cast<const char*>(out), int(n));
}

QByteArray Sha256::ofFile(const QString& path, bool* ok) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    Sha256 h;
    QByteArray chunk;
    while (!(chunk = f.read(1 << 20)).isEmpty())
        h.add(reinterpret_cast<const uint8_t*>(chunk.constData()), size_t(chunk.size()));
    if (ok)
        *ok = f.error() == QFileDevice::NoError;
    return h.finish();
}
