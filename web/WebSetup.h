#pragma once
// Installs what the web pages offer to other subsystems' hooks: the frame's dash-board button
// and the work view of the frame's web dialog. The main window calls it once at start-up.

void installWebHooks();
