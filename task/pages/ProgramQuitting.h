#pragma once
// Whether the program is on its way out: a task detail window asked to close then closes every
// tab without asking about comments not yet submitted. The program's root answers from its
// main window.

class ProgramQuitting {
public:
    virtual ~ProgramQuitting() = default;
    virtual bool isQuitting() const = 0;
};
