#pragma once
// Tells the user, once, which local stores were found damaged, set aside and made anew. Stores
// report from any thread; the notice is shown on the main thread, one box for the files reported
// together. The sign-in gives it to the stores' manager.

#include "storage/StoreDamageNotice.h"

#include <QString>
#include <QStringList>

class StoreResetNotice : public StoreDamageNotice {
public:
    void storeSetAside(const QString& path, const QString& aside) override;

    // The text of the notice for those files (their names, not their folders).
    static QString text(const QStringList& fileNames);
};
