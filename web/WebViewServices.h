#pragma once
// What the web views ask of the subsystems built on them: the standalone windows' attachment
// opener and saves, the new-task, post and colleague-circle windows, the source-image opener and
// the picture jobs of pastes and image saves. The program's root makes the one implementation and
// the views' makers pass it down (WebViewDeps); a view given none skips the step. Every completion
// runs once, on the main thread; the views guard themselves against one that arrives after they
// are gone.

#include <QList>
#include <QString>

#include <functional>

#include "transfer/AttachmentOpener.h"
#include "web/AttachSaveItem.h"

class CacheRelease;

// Also the attachment opener the views hand to the upload lists they make.
class WebViewServices : public AttachmentOpener {
public:
    // An attachment opened (openAttachment) or saved through the standalone windows. Source
    // modules: 1 task attachments, 2 document centre, 3 page links.
    virtual void saveAttachmentAs(const QString& url, const QString& fileId, const QString& name, qint64 size,
                                  int module) = 0;
    // The attachments saved into a folder the user picks (one: a file the user names).
    virtual void saveAttachmentsTo(const QList<AttachSaveItem>& items, int module) = 0;
    virtual void showCreateNewTask(int origin) = 0;
    virtual void showCreatePost(int kind) = 0;
    virtual void showCreateColleagueCircle(int kind) = 0;

    // Opens a page's source image (a local copy at once, else after a download).
    virtual void openResource(const QString& url) = 0;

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
    // The web engine's release of its unused memory, asked for before the heap trims the views
    // request; null for none. It outlives the views.
    virtual CacheRelease* memoryRelease() = 0;
};
