#pragma once
// What runs after each sign-in for the sync managers (managers made and connected to the
// engine's logins, the first conversation sync). The session settings are the main window's
// request.

class QString;
class SyncManager;
class ZulMsgManager;

namespace SyncStartup {
// After each sign-in, once the main window is shown, with the session's task sync (null: none);
// from then on a task store set aside is refilled at once (storeSetAside).
void afterLogin(ZulMsgManager* engine, SyncManager* tasks);
// A store file at `path` was set aside as damaged and made new (any thread): the user's task
// store is filled again from the start by the session's task sync at once, as at a first
// sign-in, not at the next sign-in. A chain already paging finds the new store itself.
void storeSetAside(const QString& path);
} // namespace SyncStartup
