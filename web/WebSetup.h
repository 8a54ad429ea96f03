#pragma once
// Installs what the web pages offer to other subsystems' hooks: the frame's dash-board button
// and the work view of the frame's web dialog, and the release of the engine's unused memory
// before each heap trim. The main window calls it once at start-up.

void installWebHooks();
