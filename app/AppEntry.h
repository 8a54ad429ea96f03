#pragma once
#include <QStringList>

class QApplication;

// Applies the scheme switches ("http", "https"; exact, case-sensitive, the last one wins) and
// returns the resulting https flag. Other arguments are left alone.
bool schemeFromArguments(int argc, char** argv, bool initial = true);

// What must be settled before the application object exists: the scheme from the arguments and
// the environment the platform plug-in and the C library read at start.
void prepareProcess(int argc, char** argv);
// The logging rules the program starts with: the debug lines of its own channels ("qv.…") and of
// plain qDebug() are for developers and stay off; warnings and worse still show. Rules in
// QT_LOGGING_RULES (or Qt's logging files) are read after these, so they can turn any back on.
extern const char kDefaultLoggingRules[];
void setDefaultLoggingRules();
// The heap arenas the C library may make for the process's threads, set by prepareProcess.
constexpr int kHeapArenas = 2;

// What start-up sets on the application: the global style sheet, the Chinese translators (owned
// by the application) and that closing the last window does not quit (the tray keeps running).
void setUpApplication(QApplication& app);
