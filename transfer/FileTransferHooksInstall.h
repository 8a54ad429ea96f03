#pragma once
// Fills the hooks through which the web views reach the file transfer's two upload windows.

void installFileTransferHooks();
