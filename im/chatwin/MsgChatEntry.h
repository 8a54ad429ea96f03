#pragma once
// One open conversation of the chat window: its kind, id, title name, header and page.

#include "app/MsgRecords.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class ChatPageLink;
class MsgHeadInfoWidget;
class QWidget;

struct MsgChatEntry {
    int chatType = 0;
    QString chatId;
    QString name;
    // Null until the header is made.
    QPointer<MsgHeadInfoWidget> header;
    // What the header stack holds for it: the header, or its stand-in.
    QPointer<QWidget> headSlot;
    // What the page stack holds for it: the page, or its stand-in.
    QPointer<QWidget> page;
    // Null for a blank page (no page library installed), and until the page is made.
    QPointer<ChatPageLink> link;
    // The header and page are made when the conversation is first shown; until then both stacks
    // hold empty stand-ins, and the records routed to it wait here, each with the window's
    // routing operation that brought it, in the order they came.
    bool made = false;
    QList<QPair<int, MsgInformation>> waiting;
};
