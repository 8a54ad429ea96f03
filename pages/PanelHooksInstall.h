#pragma once
// Installs the authority manager and the operate panel into the main window's and the contacts
// hub's hooks. Called once at start-up, before the main window is built.

void installPanelHooks();
