#pragma once
// Moves one mail into the dustbin on the server.

#include "mail/actions/ActInBoxStatusChange.h"

class ActInBoxMoveToDustbin : public ActInBoxStatusChange {
    Q_OBJECT
public:
    ActInBoxMoveToDustbin();
};
