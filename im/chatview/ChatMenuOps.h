#pragma once
// What the transcript's message menu hands to the windows above it: the colleague selector and
// the chat manager for forwarding, the new-task window and the free-SMS dialog.
// workplace/WorkplaceChatMenuOps is the program's, given once with MsgContentMenu::setOps().

#include <QList>
#include <QString>

#include <functional>

struct ForwardChoice {
    int employeeType = 0; // 0 person, 1 chat group, 2 custom list, 3 department, 4 company, 5 mail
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
};
