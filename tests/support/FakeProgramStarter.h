#pragma once
// Records each program it is asked to start, and starts none.

#include "mainwindow/ProgramStarter.h"

class FakeProgramStarter : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList&) override {
        started << program;
        return true;
    }

    QStringList started;
};
