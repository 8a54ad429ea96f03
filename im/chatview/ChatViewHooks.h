#pragma once
// Services of other subsystems that the transcript and its page bridge call: the standalone
// windows' manager and the HTTP file download. The subsystem that provides one installs it at
// start-up; while a hook is empty the step does nothing.

#include "app/CommonTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ChatViewHooks {
    // Asks for a place to save and downloads there (the standalone windows' manager).
    std::function<void(const QString& url, const QString& fileId, const QString& fileName, quint64 size,
                       FileDownFromModule module)>
        saveAttachmentAs;
    std::function<void(const QString& msgId, const QString& chatObjId, int winType)> showGroupMsgUnreadList;
    std::function<void()> showSmsPrompt;
    // Downloads the picture at url to localPath (overwriting) and calls done once with the
    // outcome. Its pictures come from any address a message names: the download is bounded in
    // size, and given up (its temporary file removed) after pictureStallMs without a byte.
    std::function<void(const QString& url, const QString& localPath, std::function<void(bool ok)> done)>
        downloadFile;
    int pictureStallMs = 20000;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ChatViewHooks& instance();
};
