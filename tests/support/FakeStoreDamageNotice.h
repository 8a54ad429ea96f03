#pragma once
// Records every store file set aside (its path and where it went), from any thread.

#include "storage/StoreDamageNotice.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QStringList>

class FakeStoreDamageNotice : public StoreDamageNotice {
public:
    void storeSetAside(const QString& path, const QString& aside) override {
        QMutexLocker locker(&m_lock);
        setAside << qMakePair(path, aside);
    }
    // Where each file went.
    QStringList asides() const {
        QStringList out;
        for (const auto& p : setAside)
            out << p.second;
        return out;
    }

    QList<QPair<QString, QString>> setAside;

private:
    QMutex m_lock;
};
