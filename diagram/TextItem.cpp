#include "diagram/TextItem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"

TextItem::TextItem(const QString& text, QGraphicsItem* parent) : QGraphicsTextItem(text, parent)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Selecting the title stands for selecting its spear.
    setFlag(ItemIsSelectable, true);
    setAcceptHoverEvents(true);
}

TextItem::~TextItem() = default;

void TextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Only the colours: the font is the spear's (it sets it for its own display state), and
    // setting one here would relayout the text from inside every paint.
    QColor color;
    QColor background;
    auto* spear = dynamic_cast<SpearItem*>(parentItem());
    if (spear) {
        const SpearStyle::SpearState state = spear->spearState(option);
        const SpearStyle* style = spear->style();
        color = style->textColor(state);
        background = style->textBkColor(state);
    }
    if (defaultTextColor() != color)
        setDefaultTextColor(color);
    const QRectF box = boundingRect();
    const QRectF frame(qRound(box.x()), qRound(box.y()), qRound(box.width()), qRound(box.height()));
    auto highlight = [&] {
        // An unset background leaves the text readable rather than on a black box.
        if (background.isValid())
            painter->fillRect(option->rect, background);
        painter->drawRoundedRect(frame, 5, 5, Qt::RelativeSize);
    };
    if (option->state & (QStyle::State_Selected | QStyle::State_MouseOver))
        highlight();
    if (spear && spear->isLinked())
        highlight();
    QGraphicsTextItem::paint(painter, option, widget);
}

void TextItem::setCursorFromHover(const QPointF& scenePos)
{
    QGraphicsView* view = QuorScene::viewOf(scene());
    if (!view)
        return;
    QGraphicsItem* top = scene()->itemAt(scenePos, QTransform());
    view->viewport()->setCursor(top == this ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TextItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setCursorFromHover(event->scenePos());
    QGraphicsTextItem::hoverEnterEvent(event);
}

void TextItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursorFromHover(event->scenePos());
    QGraphicsTextItem::hoverMoveEvent(event);
}

void TextItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (QGraphicsView* view = QuorScene::viewOf(scene()))
        view->viewport()->setCursor(Qt::ArrowCursor);
    QGraphicsTextItem::hoverLeaveEvent(event);
}
