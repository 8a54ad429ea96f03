#include "im/sync/ZulGroupStore.h"

#include <QAtomicPointer>

namespace {
// Read by the engine's threads too; installed at start-up and by tests.
QAtomicPointer<ZulGroupStore> g_store;
} // namespace

ZulGroupStore* ZulGroupStore::current() { return g_store.loadAcquire(); }

ZulGroupStore* ZulGroupStore::install(ZulGroupStore* store) { return g_store.fetchAndStoreOrdered(store); }
