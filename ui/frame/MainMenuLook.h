#pragma once
// Menus and pop-ups look like the main menu wherever they are opened from. The rules go on the
// pop-up itself: a sheet of the window it is opened from reaches every widget made below it, a
// bare declaration there ("background: transparent" for one panel) with them, and wins over the
// application's rules; the pop-up's own sheet wins over them all.

class QWidget;

void takeMainMenuLook(QWidget* popup);
