#pragma once
// Connects the contacts hub to the history window: the hub's history actions open it.

void installHistoryHooks();
