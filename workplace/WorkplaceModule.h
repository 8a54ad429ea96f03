#pragma once
// What the program asks of its module, the part of it loaded at sign-in (see WorkplaceLoader):
// the login window's web pages, and the workplace over the program's sign-in. The module gives
// its one instance through the C function named by kWorkplaceModuleEntry.

class LoginWebWindows;
class WorkplaceSignIn;

class WorkplaceModule {
public:
    virtual ~WorkplaceModule() = default;

    virtual LoginWebWindows& loginPages() = 0;
    // Makes the workplace over `signIn`, once; it takes the login window over.
    virtual void makeWorkplace(WorkplaceSignIn& signIn) = 0;
    // The login window signed in, or asked to quit: what the main window does then.
    virtual void signedIn() = 0;
    virtual void quit() = 0;
    // Destroys the workplace, if made.
    virtual void destroyWorkplace() = 0;
};

using WorkplaceModuleEntry = WorkplaceModule* (*)();
inline constexpr char kWorkplaceModuleEntry[] = "quorvaneWorkplaceModule";
