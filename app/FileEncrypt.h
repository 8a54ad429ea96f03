#pragma once
// Whole-file AES encryption on worker threads (one thread per file), and the encrypted form of
// an open file chunk by chunk. Files are cut into 102400-byte blocks, each encrypted with
// AES-256 in ECB mode under a key derived from the caller's key text; the last block carries
// PKCS#7 padding, so decryption gives back exactly the original bytes.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

namespace FileCrypto {
constexpr int kBlockSize = 102400;

// The 12-character key suffix (setting "crypto/fileKeySuffix").
QString keySuffix();
// 32 bytes: the lower-case hex MD5 of key text + suffix.
QByteArray deriveKey(const QString& keyText);

// Raw-key buffer cipher; the key must be 16, 24 or 32 bytes, else the result is empty.
// `last` pads (encrypt) or removes the padding (decrypt); inner blocks are multiples of 16.
// Decrypting a last block with bad padding gives an empty buffer and sets *ok false.
QByteArray encryptBuffer(const QByteArray& data, const QByteArray& key, bool last);
QByteArray decryptBuffer(const QByteArray& data, const QByteArray& key, bool last, bool* ok = nullptr);

QByteArray encryptChunk(const QByteArray& data, const QString& keyText, bool last);
QByteArray decryptChunk(const QByteArray& data, const QString& keyText, bool last, bool* ok = nullptr);
} // namespace FileCrypto

class EncryptWorker : public QObject {
    Q_OBJECT
public:
    EncryptWorker(const QString& source, const QString& destination, const QString& keyText, int blockSize);

public slots:
    void doWork();

signals:
    void encryptFinished(bool success);

private:
    QString m_source, m_destination, m_keyText;
    int m_blockSize;
};

class DecryptWorker : public QObject {
    Q_OBJECT
public:
    DecryptWorker(const QString& source, const QString& destination, const QString& keyText, int blockSize);

public slots:
    void doWork();

signals:
    void decryptFinished(bool success);

private:
    QString m_source, m_destination, m_keyText;
    int m_blockSize;
};

class EncryptFileManager : public QObject {
    Q_OBJECT
public:
    explicit EncryptFileManager(QObject* parent = nullptr);

    // False at once (nothing started) when a path is empty; the outcome arrives by signal.
    bool encryptFile(const QString& source, const QString& destination, const QString& keyText);
    bool decryptFile(const QString& source, const QString& destination, const QString& keyText);

    bool openFile(const QString& path);
    void closeFile();
    // Encrypted chunk at offset; returns the next offset, or -1 when there is none.
    qint64 readEncryptedChunk(QByteArray& chunk, qint64 offset, const QString& keyText);

signals:
    void encryptFileFinished(bool success);
    void decryptFileFinished(bool success);

private:
    QFile m_file;
};
