#pragma once
// Naming the empty members of a hooks table. Each table lists every member once; a member nobody
// filled then shows by name in the start-up log and fails the wiring test instead of silently
// skipping a step. A member whose empty state falls back to a built-in default (the real store,
// the real request, the frame's box) is listed as defaulted: it counts, but empty is no gap.
// The list is checked against the table's size, so a new member that is not listed fails to
// compile.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

struct HookSlot {
    const char* name;
    bool filled;
    bool defaulted;
};

#define QV_HOOK(member)                                                                                      \
    HookSlot { #member, bool(member), false }
#define QV_DEFAULTED_HOOK(member)                                                                            \
    HookSlot { #member, bool(member), true }

// `otherBytes`: the size of the table's members that are no functions (a pointer, say).
template <class Table, std::size_t otherBytes = 0, std::size_t N>
QStringList emptyHookNames(const HookSlot (&members)[N]) {
    static_assert(N * sizeof(std::function<void()>) + otherBytes == sizeof(Table),
                  "every member of the hooks table must be listed once");
    QStringList names;
    for (const HookSlot& slot : members)
        if (!slot.filled && !slot.defaulted)
            names << QString::fromLatin1(slot.name);
    return names;
}
