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
        asides << aside;
    }

    QList<QPair<QString, QString>> setAside;
    QStringList asides;

private:
    QMutex m_lock;
};
