#pragma once
// Puts the pickers where the landed windows ask for them: the forward selector of the message
// menu, the chat window's quick search, the title strip's search box, and the main window's size
// for the search popup. Called once by the program's start-up.

void installSelectorHooks();
