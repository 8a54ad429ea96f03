#pragma once
// Who tells the user that a local store was found damaged, set aside and made anew. Given to the
// stores' manager by its owner; stores report through it from any thread.

#include <QString>

class StoreDamageNotice {
public:
    virtual ~StoreDamageNotice() = default;

    // Told once for every store file set aside: the file's name and where it went. Any thread.
    virtual void storeSetAside(const QString& path, const QString& aside) = 0;
};
