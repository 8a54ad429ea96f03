#pragma once
// Fills the contacts hub's group-action hooks (create, add members, rename, change members) with
// the engine's group actions. Call once at start-up on the main thread.

void installGroupActionHooks();
