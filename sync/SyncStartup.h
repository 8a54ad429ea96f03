#pragma once
// What runs after each sign-in for the sync managers (managers made and connected to the
// engine's logins, the first conversation sync). The session settings are the main window's
// request.

class QString;
class SyncManager;
class ZulMsgManager;

namespace SyncStartup {
// After each sign-in, once the main window is shown, with the session's task sync (null: none);
// from then on a task store set aside is refilled at once by it (refillOnDamage).
void afterLogin(ZulMsgManager* engine, SyncManager* tasks);
// From now on, when a store file was set aside as damaged and made new (any thread), the user's
// task store is filled again from the start by `tasks` at once, as at a first sign-in, not at the
// next sign-in; a chain already paging finds the new store itself. Null, or `tasks` gone: by
// nobody.
void refillOnDamage(SyncManager* tasks);
} // namespace SyncStartup
