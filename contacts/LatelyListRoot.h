#pragma once
// The recent-chat list in display order, index 0 the newest. Does not own its nodes: the hub
// deletes what it removes.

#include "contacts/LatelyListBase.h"

#include <QList>

class LatelyListRoot : public LatelyListBase {
public:
    LatelyListRoot() : LatelyListBase(true) {}

    QList<LatelyListBase*> children;
};
