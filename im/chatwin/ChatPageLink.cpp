#include "im/chatwin/ChatPageLink.h"

#include <QWidget>

ChatPageLink::ChatPageLink(QWidget* page) : QObject(page), m_page(page) {
    setObjectName(QStringLiteral("ChatPageLink"));
}

ChatPageLink::~ChatPageLink() = default;

ChatPageLink* ChatPageLink::of(QWidget* page) {
    return page ? page->findChild<ChatPageLink*>(QStringLiteral("ChatPageLink"), Qt::FindDirectChildrenOnly)
                : nullptr;
}
