#pragma once
// One open conversation of the chat window: its kind, id, title name, header and page.

#include <QPointer>
#include <QString>

class ChatPageLink;
class MsgHeadInfoWidget;
class QWidget;

struct MsgChatEntry {
    int chatType = 0;
    QString chatId;
    QString name;
    QPointer<MsgHeadInfoWidget> header;
    QPointer<QWidget> page;
    // Null for a blank page (no page library installed).
    QPointer<ChatPageLink> link;
};
