#pragma once
// The graphics item that draws one diagram node as a bone of the spear diagram. The spear of
// the shown node is the head spear (the backbone); every other spear is a child item of its
// parent node's spear. The layout feeds a spear its direction, offset and children's sizes;
// the spear turns them into its line and the places of its text and badges.
#include <QFont>
#include <QGraphicsLineItem>
#include <QList>
#include <QPersistentModelIndex>
#include <QSizeF>

#include "diagram/SpearStyle.h"
#include "diagram/qquorcore_export.h"

class QPen;
class QStyleOptionGraphicsItem;
class TaskStatusItem;
class TextItem;
class TreeItem;

class QQUORCORE_EXPORT SpearItem : public QGraphicsLineItem {
public:
    // direction: 0 horizontal, -1 slanting upward, +1 slanting downward.
    explicit SpearItem(const QString& text = QString(), int direction = 0, double spearSize = 20);
    ~SpearItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString text() const;
    QString textDisplay() const;
    void setText(const QString& text);
    double spearSize() const;
    double offset() const;
    // Adds to the offset: the layout accumulates it.
    void setOffset(double offset);
    int direction() const;
    void setDirection(int direction);
    double textWidth() const;
    double textHeight() const;
    TreeItem* treeItem() const;
    QModelIndex modelIndex() const;
    void setModelIndex(const QModelIndex& index);
    bool isHeader() const;
    int depth() const;
    bool isMovable() const;
    // Takes the node's movable flag as the item's own.
    void updateMovableFlag();
    void setTaskStatus(int status);
    void updateToolTip();

    int childCount() const;
    SpearItem* childSpear(int position) const;
    QList<SpearItem*> childSpears() const;
    void setExpand(bool expand);
    bool isExpand() const;
    void setMoving(bool moving);
    bool isMoving() const;
    void setLinked(bool linked, int row);
    bool isLinked() const;
    int linkRow() const;
    void setLinkItem(QGraphicsItem* item);
    QGraphicsItem* linkItem() const;
    void setExpandBuddy(QGraphicsItem* item);
    QGraphicsItem* expandBuddy() const;
    TextItem* textItem() const;
    TaskStatusItem* statusItem() const;

    // One layout pass: initData, sumChildSize from the children, then updatePosition.
    void initData(int direction);
    void sumChildSize(const QSizeF& size);
    QList<QSizeF> childSizes() const;
    double spearWidth() const;
    double spearHeight() const;
    double backboneAngle() const;
    void updatePosition(const QPointF& point = QPointF());
    QPointF textBuddyPosition();
    QPointF expandBuddyPosition() const;
    QPointF linkBuddyPosition() const;
    QPointF TaskStateItemPosition() const;
    QRectF textRect() const;

    SpearStyle* style() const;
    QFont textFont(SpearStyle::SpearState state) const;
    QFont font() const;
    QColor textColor(SpearStyle::SpearState state) const;
    QColor textBkColor(SpearStyle::SpearState state) const;
    QPen broaderPen(SpearStyle::SpearState state) const;
    int textDisplayCount() const;
    SpearStyle::SpearState spearState(const QStyleOptionGraphicsItem* option) const;
    int displayState() const;

    void drawHeader(QPainter* painter, const QStyleOptionGraphicsItem* option);
    void drawSpearItem(QPainter* painter, const QStyleOptionGraphicsItem* option);
    void drawLinkCircle(QPainter* painter);

    // The colour of every backbone.
    static QColor defaultColor();
    // The shared head and tail pictures; empty while no spear lives.
    static QPixmap headPixmap();
    static QPixmap tailPixmap();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void updateDisplayText();
    void setCursorFromHover(const QPointF& scenePos);
    SpearItem* parentSpear() const;

    int m_state = SpearStyle::ssNormal;
    QString m_text;
    QString m_textDisplay;
    // What the title item was last given.
    QFont m_titleFont;
    QString m_titleText;
    bool m_titleShown = false;
    QList<QSizeF> m_childSizes;
    double m_offset = 0;
    int m_direction = 0;
    int m_sign = -1;
    QPersistentModelIndex m_index;
    int m_linkRow = 0;
    bool m_linked = false;
    bool m_moving = false;
    bool m_expand = false;
    TextItem* m_textItem = nullptr;
    QGraphicsItem* m_linkItem = nullptr;
    QGraphicsItem* m_expandItem = nullptr;
    TaskStatusItem* m_statusItem = nullptr;
    TreeItem* m_node = nullptr;
    double m_spearSize = 20;
};
