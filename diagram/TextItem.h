#pragma once
// The title of a spear: a read-only text item that paints in its spear's style.
//
// A diagram holds thousands of titles, and the text document and text control of a text item
// cost more to make than the rest of its spear. The title therefore keeps its text, font and
// colour itself, lays them out once into text layouts (again only when one changes) and
// measures and paints as its document would. The document is made only when asked for, or
// when a fixed text width asks for its line breaking, and is kept in step from then on. Call
// these functions through a TextItem: the base's own functions of the same names do not see
// what the title holds.
#include <QGraphicsTextItem>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT TextItem : public QGraphicsTextItem {
public:
    TextItem(const QString& text, QGraphicsItem* parent);
    ~TextItem() override;

    QString toPlainText() const;
    void setPlainText(const QString& text);
    QFont font() const;
    void setFont(const QFont& font);
    QColor defaultTextColor() const;
    void setDefaultTextColor(const QColor& color);
    qreal textWidth() const;
    void setTextWidth(qreal width);
    // The size of the text's document: the laid-out text with the document's margin around it.
    QSizeF documentSize() const;
    // The text's document, made on the first call.
    QTextDocument* document() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    // The text is not editable: events go to the plain graphics item (selection, moves), never
    // to a text control.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void setCursorFromHover(const QPointF& scenePos);
    // Announces a change of size; once per change, however many setters make it.
    void changing();
    void ensureLayout() const;
    void paintHighlightSelected(QPainter* painter, const QStyleOptionGraphicsItem* option);

    QString m_text;
    QFont m_font;
    QColor m_color;
    qreal m_width = -1;
    bool m_hasDocument = false;
    mutable bool m_dirty = true;
    mutable QSizeF m_size;
    mutable std::vector<std::unique_ptr<QTextLayout>> m_blocks;
};
