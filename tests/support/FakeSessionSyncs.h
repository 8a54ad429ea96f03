#pragma once
// The synchronisations of a session the test sets up (none by default).

#include "sync/SessionSyncs.h"

class FakeSessionSyncs : public SessionSyncs {
public:
    FakeSessionSyncs() = default;
    explicit FakeSessionSyncs(SyncManager* taskSync, SyncInBoxManager* mailSync = nullptr)
        : tasks(taskSync), mail(mailSync) {}
    SyncManager* taskSync() const override { return tasks; }
    SyncInBoxManager* mailSync() const override { return mail; }

    SyncManager* tasks = nullptr;
    SyncInBoxManager* mail = nullptr;
};
