/*
 * Holds the one shared set of service hooks, built on first use, and lists by name the request
 * hooks still unfilled.
 */
#include "mainwindow/MainWindowHooks.h"

#include "app/HookSlots.h"

MainWindowHooks& MainWindowHooks::instance() {
    static MainWindowHooks hooks;
    return hooks;
}

QStringList MainWindowHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(requestHopeWords),
        QV_HOOK(requestSessionSettings),
        QV_HOOK(requestNotice),
        QV_HOOK(requestAppUpdate),
    };
    return emptyHookNames<MainWindowHooks>(members);
}
