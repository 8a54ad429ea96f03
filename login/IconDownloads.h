#pragma once
// Where the login and organisation readers queue the download of a head icon or company logo
// that is not cached yet. The file-transfer downloader, above them, implements it; the sign-in
// passes it to the readers it makes and they pass it on. A reader given none queues nothing and
// the default image stays. Main thread.

class PhotoPath;
class QString;

class IconDownloads {
public:
    virtual ~IconDownloads() = default;
    // A large company's first sign-in queues every person's picture: `file` keeps the folder
    // shared among them.
    virtual void queueUserHead(const QString& userId, const QString& url, const PhotoPath& file) = 0;
    virtual void queueCompanyLogo(const QString& companyId, const QString& url, const QString& savePath) = 0;
};
