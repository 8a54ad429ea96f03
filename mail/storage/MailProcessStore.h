#pragma once
// The process's one store of a kind, made on the first call under a mutex (with a second look
// after taking it) and handed to later calls for the same file only; tests make a store of their
// own the process's store for a while.

#include <QAtomicInteger>
#include <QAtomicPointer>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

template <class Store> class MailStoreInstance {
public:
    // The open store for its own file, null for another file (never another user's store); a
    // store put in place by replace() for any file.
    Store* get(const QString& dbPath, const QString& password) {
        if (Store* p = m_store.loadAcquire())
            return handed(p, dbPath);
        QMutexLocker locker(&m_mutex);
        if (Store* p = m_store.loadAcquire())
            return handed(p, dbPath);
        auto* store = new Store(dbPath, password);
        m_store.storeRelease(store);
        return store;
    }
    Store* replace(Store* store) {
        QMutexLocker locker(&m_mutex);
        m_replaced.storeRelease(store != nullptr);
        return m_store.fetchAndStoreAcquire(store);
    }

private:
    Store* handed(Store* open, const QString& dbPath) const {
        return m_replaced.loadAcquire() || open->dbPath() == dbPath ? open : nullptr;
    }

    QMutex m_mutex;
    QAtomicPointer<Store> m_store;
    QAtomicInteger<bool> m_replaced{false};
};

// The two static members every mail store has.
template <class Store> class MailProcessStore {
public:
    // The process's store; the path and password of the first call are kept until it is closed, and
    // a call for another file gets null.
    static Store* instance(const QString& dbPath, const QString& password) {
        return holder().get(dbPath, password);
    }
    // Makes `store` the process's store (null: the next instance() makes one) and returns the
    // one it replaces. For tests that play two users in one process.
    static Store* replaceInstance(Store* store) { return holder().replace(store); }
    // Deletes the process's store (sign-out); the next instance() opens anew.
    static void closeInstance() { delete holder().replace(nullptr); }

private:
    static MailStoreInstance<Store>& holder() {
        static MailStoreInstance<Store> h;
        return h;
    }
};
