#pragma once
// What the pickers, the task dialogs and the posts give the tables of the windows above them (the
// message menu, the title strip, the standalone windows' manager) and of the contacts hub.
// It sits at the root because each fill reaches a folder above the one that serves it.
// installNeighbourHooks() calls these once; each fills only empty members.

void fillFromSelectors();
void fillFromPosts();
