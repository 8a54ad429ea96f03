#pragma once
// Connects the history window to the contacts hub: its recent conversations fill the list, the
// hub's history actions open the window and a double click asks the hub for the chat window.

void installHistoryHooks();
