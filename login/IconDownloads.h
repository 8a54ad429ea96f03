#pragma once
// Where the login and organisation readers queue the download of a head icon or company logo
// that is not cached yet. The file-transfer downloader, above them, implements it and the
// program's root installs it; while none is installed nothing is queued and the default image
// stays. Main thread.

class QString;

class IconDownloads {
public:
    virtual ~IconDownloads() = default;
    virtual void queueUserHead(const QString& userId, const QString& url, const QString& savePath) = 0;
    virtual void queueCompanyLogo(const QString& companyId, const QString& url, const QString& savePath) = 0;

    // The installed one, or null.
    static IconDownloads* instance();
    // Installs `downloads` (null: none) and hands back the one it replaces.
    static IconDownloads* install(IconDownloads* downloads);
};
