#pragma once
// Makes the messaging actions behind the dissolve and leave helpers (GroupHelpers.h); each call
// gives a new action, owned by the helper it is handed to. The engine's is
// im/groupacts/EngineGroupOpMaker.

class GroupOpAction;

class GroupOpMaker {
public:
    virtual ~GroupOpMaker() = default;
    virtual GroupOpAction* makeDelete() = 0;
    virtual GroupOpAction* makeQuit() = 0;
};
