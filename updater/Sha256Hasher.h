#pragma once
// SHA-256 through libcrypto (which uses the processor's hash instructions), computed on a
// thread of its own: a package is hashed as it arrives, and handing each chunk over (an
// implicitly shared QByteArray) keeps the hash off the GUI thread, in step with the network.
// All methods belong to the owner's thread; the worker only ever touches the queue and the
// digest context under the lock's hand-over.

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct evp_md_ctx_st;

namespace upd {

class Sha256Hasher {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void reset();
    // Waits while the worker is a few megabytes behind, so a fast source never piles up.
    void addData(const QByteArray& data);
    // Lower-case hex of the digest of everything added since the last reset; waits for the
    // chunks still queued. The hasher must be reset before it is used again.
    QByteArray hexResult();

private:
    void run();
    void drain(std::unique_lock<std::mutex>& lock);

    evp_md_ctx_st* m_ctx;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::condition_variable m_room;
    std::deque<QByteArray> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace upd
