#pragma once
// What the chat notices read of the organisation store, which is built elsewhere. Empty hook:
// nobody is known.

#include <QString>

#include <functional>

struct OrgHooks {
    // The stored person's name; false when the store does not hold the user.
    std::function<bool(const QString& userId, QString* name)> personName;

    static OrgHooks& instance();
};
