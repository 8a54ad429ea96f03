#pragma once
// While it lives, tells the user, once, which local stores were found damaged, set aside and made
// anew. Stores report from any thread; the notice is shown on the main thread, one box for the
// files reported together. The notifier it replaced comes back when it goes.

#include "storage/StoreDamage.h"

#include <QString>
#include <QStringList>

class StoreResetNotice {
public:
    StoreResetNotice();
    ~StoreResetNotice();
    StoreResetNotice(const StoreResetNotice&) = delete;
    StoreResetNotice& operator=(const StoreResetNotice&) = delete;

    // The text of the notice for those files (their names, not their folders).
    static QString text(const QStringList& fileNames);

private:
    StoreDamage::Notifier m_previous;
};
