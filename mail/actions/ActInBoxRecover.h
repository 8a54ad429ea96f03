#pragma once
// Brings one mail back from the dustbin on the server.

#include "mail/actions/ActInBoxStatusChange.h"

class ActInBoxRecover : public ActInBoxStatusChange {
    Q_OBJECT
public:
    ActInBoxRecover();
};
