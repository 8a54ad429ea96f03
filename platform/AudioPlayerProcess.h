#pragma once
// Starts the external command-line audio player on one sound file. The file goes in as one
// argument of an argument list, never inside a command string, so no character of a path can
// reach a shell or split into further arguments.

#include <QString>
#include <QStringList>

class QProcess;

// Arguments for the player: end at the end of the file, open no window, then the file.
QStringList audioPlayerArguments(const QString& file);
void startAudioPlayer(QProcess* process, const QString& program, const QString& file);
