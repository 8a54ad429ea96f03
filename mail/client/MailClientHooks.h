#pragma once
// Gives the main window, the operate panel and the push manager the mail client: the mail box
// page, its first load, the controller's login listener and the detail window. Called once at
// start-up.

void installMailClientHooks();
// The operate panel's mail box commands (see PanelOps::mailCommand); emptying a box that holds
// mails asks first.
void runMailBoxCommand(int command);
