#pragma once
// Installs, once at start-up (main) and before the main window builds its managers, what the landed
// neighbour subsystems offer: the contacts hub and its lookups, the web pages, the chat view's
// frame hooks, the chat store's hooks, the push manager's people and pop-ups and the queued downloader
// of head pictures and logos.

void installNeighbourHooks();
