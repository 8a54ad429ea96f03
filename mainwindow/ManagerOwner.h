#pragma once
// Whoever built the long-lived managers a main window was given. The window's release sequence
// asks it to let them go once the engine has stopped; they are deleted in reverse order of their
// making when control is back in the event loop, since a manager's own signal may have started
// the release. It also owns the signed-in user's session, which the window starts after the login
// and ends in its release sequence.

class UserSession;

class ManagerOwner {
public:
    virtual ~ManagerOwner() = default;
    virtual void releaseManagers() = 0;
    // The session of the user who signed in, made on the first call (with the values the sign-in
    // gathered and the token its login accepted); the same one until endSession().
    virtual UserSession& startSession() = 0;
    // Stops the session's transfers and synchronisations and closes its stores; nothing when none
    // runs. Its values stay until the owner goes.
    virtual void endSession() = 0;
};
