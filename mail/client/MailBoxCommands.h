#pragma once
// The operate panel's mail box commands (see PanelOps::mailCommand): 1 all read, 2 empty the
// inbox, 3 the sent box, 4 the drafts, 5 the dustbin, 6 the deleted box. Emptying the drafts or
// the deleted box, which cannot be undone, asks first.

void runMailBoxCommand(int command);
