#pragma once
// What the pickers, the task dialogs, the personal windows and the posts give the tables of the
// windows above them (the message menu, the chat window and its pages, the title strip, the main
// window, the standalone windows' manager).
// It sits at the root because each fill reaches a folder above the one that serves it.
// installNeighbourHooks() calls these once; each fills only empty members.

void fillFromSelectors();
void fillFromPersonal();
void fillFromPosts();
