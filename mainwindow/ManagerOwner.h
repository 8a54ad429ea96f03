#pragma once
// Whoever built the long-lived managers a main window was given. The window's release sequence
// asks it to let them go once the engine has stopped; they are deleted in reverse order of their
// making when control is back in the event loop, since a manager's own signal may have started
// the release.

class ManagerOwner {
public:
    virtual ~ManagerOwner() = default;
    virtual void releaseManagers() = 0;
};
