#pragma once
// Starting the program when the user logs in: an XDG autostart entry
// (~/.config/autostart/<application name>.desktop, or under $XDG_CONFIG_HOME) whose Exec line
// runs the program's path. The entry counts as ours only when its Exec is exactly that path.

#include <QString>

// The entry's file.
QString autoStartEntryPath();
// The program path the entry runs: the application's file path, quoted for the Exec line.
QString autoStartExec();
// True when the entry exists and runs exactly this program.
bool isAutoStart();
// true writes the entry when none of that name exists; false removes it. False when the file
// could not be written or removed.
bool setAutoStart(bool on);
