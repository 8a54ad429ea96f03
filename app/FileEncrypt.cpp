#include "app/FileEncrypt.h"

#include "app/InstallSettings.h"

#include <QCryptographicHash>
#include <QThread>

#include <openssl/evp.h>

#include <memory>

namespace {

const EVP_CIPHER* cipherFor(int keyLength) {
    switch (keyLength) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    case 32:
        return EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray runCipher(const QByteArray& data, const QByteArray& key, bool encrypt, bool pad, bool* ok) {
    if (ok)
        *ok = false;
    const EVP_CIPHER* cipher = cipherFor(key.size());
    if (!cipher)
        return QByteArray();
    // An inner block that is not a whole number of AES groups cannot be right.
    if (!pad && data.size() % 16 != 0)
        return QByteArray();
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                          nullptr, encrypt ? 1 : 0) != 1)
        return QByteArray();
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    QByteArray out(data.size() + 32, Qt::Uninitialized);
    int n = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(data.constData()),
                         data.size()) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1)
        return QByteArray();
    out.resize(n + tail);
    if (ok)
        *ok = true;
    return out;
}

template <typename Transform>
bool transformFile(const QString& source, const QString& destination, int blockSize, Transform transform) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (blockSize <= 0 || blockSize % 16 != 0)
        return false;
    const qint64 size = in.size();
    qint64 done = 0;
    while (done < size) {
        const QByteArray block = in.read(blockSize);
        // A read error before the end would otherwise loop for ever.
        if (block.isEmpty())
            return false;
        done += block.size();
        bool ok = false;
        const QByteArray result = transform(block, done >= size, &ok);
        if (!ok || out.write(result) != result.size())
            return false;
    }
    return out.flush();
}

} // namespace

namespace FileCrypto {

QString keySuffix() {
    return InstallSettings::text(QStringLiteral("crypto/fileKeySuffix"), QStringLiteral("Qv#FileKey26"));
}

QByteArray deriveKey(const QString& keyText) {
    return QCryptographicHash::hash((keyText + keySuffix()).toUtf8(), QCryptographicHash::Md5).toHex();
}

QByteArray encryptBuffer(const QByteArray& data, const QByteArray& key, bool last) {
    // An empty file stays empty; any other last block grows by 1 to 16 padding bytes.
    if (data.isEmpty() && cipherFor(key.size()))
        return QByteArray();
    return runCipher(data, key, true, last, nullptr);
}

QByteArray decryptBuffer(const QByteArray& data, const QByteArray& key, bool last, bool* ok) {
    if (data.isEmpty() && cipherFor(key.size())) {
        if (ok)
            *ok = true;
        return QByteArray();
    }
    return runCipher(data, key, false, last, ok);
}

QByteArray encryptChunk(const QByteArray& data, const QString& keyText, bool last) {
    return encryptBuffer(data, deriveKey(keyText), last);
}

QByteArray decryptChunk(const QByteArray& data, const QString& keyText, bool last, bool* ok) {
    return decryptBuffer(data, deriveKey(keyText), last, ok);
}

} // namespace FileCrypto

EncryptWorker::EncryptWorker(const QString& source, const QString& destination, const QString& keyText,
                             int blockSize)
    : m_source(source), m_destination(destination), m_keyText(keyText), m_blockSize(blockSize) {}

void EncryptWorker::doWork() {
    const QByteArray key = FileCrypto::deriveKey(m_keyText);
    const bool ok =
        transformFile(m_source, m_destination, m_blockSize, [&](const QByteArray& b, bool last, bool* r) {
            QByteArray out = FileCrypto::encryptBuffer(b, key, last);
            *r = !out.isEmpty();
            return out;
        });
    emit encryptFinished(ok);
}

DecryptWorker::DecryptWorker(const QString& source, const QString& destination, const QString& keyText,
                             int blockSize)
    : m_source(source), m_destination(destination), m_keyText(keyText), m_blockSize(blockSize) {}

void DecryptWorker::doWork() {
    const QByteArray key = FileCrypto::deriveKey(m_keyText);
    const bool ok =
        transformFile(m_source, m_destination, m_blockSize, [&](const QByteArray& b, bool last, bool* r) {
            return FileCrypto::decryptBuffer(b, key, last, r);
        });
    emit decryptFinished(ok);
}

EncryptFileManager::EncryptFileManager(QObject* parent) : QObject(parent) {}

namespace {
template <typename Worker, typename WorkerSignal, typename ManagerSignal>
void startWorker(EncryptFileManager* manager, Worker* worker, WorkerSignal workerDone,
                 ManagerSignal managerDone) {
    auto* thread = new QThread;
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &Worker::doWork);
    QObject::connect(worker, workerDone, manager, managerDone);
    QObject::connect(worker, workerDone, worker, &QObject::deleteLater);
    QObject::connect(worker, workerDone, thread, &QThread::quit);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
} // namespace

bool EncryptFileManager::encryptFile(const QString& source, const QString& destination,
                                     const QString& keyText) {
    if (source.isEmpty() || destination.isEmpty())
        return false;
    startWorker(this, new EncryptWorker(source, destination, keyText, FileCrypto::kBlockSize),
                &EncryptWorker::encryptFinished, &EncryptFileManager::encryptFileFinished);
    return true;
}

bool EncryptFileManager::decryptFile(const QString& source, const QString& destination,
                                     const QString& keyText) {
    if (source.isEmpty() || destination.isEmpty())
        return false;
    startWorker(this, new DecryptWorker(source, destination, keyText, FileCrypto::kBlockSize),
                &DecryptWorker::decryptFinished, &EncryptFileManager::decryptFileFinished);
    return true;
}

bool EncryptFileManager::openFile(const QString& path) {
    closeFile();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

void EncryptFileManager::closeFile() {
    if (m_file.isOpen())
        m_file.close();
}

qint64 EncryptFileManager::readEncryptedChunk(QByteArray& chunk, qint64 offset, const QString& keyText) {
    chunk.clear();
    const qint64 size = m_file.size();
    if (!m_file.isOpen() || offset < 0 || offset >= size)
        return -1;
    if (!m_file.seek(offset))
        return -1;
    const QByteArray data = m_file.read(FileCrypto::kBlockSize);
    if (data.isEmpty())
        return -1;
    const qint64 next = offset + data.size();
    chunk = FileCrypto::encryptChunk(data, keyText, next >= size);
    return next;
}
