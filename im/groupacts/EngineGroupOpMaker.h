#pragma once
// The dissolve and leave actions of the messaging engine, for the helpers of GroupHelpers.h.
// Main thread.

#include "ui/frame/GroupOpMaker.h"

class EngineGroupOpMaker : public GroupOpMaker {
public:
    GroupOpAction* makeDelete() override;
    GroupOpAction* makeQuit() override;
};
