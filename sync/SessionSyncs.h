#pragma once
// The signed-in user's task and mail synchronisations, for readers made before anyone signs in
// (the work area's pages, the standalone windows' services) or without a session of their own.
// The program's root answers from the session of the moment: null before sign-in and once the
// session's work ended, a second sign-in's managers after it. Main thread.

class SyncInBoxManager;
class SyncManager;

class SessionSyncs {
public:
    virtual ~SessionSyncs() = default;
    virtual SyncManager* taskSync() const = 0;
    virtual SyncInBoxManager* mailSync() const = 0;
};
