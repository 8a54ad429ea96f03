#pragma once
// The running program as one object, made by main once the application is set up: the loader of
// the module, the signal hub's reader of the newest chat records, then the sign-in (the first
// managers and the login window) following the loader, and through the loader the workplace made at
// sign-in. They go in reverse when it goes, before the application: the workplace, the sign-in, the
// reader, the loader. Without the module file nothing but the loader and the reader is made, and
// run() ends with 1.

#include "im/store/ChatRecordHubLookup.h"
#include "workplace/WorkplaceLoader.h"

#include <memory>

class WorkplaceSignIn;

class WorkplaceProgram {
public:
    WorkplaceProgram();
    ~WorkplaceProgram();
    WorkplaceProgram(const WorkplaceProgram&) = delete;
    WorkplaceProgram& operator=(const WorkplaceProgram&) = delete;

    // The event loop until something quits; its exit code.
    int run();

private:
    WorkplaceLoader m_loader;
    // Given to the sign-in's hub, which it outlives; it reads the stores of the moment, so it may be
    // made before anyone signs in.
    ChatRecordHubLookup m_chatRecords;
    std::unique_ptr<WorkplaceSignIn> m_signIn;
};
