#pragma once
// Fills the dissolve and leave helpers' actions (GroupOpActions) with the engine's group
// actions. Call once at start-up on the main thread.

void installGroupActionHooks();
