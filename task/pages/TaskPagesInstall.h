#pragma once
// Wires the task pages to the program at start-up: the cron describer and the wait for the
// diagram loaders at quit. `isQuitting` tells the detail tab window that the program is quitting.
// The title strip's search relay, made by its owner, is answered by the task pages once connected.

#include <functional>

class TaskSearchRelay;

void installTaskPagesHooks(std::function<bool()> isQuitting);
void connectTaskSearchRelay(TaskSearchRelay* relay);
