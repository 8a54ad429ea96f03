#include "platform/DataProtection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QByteArray kMagic("QVP1");

std::atomic<DataProtection*> g_installedProtection{nullptr};

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

bool readAll(int fd, char* out, int size) {
    int got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += int(n);
    }
    return true;
}

bool writeAll(int fd, const char* data, int size) {
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

enum class KeyRead { Ok, Failed, WrongSize };

// Reads the key only from a regular file of ours. A file that others may read is narrowed to
// 0600 first: the key is then as private as a new one would be, and what it sealed stays open.
KeyRead readKeyFile(const QByteArray& path, QByteArray& key, QString* error) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("cannot open the key file: ") + errnoText());
        return KeyRead::Failed;
    }
    struct stat st;
    KeyRead result = KeyRead::Ok;
    if (::fstat(fd, &st) != 0) {
        setError(error, QStringLiteral("cannot read the key file: ") + errnoText());
        result = KeyRead::Failed;
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        setError(error, QStringLiteral("the key file is not a file of this user"));
        result = KeyRead::Failed;
    } else if ((st.st_mode & (S_IRWXG | S_IRWXO)) && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        setError(error, QStringLiteral("the key file may be read by other users: ") + errnoText());
        result = KeyRead::Failed;
    } else if (st.st_size != kKeySize) {
        setError(error, QStringLiteral("the key file is damaged"));
        result = KeyRead::WrongSize;
    }
    if (result == KeyRead::Ok) {
        key.resize(kKeySize);
        if (!readAll(fd, key.data(), kKeySize)) {
            setError(error, QStringLiteral("cannot read the key file"));
            result = KeyRead::Failed;
        }
    }
    ::close(fd);
    return result;
}

// Keeps a damaged key file for inspection instead of overwriting it.
bool moveAside(const QString& path, QString* error) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        setError(error, QStringLiteral("cannot move the damaged key file aside: ") + errnoText());
        return false;
    }
    return true;
}

// Writes a new key under a temporary name and links it into place, so a second process racing
// with this one either wins or reads the winner's complete key, never half a file.
bool createKeyFile(const QByteArray& path, QString* error) {
    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1) {
        setError(error, QStringLiteral("no random source for the key"));
        return false;
    }
    QByteArray tmpl = path + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data()); // mode 0600
    if (fd < 0) {
        setError(error, QStringLiteral("cannot create the key file: ") + errnoText());
        return false;
    }
    bool ok =
        ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, key.constData(), kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok && ::link(tmpl.constData(), path.constData()) != 0 && errno != EEXIST) {
        setError(error, QStringLiteral("cannot create the key file: ") + errnoText());
        ok = false;
    }
    ::unlink(tmpl.constData());
    if (!ok && error && error->isEmpty())
        setError(error, QStringLiteral("cannot write the key file"));
    return ok;
}

} // namespace

DataProtection::~DataProtection() = default;

DataProtection* DataProtection::instance() {
    if (DataProtection* p = g_installedProtection.load())
        return p;
    static LinuxDataProtection defaultProtection;
    return &defaultProtection;
}

DataProtection* DataProtection::install(DataProtection* protection) {
    return g_installedProtection.exchange(protection);
}

LinuxDataProtection::LinuxDataProtection(const QString& keyFilePath) : m_keyFile(keyFilePath) {}

QString LinuxDataProtection::defaultKeyFilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/QuorVane/protect.key");
}

bool LinuxDataProtection::looksLikeBlob(const QByteArray& blob) {
    return blob.size() >= kMagic.size() + kNonceSize + kTagSize && blob.startsWith(kMagic);
}

bool LinuxDataProtection::loadKey(QString* error) {
    if (!m_key.isEmpty())
        return true;
    if (m_keyFile.isEmpty()) {
        setError(error, QStringLiteral("no key file"));
        return false;
    }
    const QString folder = QFileInfo(m_keyFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("cannot create the key folder ") + folder);
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    const QByteArray path = QFile::encodeName(m_keyFile);
    if (::access(path.constData(), F_OK) != 0 && !createKeyFile(path, error))
        return false;
    QByteArray key;
    KeyRead read = readKeyFile(path, key, error);
    if (read == KeyRead::WrongSize) {
        // Nothing sealed under a cut or padded key can be opened again: start over with a new
        // key rather than fail at every start.
        if (!moveAside(m_keyFile, error) || !createKeyFile(path, error))
            return false;
        read = readKeyFile(path, key, error);
        m_keyReplaced = read == KeyRead::Ok;
    }
    if (read != KeyRead::Ok)
        return false;
    m_key = key;
    return true;
}

bool LinuxDataProtection::takeKeyReplaced() {
    QMutexLocker locker(&m_mutex);
    const bool replaced = m_keyReplaced;
    m_keyReplaced = false;
    return replaced;
}

bool LinuxDataProtection::protect(const QByteArray& secret, QByteArray& blob, QString* error) {
    QMutexLocker locker(&m_mutex);
    if (!loadKey(error))
        return false;
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1) {
        setError(error, QStringLiteral("no random source"));
        return false;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray cipher(secret.size() + 16, '\0');
    QByteArray tag(kTagSize, '\0');
    int len = 0;
    int total = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key,
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(kMagic.constData()), kMagic.size()) == 1;
    if (ok && !secret.isEmpty()) {
        ok =
            EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len,
                              reinterpret_cast<const unsigned char*>(secret.constData()), secret.size()) == 1;
        total = len;
    }
    ok = ok &&
         EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok) {
        setError(error, QStringLiteral("encryption failed"));
        return false;
    }
    cipher.truncate(total);
    blob = kMagic + nonce + cipher + tag;
    return true;
}

bool LinuxDataProtection::unprotect(const QByteArray& blob, QByteArray& secret, QString* error) {
    if (!looksLikeBlob(blob)) {
        setError(error, QStringLiteral("not a protected value"));
        return false;
    }
    QMutexLocker locker(&m_mutex);
    if (!loadKey(error))
        return false;
    const QByteArray nonce = blob.mid(kMagic.size(), kNonceSize);
    const QByteArray cipher =
        blob.mid(kMagic.size() + kNonceSize, blob.size() - kMagic.size() - kNonceSize - kTagSize);
    QByteArray tag = blob.right(kTagSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    QByteArray plain(cipher.size() + 16, '\0');
    int len = 0;
    int total = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key,
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(kMagic.constData()), kMagic.size()) == 1;
    if (ok && !cipher.isEmpty()) {
        ok =
            EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                              reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size()) == 1;
        total = len;
    }
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
    // The tag check happens here: a changed byte anywhere, or another key, ends in failure.
    ok = ok &&
         EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + total, &len) == 1;
    if (!ok) {
        setError(error, QStringLiteral("the protected value is damaged or was made under another key"));
        return false;
    }
    total += len;
    plain.truncate(total);
    secret = plain;
    return true;
}

bool FakeDataProtection::protect(const QByteArray& secret, QByteArray& blob, QString* error) {
    ++protectCalls;
    if (!available) {
        setError(error, QStringLiteral("protection unavailable"));
        return false;
    }
    QByteArray reversed;
    for (int i = secret.size() - 1; i >= 0; --i)
        reversed += secret.at(i);
    blob = QByteArray("FAKE:") + reversed;
    return true;
}

bool FakeDataProtection::unprotect(const QByteArray& blob, QByteArray& secret, QString* error) {
    if (!available || !blob.startsWith("FAKE:")) {
        setError(error, QStringLiteral("cannot unprotect"));
        return false;
    }
    const QByteArray body = blob.mid(5);
    secret.clear();
    for (int i = body.size() - 1; i >= 0; --i)
        secret += body.at(i);
    return true;
}
