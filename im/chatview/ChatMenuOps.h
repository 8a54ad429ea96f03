#pragma once
// What the transcript's message menu and page bridge hand to the windows above it: the colleague
// selector and the chat manager for forwarding, the new-task window, the free-SMS dialog and its
// help, the save dialog of an attachment and the readers window of a group message.
// workplace/WorkplaceChatMenuOps is the program's: the workplace passes it down the makers of the
// transcript views (chat manager, chat window, pages; history windows' host and makers), which
// keep it; each view gives it to its menu and its bridge.

#include "app/CommonTypes.h"

#include <QList>
#include <QString>

#include <functional>

// A chosen forward target: its conversation kind (10001 person, 20001 group, 20002 department or
// company), 0 for one no conversation reaches (a custom list, a mail contact).
struct ForwardChoice {
    int chatType = 0;
    QString id;
};

class ChatMenuOps {
public:
    virtual ~ChatMenuOps() = default;

    // Opens a selector of forward targets; `chosen` once confirmed, `released` when closed
    // without a choice. Either may be called at most once.
    virtual void openForwardSelector(std::function<void(const QList<ForwardChoice>&)> chosen,
                                     std::function<void()> released) = 0;
    virtual void forwardMsg(const QString& msgId, int sourceKind, int targetKind,
                            const QString& targetId) = 0;
    virtual void showCreateTaskFromText(const QString& title, const QString& content, int source) = 0;
    virtual void showSendSms(const QString& receiverId, const QString& text) = 0;
    // Asks where to save an attachment and downloads it there.
    virtual void saveAttachmentAs(const QString& url, const QString& fileId, const QString& fileName,
                                  quint64 size, FileDownFromModule module) = 0;
    virtual void showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId, int winType) = 0;
    virtual void showSmsPrompt() = 0;
};
