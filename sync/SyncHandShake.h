#pragma once
// Loads the complete comment lists of tasks new to the task store: the versioned comment sync
// only brings comments above the stored version, so a task the user was just added to would
// miss its older comments. Any thread may hand over a list; the work runs from this object's
// thread (the GUI thread) and a worker thread of its own.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DBTask;
class HandShakeWorker;

class SyncHandShake : public QObject {
    Q_OBJECT
public:
    // store: where pages are written (asked on the worker thread; null while closed).
    explicit SyncHandShake(std::function<DBTask*()> store, QObject* parent = nullptr);
    ~SyncHandShake() override;

    // Any thread. Replaces the tasks of an earlier list that have not started yet.
    void getCmmtsByIds(const QList<QString>& ids);

signals:
    void sigGetCmmtsByIds(QList<QString> lstIds);

private slots:
    void sigHandle(QList<QString> lstIds);

private:
    std::function<DBTask*()> m_store;
    HandShakeWorker* m_pFetcher = nullptr;
};
