#include "diagram/TextItem.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"

namespace {
// What a text document puts around its text, and how it lays a paragraph out.
constexpr qreal kDocumentMargin = 4;
constexpr qreal kTabStop = 80;
// The widest line a text layout takes: a line without a text width never breaks.
constexpr qreal kUnbounded = 8388607;

// The characters at which a document given plain text starts a new paragraph.
bool endsParagraph(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}
} // namespace

TextItem::TextItem(const QString& text, QGraphicsItem* parent)
    : QGraphicsTextItem(QString(), parent), m_text(text) {
    // Selecting the title stands for selecting its spear. A press on the title belongs to the
    // spear, though, whose hit shape covers the title: the spear is selected and dragged from
    // there. A title that took the press itself would be selected alone, and a drag of it would
    // move no spear.
    setFlag(ItemIsSelectable, true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(true);
    if (scene())
        prepareGeometryChange();
}

TextItem::~TextItem() = default;

QString TextItem::toPlainText() const { return m_text; }

void TextItem::changing() {
    // Until the new size has been read, the change announced last still stands.
    if (!m_dirty)
        prepareGeometryChange();
    m_dirty = true;
    update();
}

void TextItem::setPlainText(const QString& text) {
    if (text == m_text)
        return;
    changing();
    m_text = text;
    if (m_hasDocument)
        QGraphicsTextItem::setPlainText(text);
}

QFont TextItem::font() const { return m_font; }

void TextItem::setFont(const QFont& font) {
    if (font == m_font)
        return;
    changing();
    m_font = font;
    if (m_hasDocument)
        QGraphicsTextItem::setFont(font);
}

QColor TextItem::defaultTextColor() const { return m_color; }

void TextItem::setDefaultTextColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    if (m_hasDocument)
        QGraphicsTextItem::setDefaultTextColor(color);
    update();
}

qreal TextItem::textWidth() const { return m_width; }

void TextItem::setTextWidth(qreal width) {
    changing();
    m_width = width;
    if (width >= 0 || m_hasDocument)
        document()->setTextWidth(width);
}

QTextDocument* TextItem::document() const {
    if (!m_hasDocument) {
        auto* self = const_cast<TextItem*>(this);
        self->m_hasDocument = true;
        self->QGraphicsTextItem::setFont(m_font);
        self->QGraphicsTextItem::setPlainText(m_text);
        self->QGraphicsTextItem::setDefaultTextColor(m_color);
        self->QGraphicsTextItem::setTextWidth(m_width);
    }
    return QGraphicsTextItem::document();
}

void TextItem::ensureLayout() const {
    if (!m_dirty)
        return;
    m_dirty = false;
    m_blocks.clear();
    if (m_width >= 0) {
        // Breaking lines is the document's work.
        m_size = document()->size();
        return;
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    qreal y = kDocumentMargin;
    qreal widest = 0;
    int start = 0;
    for (int i = 0; i <= m_text.size(); ++i) {
        if (i < m_text.size() && !endsParagraph(m_text.at(i)))
            continue;
        // A carriage return before a line feed makes one break with it.
        if (i + 1 < m_text.size() && m_text.at(i) == QLatin1Char('\r') &&
            m_text.at(i + 1) == QLatin1Char('\n'))
            continue;
        QString paragraph = m_text.mid(start, i - start);
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        auto layout = std::make_unique<QTextLayout>(paragraph, m_font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        qreal lineY = y;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(kUnbounded);
            line.setPosition(QPointF(kDocumentMargin, lineY));
            y = lineY + line.height();
            lineY += line.ascent() + line.descent() + line.leading();
            widest = qMax(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        m_blocks.push_back(std::move(layout));
        start = i + 1;
    }
    m_size = QSizeF(widest + 2 * kDocumentMargin, y + kDocumentMargin);
}

QSizeF TextItem::documentSize() const {
    ensureLayout();
    return m_size;
}

QRectF TextItem::boundingRect() const { return QRectF(QPointF(0, 0), documentSize()); }

QPainterPath TextItem::shape() const {
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool TextItem::contains(const QPointF& point) const { return boundingRect().contains(point); }

void TextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* given, QWidget* widget) {
    // Only the colours: the font is the spear's (it sets it for its own display state), and
    // setting one here would relayout the text from inside every paint.
    QColor color;
    QColor background;
    auto* spear = dynamic_cast<SpearItem*>(parentItem());
    // A press selects the spear, not the title: the title shows the spear's selection too.
    QStyleOptionGraphicsItem shown(*given);
    if (spear && spear->isSelected())
        shown.state |= QStyle::State_Selected;
    const QStyleOptionGraphicsItem* option = &shown;
    if (spear) {
        const SpearStyle::SpearState state = spear->spearState(option);
        const SpearStyle* style = spear->style();
        color = style->textColor(state);
        background = style->textBkColor(state);
    }
    // Painted with at once: no further paint is asked for.
    if (color != m_color) {
        m_color = color;
        if (m_hasDocument)
            QGraphicsTextItem::setDefaultTextColor(color);
    }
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
    if (m_width >= 0) {
        QGraphicsTextItem::paint(painter, option, widget);
        return;
    }
    ensureLayout();
    painter->save();
    painter->setPen(m_color);
    for (const auto& block : m_blocks)
        block->draw(painter, QPointF(0, 0));
    painter->restore();
    if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))
        paintHighlightSelected(painter, option);
}

// The dashed frame a selected graphics item shows, as the base draws it.
void TextItem::paintHighlightSelected(QPainter* painter, const QStyleOptionGraphicsItem* option) {
    const QRectF unit = painter->transform().mapRect(QRectF(0, 0, 1, 1));
    if (qFuzzyIsNull(qMax(unit.width(), unit.height())))
        return;
    const QRectF mapped = painter->transform().mapRect(boundingRect());
    if (qMin(mapped.width(), mapped.height()) < 1.0)
        return;
    const QRectF frame = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor foreground = option->palette.windowText().color();
    // The solid frame under the dashes contrasts with them.
    const QColor contrast(foreground.red() > 127 ? 0 : 255, foreground.green() > 127 ? 0 : 255,
                          foreground.blue() > 127 ? 0 : 255);
    painter->setPen(QPen(contrast, 0, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->setPen(QPen(option->palette.windowText(), 0, Qt::DashLine));
    painter->drawRect(frame);
}

void TextItem::setCursorFromHover(const QPointF& scenePos) {
    QGraphicsView* view = QuorScene::viewOf(scene());
    if (!view)
        return;
    QGraphicsItem* top = scene()->itemAt(scenePos, QTransform());
    view->viewport()->setCursor(top == this ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TextItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setCursorFromHover(event->scenePos());
    QGraphicsItem::hoverEnterEvent(event);
}

void TextItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setCursorFromHover(event->scenePos());
    QGraphicsItem::hoverMoveEvent(event);
}

void TextItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    if (QGraphicsView* view = QuorScene::viewOf(scene()))
        view->viewport()->setCursor(Qt::ArrowCursor);
    QGraphicsItem::hoverLeaveEvent(event);
}

void TextItem::mousePressEvent(QGraphicsSceneMouseEvent* event) { QGraphicsItem::mousePressEvent(event); }
void TextItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) { QGraphicsItem::mouseMoveEvent(event); }
void TextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) { QGraphicsItem::mouseReleaseEvent(event); }
void TextItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mouseDoubleClickEvent(event);
}
void TextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    QGraphicsItem::contextMenuEvent(event);
}
void TextItem::keyPressEvent(QKeyEvent* event) { QGraphicsItem::keyPressEvent(event); }
void TextItem::keyReleaseEvent(QKeyEvent* event) { QGraphicsItem::keyReleaseEvent(event); }
void TextItem::focusInEvent(QFocusEvent* event) { QGraphicsItem::focusInEvent(event); }
void TextItem::focusOutEvent(QFocusEvent* event) { QGraphicsItem::focusOutEvent(event); }
void TextItem::dragEnterEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dragEnterEvent(event); }
void TextItem::dragLeaveEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dragLeaveEvent(event); }
void TextItem::dragMoveEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dragMoveEvent(event); }
void TextItem::dropEvent(QGraphicsSceneDragDropEvent* event) { QGraphicsItem::dropEvent(event); }
void TextItem::inputMethodEvent(QInputMethodEvent* event) { QGraphicsItem::inputMethodEvent(event); }
