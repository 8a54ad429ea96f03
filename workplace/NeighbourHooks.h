#pragma once
// Installs, once at start-up and before the workplace builds its managers, the process-wide
// services the subsystems read through their interfaces' current(): the directory and people
// lookups of the contacts hub, the web views' services, the chat store's newest-record lookup,
// the queued downloader of head pictures and logos, and the start-up steps of the main window and
// the task pages. The workplace calls it unless it ran already (a test may run it first and
// replace some services with fakes).

void installNeighbourHooks();
bool neighbourHooksInstalled();
