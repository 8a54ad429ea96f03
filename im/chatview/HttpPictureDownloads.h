#pragma once
// The chat view's picture download over HTTP. Its pictures come from any address a message
// names: the download is bounded in size, given up (its temporary file removed) after the stall
// time without a byte, and kept only when it decodes as a picture.

#include "im/chatview/PictureDownloads.h"

#include <QtGlobal>

class HttpPictureDownloads : public PictureDownloads {
public:
    // No picture a chat shows is larger; one that never ends must not fill the disk.
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    static constexpr int kStallMs = 20000;

    explicit HttpPictureDownloads(int stallMs = kStallMs) : m_stallMs(stallMs) {}

    void download(const QString& url, const QString& localPath, Done done) override;
    int stallMs() const override { return m_stallMs; }

private:
    int m_stallMs;
};
