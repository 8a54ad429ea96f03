#pragma once
// The picture jobs of the views' pastes and image saves. Every completion runs once, on the main
// thread; the views guard themselves against one that arrives after they are gone.

#include <QString>

#include <functional>

class WebPictureJobs {
public:
    virtual ~WebPictureJobs() = default;

    // Uploads a pasted picture; `url` is its uploaded address.
    virtual void uploadImage(const QString& localPath,
                             std::function<void(bool ok, const QString& url)> done) = 0;
    // Fetches the remote images of pasted HTML (web-page mode) and rewrites them to local files.
    virtual void downloadHtmlImages(const QString& html, std::function<void(const QString& html)> done) = 0;
    // Uploads the local images of HTML (web-page scan) and rewrites them to uploaded addresses.
    virtual void uploadHtmlImages(const QString& html,
                                  std::function<void(bool ok, const QString& html)> done) = 0;
    // Saves the picture at `url` to `path`.
    virtual void downloadImage(const QString& url, const QString& path,
                               std::function<void(bool ok)> done) = 0;
};
