#pragma once
// The root's holder of what the web views need from the folders above them: the standalone
// windows of the moment's manager (none: the step is skipped), the source-image opener and the
// chat view's picture jobs. The workplace makes it and gives each of its interfaces to the views'
// makers (WebViewDeps).

#include "transfer/AttachmentOpener.h"
#include "web/AttachmentSaves.h"
#include "web/ResourceOpener.h"
#include "web/WebPictureJobs.h"
#include "web/WebWindowOpener.h"

class MsgImageDownloadQueue;

class WorkplaceWebViewServices : public AttachmentOpener,
                                 public AttachmentSaves,
                                 public WebWindowOpener,
                                 public ResourceOpener,
                                 public WebPictureJobs {
public:
    // The picture jobs go through `pictures`, which outlives the services.
    explicit WorkplaceWebViewServices(MsgImageDownloadQueue& pictures) : m_pictures(pictures) {}

    void openAttachment(const QString& url, const QString& fileId, const QString& name, qint64 size,
                        int module) override;
    void saveAttachmentAs(const QString& url, const QString& fileId, const QString& name, qint64 size,
                          int module) override;
    void saveAttachmentsTo(const QList<AttachSaveItem>& items, int module) override;
    void showCreateNewTask(int origin) override;
    void showCreatePost(int kind) override;
    void showCreateColleagueCircle(int kind) override;
    void openResource(const QString& url) override;
    void uploadImage(const QString& localPath,
                     std::function<void(bool ok, const QString& url)> done) override;
    void downloadHtmlImages(const QString& html, std::function<void(const QString& html)> done) override;
    void uploadHtmlImages(const QString& html,
                          std::function<void(bool ok, const QString& html)> done) override;
    void downloadImage(const QString& url, const QString& path, std::function<void(bool ok)> done) override;

private:
    MsgImageDownloadQueue& m_pictures;
};
