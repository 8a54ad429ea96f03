#pragma once
// Tells the user, once, which local stores were found damaged, set aside and made anew. Stores
// report from any thread; the notice is shown on the main thread, one box for the files reported
// together.

#include <QString>
#include <QStringList>

void installStoreResetNotice();
// The text of the notice for those files (their names, not their folders).
QString storeResetNoticeText(const QStringList& fileNames);
