#pragma once
// Puts the post editors and the actions of this folder into the hooks of the standalone-window
// manager, the main window and the contacts hub, and the windows of neighbours into PostsHooks
// where they exist. Called once at start-up by installNeighbourHooks(); fills only empty hooks.

void installPostsHooks();
