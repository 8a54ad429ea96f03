/*
 * Ties a conversation page to its link by parenting a named object to the page widget; of() looks
 * among direct children for that name.
 */
#include "im/chatwin/ChatPageLink.h"

#include <QWidget>

ChatPageLink::ChatPageLink(QWidget* page, int chatType, const QString& chatId, const Faces& faces)
    : QObject(page), m_page(page), m_chatType(chatType), m_chatId(chatId), m_faces(faces) {
    setObjectName(QStringLiteral("ChatPageLink"));
}

ChatPageLink::~ChatPageLink() = default;

ChatPageLink* ChatPageLink::of(QWidget* page) {
    return page ? page->findChild<ChatPageLink*>(QStringLiteral("ChatPageLink"), Qt::FindDirectChildrenOnly)
                : nullptr;
}
