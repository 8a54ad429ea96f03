#pragma once
// Services of other subsystems that the web views call but do not own: the standalone-window
// manager, the task attachment opener, the image jobs of the chat view, the attachment window,
// the file download action, the push manager and the group controller. The subsystem that
// provides a service installs its function at start-up; while a hook is empty the view skips
// the step. Every completion runs once, on the main thread; the views guard themselves against
// a completion that arrives after they are gone.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/AttachItemInfo.h"

class AttachWindow;
class DocUploadWindow;

struct WebHooks {
    // Standalone windows. Source modules: 1 task attachments, 2 document centre, 3 page links.
    std::function<void(const QString& url, const QString& fileId, const QString& name, qint64 size,
                       int module)>
        openAttachment;
    std::function<void(const QString& url, const QString& fileId, const QString& name, qint64 size,
                       int module)>
        saveAttachmentAs;
    std::function<void(int origin)> showCreateNewTask;
    std::function<void(int kind)> showCreatePost;
    std::function<void(int kind)> showCreateColleagueCircle;

    // Opens a page's source image (a local copy at once, else after a download).
    std::function<void(const QString& url)> openResource;

    // Image jobs of pastes and saves.
    std::function<void(const QString& localPath, std::function<void(bool ok, const QString& url)> done)>
        uploadImage;
    // Fetches the remote images of pasted HTML (web-page mode) and rewrites them to local files.
    std::function<void(const QString& html, std::function<void(const QString& html)> done)>
        downloadHtmlImages;
    // Uploads the local images of HTML (web-page scan) and rewrites them to uploaded addresses.
    std::function<void(const QString& html, std::function<void(bool ok, const QString& html)> done)>
        uploadHtmlImages;
    std::function<void(const QString& url, const QString& path, std::function<void(bool ok)> done)>
        downloadImage;

    // The attachment upload window, made without parent; the view owns it.
    std::function<AttachWindow*(const QString& key, const QList<AttachItemInfo>& saved, bool imagesOnly,
                                int limit)>
        makeAttachWindow;

    // The document centre's upload window, made without parent; the view deletes it once closed.
    std::function<DocUploadWindow*()> makeDocUploadWindow;

    // A file download; returns a function that cancels it (after which `done` never runs).
    std::function<std::function<void()>(const QString& url, const QString& savePath,
                                        std::function<void(bool ok, const QString& msg)> done)>
        downloadFile;

    // A new discussion group window, pre-filled: the name and (user id, role) pairs sorted by
    // id; role 0 the creator, 2 a member.
    std::function<void(const QString& name, const QList<QPair<QString, int>>& members)> startDiscussionGroup;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static WebHooks& instance();
};
