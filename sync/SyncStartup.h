#pragma once
// The main window's steps for the sync managers: the hooks they offer the rest of the client,
// and what runs after each sign-in (managers made and connected to the engine's logins, the
// first conversation sync). The session settings are the main window's request.

class ZulMsgManager;

namespace SyncStartup {
// At start-up, before sign-in: the organisation store's groups, the task and mail syncs as hooks.
void install();
// After each sign-in, once the main window is shown.
void afterLogin(ZulMsgManager* engine);
} // namespace SyncStartup
