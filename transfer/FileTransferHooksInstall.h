#pragma once
// Fills the hooks through which the main window and the web views reach the file transfer: the
// manager's start and end with each sign-in and the two upload windows.

void installFileTransferHooks();
