#pragma once
// How the chat view fetches the pictures messages name. The workplace makes the HTTP download
// (HttpPictureDownloads) and hands it down; tests hand one that answers when they choose.

#include <QString>

#include <functional>

class PictureDownloads {
public:
    using Done = std::function<void(bool ok)>;

    virtual ~PictureDownloads() = default;
    // Downloads the picture at url to localPath (overwriting) and calls done once with the
    // outcome, possibly before it returns.
    virtual void download(const QString& url, const QString& localPath, Done done) = 0;
    // How long a download may go without a byte before it is given up.
    virtual int stallMs() const = 0;
};
