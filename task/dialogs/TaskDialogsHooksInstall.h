#pragma once
// Fills the hooks through which the standalone-window manager and the chat menu open the task
// dialogs: the new-task window, the copy of a task and the new task from a message.

void installTaskDialogsHooks();
