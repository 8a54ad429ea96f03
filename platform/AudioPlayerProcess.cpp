#include "platform/AudioPlayerProcess.h"

#include <QProcess>

QStringList audioPlayerArguments(const QString& file) {
    return {QStringLiteral("-autoexit"), QStringLiteral("-nodisp"), file};
}

void startAudioPlayer(QProcess* process, const QString& program, const QString& file) {
    process->start(program, audioPlayerArguments(file), QIODevice::ReadWrite);
}
