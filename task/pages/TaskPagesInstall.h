#pragma once
// Wires the task pages to the program at start-up: the cron describer, the title strip's search
// relays and the wait for the diagram loaders at quit. `isQuitting` tells the detail tab window
// that the program is quitting.

#include <functional>

void installTaskPagesHooks(std::function<bool()> isQuitting);
