#pragma once
// The main window's steps for the sync managers: the group store they install, the runs they
// offer the push manager's ops, and what runs after each sign-in (managers made and connected to the engine's
// logins, the first conversation sync). The session settings are the main window's request.

class ZulMsgManager;

namespace SyncStartup {
// At start-up, before sign-in: the organisation store's groups.
void install();
// One more run of the session's task or mail synchronisation; outside a session nothing.
void startTaskSync(bool withComment, bool withUnread);
void syncInBox();
// After each sign-in, once the main window is shown.
void afterLogin(ZulMsgManager* engine);
} // namespace SyncStartup
