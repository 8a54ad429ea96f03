#pragma once
// What the process needs before its first window, the login window: the thread server actions
// move to, the font, the types of the queued signals between the engine's threads and the
// windows, the build number and the endpoint table, and how a departed user's account goes.
// Apart from the main window: the program runs it before the main window's code is loaded.

class StartPreparation {
public:
    static void prepareProcess();
};
