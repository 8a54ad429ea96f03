#pragma once
// Fills the hooks through which the main window, the chat window and the web views reach the
// file transfer: the manager's start and end with each sign-in, its close questions and panel,
// the two upload windows, and the voice player's downloads.

void installFileTransferHooks();
