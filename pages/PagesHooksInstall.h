#pragma once
// Installs, once at start-up, the standalone-window manager and the makers of the requests it
// starts into the hooks of the main window, the frame, the contacts hub, the web pages and the
// chat view.

void installPagesHooks();
