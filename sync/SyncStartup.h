#pragma once
// The main window's steps for the sync managers: the runs they offer the push manager's ops, and
// what runs after each sign-in (managers made and connected to the engine's
// logins, the first conversation sync). The session settings are the main window's request.

class ZulMsgManager;

namespace SyncStartup {
// One more run of the session's task or mail synchronisation; outside a session nothing.
void startTaskSync(bool withComment, bool withUnread);
void syncInBox();
// After each sign-in, once the main window is shown.
void afterLogin(ZulMsgManager* engine);
} // namespace SyncStartup
