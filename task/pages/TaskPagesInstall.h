#pragma once
// Puts the task pages into the hooks of the main window and the operate panel. `isQuitting` tells
// the detail tab window that the program is quitting.

#include <functional>

void installTaskPagesHooks(std::function<bool()> isQuitting);
