#pragma once
// Installs what the chat view and the chat helpers offer to other subsystems' hooks: the frame's
// customer-service button. The main window calls it once at start-up.

void installChatViewHooks();
