#pragma once
// Puts the personal windows, the screenshot tool and the small dialogs into the neighbours'
// hooks: the standalone windows' factory, the main window's and the chat pages' screenshot
// start, and the free-SMS dialog of the chat page and the message menu.

void installPersonalHooks();
