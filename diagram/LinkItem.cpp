/*
 * Shows the link badge and, on a left press, hands its stored url to LinkOpener, which decides
 * whether it may be opened.
 */
#include "diagram/LinkItem.h"

#include <QGraphicsSceneMouseEvent>

#include "diagram/LinkOpener.h"

LinkItem::LinkItem(const QString& url) : SvgItem(nullptr), m_url(url) {
    setSvgFile(QStringLiteral(":/quorvaneDiagram/link.png"));
    setAcceptedMouseButtons(Qt::LeftButton);
}

LinkItem::~LinkItem() = default;

QString LinkItem::url() const { return m_url; }

void LinkItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        LinkOpener::open(m_url);
}
