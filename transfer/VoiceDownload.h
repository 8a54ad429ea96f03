#pragma once
// The voice file of a chat message, fetched into the sound folder before it plays; the program's
// root gives it to the voice player (through the AudioPlayManager's constructor).

#include "app/AudioPlayManager.h"

#include <QString>

#include <functional>

class VoiceDownload {
public:
    // Voice messages are short recordings; a sender cannot make us fill the disk with one.
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

    // Starts the download; the returned function cancels it, `done` is not called after that.
    static std::function<void()> start(const QString& url, const QString& savePath,
                                       AudioPlayManager::DownloadDone done);
};
