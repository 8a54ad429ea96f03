#pragma once
// Starts a program detached from the client: a new client, the updater. A window given none
// uses the system's; tests record what would have started.

#include <QString>
#include <QStringList>

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // False when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& args) = 0;
};
