#pragma once
// The synchronisations of a session the test sets up (none by default).

#include "sync/SessionSyncs.h"

class FakeSessionSyncs : public SessionSyncs {
public:
    SyncManager* taskSync() const override { return tasks; }
    SyncInBoxManager* mailSync() const override { return mail; }

    SyncManager* tasks = nullptr;
    SyncInBoxManager* mail = nullptr;
};
