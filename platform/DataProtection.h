#pragma once
// Protection of small secrets (the remembered password) for the signed-in OS user: a blob that
// only this user on this machine can turn back into the secret, and that fails to open with an
// error when it was changed or made under another key. Nothing is ever passed through as typed.

#include <QByteArray>
#include <QMutex>
#include <QString>

class DataProtection {
public:
    virtual ~DataProtection();

    // False with *error set when the secret could not be protected; blob is then untouched.
    virtual bool protect(const QByteArray& secret, QByteArray& blob, QString* error = nullptr) = 0;
    // False with *error set for a blob that is damaged, foreign or not a blob at all.
    virtual bool unprotect(const QByteArray& blob, QByteArray& secret, QString* error = nullptr) = 0;
    // True when the bytes have the form of this protection's blobs (whether or not they open).
    virtual bool recognises(const QByteArray& blob) const = 0;
    // True once after the key had to be replaced (it was damaged): blobs made before cannot open
    // any more, and whoever keeps them may drop them.
    virtual bool takeKeyReplaced() { return false; }

    // The installed protection, or the default one for the OS user.
    static DataProtection* instance();
    // Installs a protection (null restores the default); returns the one installed before.
    static DataProtection* install(DataProtection* protection);
};

// AES-256-GCM under a random key of the OS user, kept in a file that only the user may read
// (created with mode 0600 in a 0700 folder). Blob: "QVP1", 12-byte nonce, ciphertext, 16-byte tag.
// A key file of the user that others may read is narrowed to 0600 and used; one of the wrong
// size is moved aside as "<key file>.damaged-<yyyyMMdd-HHmmss>" and a new key is made.
class LinuxDataProtection : public DataProtection {
public:
    explicit LinuxDataProtection(const QString& keyFilePath = defaultKeyFilePath());

    bool protect(const QByteArray& secret, QByteArray& blob, QString* error = nullptr) override;
    bool unprotect(const QByteArray& blob, QByteArray& secret, QString* error = nullptr) override;
    bool recognises(const QByteArray& blob) const override { return looksLikeBlob(blob); }
    bool takeKeyReplaced() override;

    // "<config folder>/QuorVane/protect.key" of the OS user.
    static QString defaultKeyFilePath();
    // True when the bytes have the blob's header; says nothing about whether they open.
    static bool looksLikeBlob(const QByteArray& blob);

    QString keyFilePath() const { return m_keyFile; }

private:
    bool loadKey(QString* error);

    QString m_keyFile;
    QMutex m_mutex;
    QByteArray m_key;
    bool m_keyReplaced = false;
};

// For tests: a reversible stand-in that can be told to fail, to show what callers do then.
class FakeDataProtection : public DataProtection {
public:
    bool protect(const QByteArray& secret, QByteArray& blob, QString* error = nullptr) override;
    bool unprotect(const QByteArray& blob, QByteArray& secret, QString* error = nullptr) override;
    bool recognises(const QByteArray& blob) const override { return blob.startsWith("FAKE:"); }

    bool available = true;
    int protectCalls = 0;
};
