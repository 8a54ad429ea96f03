#pragma once
// What the chat notices read of the organisation store, which is built elsewhere. Empty hook:
// nobody is known.

#include <QString>
#include <QStringList>

#include <functional>

struct OrgHooks {
    // The stored person's name; false when the store does not hold the user.
    std::function<bool(const QString& userId, QString* name)> personName;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static OrgHooks& instance();
};
