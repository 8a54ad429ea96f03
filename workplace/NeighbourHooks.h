#pragma once
// Installs, once at start-up and before the workplace builds its managers, what the landed
// neighbour subsystems offer: the contacts hub and its lookups, the web pages, the chat view's
// frame hooks, the chat store's hooks and the queued downloader
// of head pictures and logos. It ends with one log line per hooks table naming the members still
// empty. The workplace calls it unless it ran already (a test may run it first and replace some
// members with fakes).

#include <QList>
#include <QString>
#include <QStringList>

void installNeighbourHooks();
bool neighbourHooksInstalled();

// One hooks table and the names of its members nobody filled.
struct HookTableGaps {
    QString table;
    QStringList empty;
};

// Every hooks table of the program, in a fixed order.
QList<HookTableGaps> emptyHooksByTable();
// Writes one info-log line per table: its name and its empty members ("none" when all are filled).
void logEmptyHooks();
