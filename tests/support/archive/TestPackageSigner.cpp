/*
 * Makes an Ed25519 key pair with OpenSSL when constructed and signs messages with its private
 * half. Only the raw bytes are kept: sign() builds an OpenSSL key from them at each call, and the
 * unique_ptr deleters free the OpenSSL objects on each way out.
 */
#include "tests/support/archive/TestPackageSigner.h"

#include <openssl/evp.h>

#include <memory>

TestPackageSigner::TestPackageSigner() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            &EVP_PKEY_free);
    if (!key)
        return;
    QByteArray priv(32, '\0');
    QByteArray pub(32, '\0');
    size_t n = 32;
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(priv.data()), &n) != 1 ||
        n != 32)
        return;
    // n goes in as the buffer's room and comes back as the bytes written, so it is set again for
    // the second call.
    n = 32;
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pub.data()), &n) != 1 ||
        n != 32)
        return;
    // Set only when both halves were read; a failed step leaves both empty and valid() false.
    m_private = priv;
    m_public = pub;
}

QByteArray TestPackageSigner::sign(const QByteArray& message) const {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(m_private.constData()),
                                     size_t(m_private.size())),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest stays null and the message is signed in one
    // call, without updates.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return QByteArray();
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()),
                       size_t(message.size())) != 1)
        return QByteArray();
    signature.resize(int(length));
    return signature;
}
