#pragma once
// A program that quits when the test says so.

#include "task/pages/ProgramQuitting.h"

class FakeProgramQuitting : public ProgramQuitting {
public:
    bool isQuitting() const override { return quitting; }

    bool quitting = false;
};
