#pragma once
// The web views' services: the standalone windows of the moment's manager (none: the step is
// skipped), the source-image opener and the chat view's picture jobs. The workplace makes it and
// passes it down to the views' makers.

#include "web/WebViewServices.h"

class MsgImageDownloadQueue;
class WebMemoryRelease;

class WorkplaceWebViewServices : public WebViewServices {
public:
    // The picture jobs go through `pictures`; `memory` is the web engine's release. Both outlive
    // the services.
    WorkplaceWebViewServices(MsgImageDownloadQueue& pictures, WebMemoryRelease& memory)
        : m_pictures(pictures), m_memory(memory) {}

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
    CacheRelease* memoryRelease() override;

private:
    MsgImageDownloadQueue& m_pictures;
    WebMemoryRelease& m_memory;
};
