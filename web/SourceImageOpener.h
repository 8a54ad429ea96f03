#pragma once
// Opens the source file of a page: the copy kept in the user's temporary folder under the MD5 of
// the address at once, else after downloading it there. The address comes from a page, so only
// an address of the service (ServiceAddress) is fetched, and only a file of that folder that reads as a
// picture, or a document by the attachments' list of types, is handed to the desktop; for anything else (a
// download named "x.desktop", a script named "x.png") its folder is shown instead. One address per object; it
// reports its end once, on every path, and its owner deletes it then.

#include <QObject>
#include <QString>

#include "transfer/TransferRecords.h"

class ActFileDownload;

class SourceImageOpener : public QObject {
    Q_OBJECT
public:
    explicit SourceImageOpener(QObject* parent = nullptr);
    ~SourceImageOpener() override;

    void openResource(const QString& url);
    bool isDownloading() const { return m_download != nullptr; }

    // The temporary folder, the lower-case hexadecimal MD5 of the exact address, "." and the
    // suffix of the address's path when it is 1 to 8 letters and digits (else nothing after the dot).
    static QString cachePath(const QString& url);
    // A file of the temporary folder whose suffix, if any, is a picture format and whose content
    // decodes as one.
    static bool isOpenablePicture(const QString& path);

signals:
    void sigFinished();

private:
    void downloaded(const ActFileDownloadRsp& rsp);
    void openLocal(const QString& path);

    ActFileDownload* m_download = nullptr;
};
