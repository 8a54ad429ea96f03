#pragma once
// Fills the hooks through which the main window and the web views reach the file transfer: the
// manager's start and end with each sign-in, the two upload windows, and the voice player's
// downloads.

void installFileTransferHooks();
