#include "updater/Sha256Hasher.h"

#include <openssl/evp.h>

namespace upd {

namespace {

constexpr size_t kMaxQueued = 32;

} // namespace

Sha256Hasher::Sha256Hasher() : m_ctx(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr);
    m_thread = std::thread([this] { run(); });
}

Sha256Hasher::~Sha256Hasher() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
    EVP_MD_CTX_free(m_ctx);
}

void Sha256Hasher::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        const QByteArray chunk = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
        m_room.notify_one();
        lock.unlock();
        EVP_DigestUpdate(m_ctx, chunk.constData(), size_t(chunk.size()));
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

void Sha256Hasher::drain(std::unique_lock<std::mutex>& lock) {
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void Sha256Hasher::reset() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.clear();
    drain(lock);
    EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr);
}

void Sha256Hasher::addData(const QByteArray& data) {
    if (data.isEmpty())
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_room.wait(lock, [this] { return m_queue.size() < kMaxQueued; });
        m_queue.push_back(data);
    }
    m_wake.notify_one();
}

QByteArray Sha256Hasher::hexResult() {
    std::unique_lock<std::mutex> lock(m_mutex);
    drain(lock);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_ctx, digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

} // namespace upd
