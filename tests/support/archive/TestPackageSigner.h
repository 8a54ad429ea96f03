#pragma once
// An Ed25519 key pair made at run time, signing package descriptions for tests and the demo
// service.

#include <QByteArray>

class TestPackageSigner {
public:
    // A fresh key; valid() is false when the crypto library refused.
    TestPackageSigner();

    bool valid() const { return m_public.size() == 32; }
    QByteArray publicKey() const { return m_public; } // raw, 32 bytes
    QByteArray sign(const QByteArray& message) const; // raw, 64 bytes

private:
    QByteArray m_private;
    QByteArray m_public;
};
