/*
 * Turns the layout's figures for one node into a line, text and badge positions, and paints them.
 * A layout pass resets a spear with initData(), collects its children's sizes, then calls
 * updatePosition(), which reads the parent's line and therefore needs the parent placed first.
 * initData() puts an item at position (0, 0), so parent and child lines share one coordinate
 * system. Painting records the display state, which in turn selects the title font. The head and
 * tail pictures are shared by all spears and counted by living instances.
 */
#include "diagram/SpearItem.h"

#include <QCursor>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QtMath>

#include "diagram/QuorModel.h"
#include "diagram/QuorScene.h"
#include "diagram/TaskStatusItem.h"
#include "diagram/TextItem.h"
#include "diagram/TreeItem.h"

namespace {
// Rounded cosine and sine of 70 degrees, the slope of slanted bones. The title rotation and the
// angles in shape() use 70 as well, so they have to change together.
constexpr double kCos70 = 0.34202;
constexpr double kSin70 = 0.93969;
// In radians, an eighth of a degree.
constexpr double kMaxBackboneAngle = 0.002181661564992912;

// Shared by every spear while any lives.
int g_livingSpears = 0;
QPixmap* g_head = nullptr;
QPixmap* g_tail = nullptr;

void loadSharedPictures() {
    if (!g_head)
        g_head = new QPixmap(QStringLiteral(":/quorvaneDiagram/head.svg"));
    if (!g_tail)
        g_tail = new QPixmap(QStringLiteral(":/quorvaneDiagram/tail.svg"));
}

// The pointers are reset so that a spear made later loads the pictures again.
void freeSharedPictures() {
    delete g_head;
    delete g_tail;
    g_head = g_tail = nullptr;
}

// The global style for spears without their own. Asking SpearStyle::global() retries the
// style file while none has loaded, a file system call each time; a layout asks once per
// spear, so the retry is made once per turn of the event loop instead.
SpearStyle* globalStyle() {
    // The zero timer clears the flag once control is back in the event loop; until then the cached
    // pointer is returned. A null answer is not kept: the next call asks again.
    static bool askedThisTurn = false;
    static SpearStyle* style = nullptr;
    if (!askedThisTurn || !style) {
        style = SpearStyle::global();
        askedThisTurn = true;
        QTimer::singleShot(0, [] { askedThisTurn = false; });
    }
    return style;
}

// The backbone runs leftward from p1, so the head picture lies to the right of p1 and the tail
// picture to the left of p2, both outside the line. The halved height is an integer division: a
// height of 25 gives 12.
QRectF headRect(const QPointF& p1) {
    const QPixmap head = SpearItem::headPixmap();
    return QRectF(p1.x(), p1.y() - head.height() / 2, head.width(), head.height());
}

QRectF tailRect(const QPointF& p2) {
    const QPixmap tail = SpearItem::tailPixmap();
    return QRectF(p2.x() - tail.width(), p2.y() - tail.height() / 2, tail.width(), tail.height());
}
} // namespace

SpearItem::SpearItem(const QString& text, int direction, double spearSize)
    : m_text(text), m_direction(direction), m_spearSize(spearSize) {
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges | ItemIsPanel);
    setToolTip(text);
    // Made empty and given its shown text once: a title laid out in full and then again cut
    // to the style's length doubled the cost of building a diagram.
    m_textItem = new TextItem(QString(), this);
    // Records the item's starting font, so the first updateDisplayText() below can tell whether
    // the style's font differs.
    m_titleFont = m_textItem->font();
    m_statusItem = new TaskStatusItem(this, TaskStatusUnknown, 0);
    m_statusItem->setParentItem(this);
    ++g_livingSpears;
    loadSharedPictures();
    updateDisplayText();
    // The shown text is the node's: it stays empty until the spear has one.
    m_textDisplay.clear();
    setAcceptHoverEvents(true);
}

SpearItem::~SpearItem() {
    // Child items go with the base class; only the shared pictures are ours to drop.
    if (--g_livingSpears == 0)
        freeSharedPictures();
}

QColor SpearItem::defaultColor() { return QColor(60, 184, 121, 255); }
QPixmap SpearItem::headPixmap() { return g_head ? *g_head : QPixmap(); }
QPixmap SpearItem::tailPixmap() { return g_tail ? *g_tail : QPixmap(); }

QString SpearItem::text() const { return m_text; }
QString SpearItem::textDisplay() const { return m_textDisplay; }

void SpearItem::setText(const QString& text) {
    m_text = text;
    setToolTip(text);
    updateDisplayText();
    update();
}

double SpearItem::spearSize() const { return m_spearSize; }
double SpearItem::offset() const { return m_offset; }
void SpearItem::setOffset(double offset) { m_offset += offset; }
int SpearItem::direction() const { return m_direction; }
void SpearItem::setDirection(int direction) { m_direction = direction; }
double SpearItem::textWidth() const { return m_textItem->documentSize().width(); }
double SpearItem::textHeight() const { return m_textItem->documentSize().height(); }
TreeItem* SpearItem::treeItem() const { return m_node; }
QModelIndex SpearItem::modelIndex() const { return m_index; }

// Binds the spear to a node. An invalid index, or one from a model that is not a QuorModel, leaves
// m_node null, and the spear then uses the global style and counts as movable. Status and progress
// are copied to the badge at this moment.
void SpearItem::setModelIndex(const QModelIndex& index) {
    m_index = index;
    m_node = nullptr;
    if (const auto* model = qobject_cast<const QuorModel*>(index.model())) {
        m_node = model->getTreeItem(index);
        if (m_node) {
            m_statusItem->setStatus(static_cast<TaskStatus>(m_node->status()));
            m_statusItem->setProgress(m_node->progress());
        }
    }
    updateDisplayText();
}

bool SpearItem::isHeader() const { return !parentItem(); }

int SpearItem::depth() const {
    int depth = 0;
    for (const QGraphicsItem* up = parentItem(); up; up = up->parentItem())
        ++depth;
    return depth;
}

// A spear without a node counts as movable, whereas updateMovableFlag() leaves the item flag as it
// was in that case.
bool SpearItem::isMovable() const { return !m_node || m_node->spearItemIsMovable(); }

void SpearItem::updateMovableFlag() {
    if (m_node)
        setFlag(ItemIsMovable, m_node->spearItemIsMovable());
}

void SpearItem::setTaskStatus(int status) {
    if (m_node)
        m_node->setStatus(status);
    m_statusItem->setStatus(static_cast<TaskStatus>(status));
    updatePosition();
}

void SpearItem::updateToolTip() {
    if (m_node)
        setToolTip(m_node->toolTipString());
}

SpearItem* SpearItem::parentSpear() const { return dynamic_cast<SpearItem*>(parentItem()); }

// Direct children only, in the order of childItems(), which gives childSpear() its positions. The
// type test works because SpearItem keeps the type() of QGraphicsLineItem; overriding type() would
// make this list empty. The cast then drops plain line items.
QList<SpearItem*> SpearItem::childSpears() const {
    QList<SpearItem*> spears;
    // The type first: most children are titles and badges, and the layout asks this often.
    for (QGraphicsItem* child : childItems())
        if (child->type() == QGraphicsLineItem::Type)
            if (auto* spear = dynamic_cast<SpearItem*>(child))
                spears << spear;
    return spears;
}

int SpearItem::childCount() const { return childSpears().size(); }
SpearItem* SpearItem::childSpear(int position) const { return childSpears().value(position, nullptr); }

// Hiding a direct child hides its whole subtree in Qt. Showing it again leaves explicitly hidden
// descendants hidden, so a collapsed spear deeper down stays collapsed.
void SpearItem::setExpand(bool expand) {
    m_expand = expand;
    for (SpearItem* child : childSpears())
        child->setVisible(expand);
    if (m_expandItem)
        m_expandItem->update();
}

bool SpearItem::isExpand() const { return m_expand; }

void SpearItem::setMoving(bool moving) {
    // Explicit stack: a deep diagram must not exhaust the call stack.
    QList<SpearItem*> stack{this};
    while (!stack.isEmpty()) {
        SpearItem* spear = stack.takeLast();
        spear->m_moving = moving;
        stack << spear->childSpears();
    }
}

bool SpearItem::isMoving() const { return m_moving; }

// The row names a gap between children, not a child; drawLinkCircle() marks that gap.
void SpearItem::setLinked(bool linked, int row) {
    m_linked = linked;
    m_linkRow = row;
}

bool SpearItem::isLinked() const { return m_linked; }
int SpearItem::linkRow() const { return m_linkRow; }

// The spear owns its badge: a previous one is taken out of the scene and deleted, and null just
// removes it.
void SpearItem::setLinkItem(QGraphicsItem* item) {
    if (m_linkItem) {
        if (m_linkItem->scene())
            m_linkItem->scene()->removeItem(m_linkItem);
        delete m_linkItem;
    }
    // Stored before placing, because linkBuddyPosition() reads the new badge's width through this
    // member.
    m_linkItem = item;
    if (item) {
        item->setParentItem(this);
        item->setPos(linkBuddyPosition());
    }
    m_statusItem->setPos(TaskStateItemPosition());
}

QGraphicsItem* SpearItem::linkItem() const { return m_linkItem; }

void SpearItem::setExpandBuddy(QGraphicsItem* item) {
    if (m_expandItem) {
        if (m_expandItem->scene())
            m_expandItem->scene()->removeItem(m_expandItem);
        delete m_expandItem;
    }
    m_expandItem = item;
    if (item) {
        item->setParentItem(this);
        item->setPos(expandBuddyPosition());
    }
    m_statusItem->setPos(TaskStateItemPosition());
}

QGraphicsItem* SpearItem::expandBuddy() const { return m_expandItem; }
TextItem* SpearItem::textItem() const { return m_textItem; }
TaskStatusItem* SpearItem::statusItem() const { return m_statusItem; }

// Starts a layout pass. Offset and child sizes are accumulated by setOffset() and sumChildSize(),
// so without this reset they would grow from pass to pass. The title is refreshed here so that
// later width queries measure the current text.
void SpearItem::initData(int direction) {
    setPos(0, 0);
    m_offset = 0;
    m_direction = direction;
    updateDisplayText();
    m_childSizes.clear();
    setLine(0, 0, 0, 0);
    for (SpearItem* child : childSpears())
        child->setVisible(m_expand);
}

void SpearItem::sumChildSize(const QSizeF& size) { m_childSizes << size; }
QList<QSizeF> SpearItem::childSizes() const { return m_childSizes; }

// The horizontal room for the spear and its subtree. A slanted bone takes its text height, the
// projected text width and its widest child: text 100 by 20 with a widest child of 80 gives 20 +
// 34.2 + 80 = 134.2.
double SpearItem::spearWidth() const {
    const double w = textWidth();
    if (m_direction != 0) {
        double widest = 0;
        for (const QSizeF& size : m_childSizes)
            widest = qMax(widest, size.width());
        return textHeight() + w * kCos70 + widest;
    }
    // The head's first-level bones alternate above and below: the longer side counts.
    const int tracks = isHeader() ? 2 : 1;
    QVector<double> totals(tracks, 0.0);
    // Children 0, 2, 4 go to one side and 1, 3, 5 to the other. Head children of widths 50, 60 and
    // 70 give 120 and 60, so 120 counts; below the head there is one track and the widths simply
    // add up.
    for (int i = 0; i < m_childSizes.size(); ++i)
        totals[i % tracks] += m_childSizes.at(i).width();
    double longest = 0;
    for (double total : totals)
        longest = qMax(longest, total);
    return w + longest;
}

// For a slanted bone, updatePosition() uses this value as the line's length, so the vertical reach
// is about 0.94 of it. Child heights of 40 and 50 with a text width of 100 give max(90, 100) + 30
// = 130.
double SpearItem::spearHeight() const {
    if (m_direction == 0) {
        const double own = textHeight() + m_spearSize;
        double tallest = 0;
        for (const QSizeF& size : m_childSizes)
            tallest = qMax(tallest, size.height());
        const SpearItem* parent = parentSpear();
        // Under a downward bone the children's height is added to the spear's own; elsewhere the
        // larger of the two counts.
        if (parent && parent->direction() == 1)
            return own + tallest;
        return qMax(own, tallest);
    }
    double sum = 0;
    for (const QSizeF& size : m_childSizes)
        sum += size.height();
    return qMax(sum, textWidth()) + 30;
}

// Half the opening angle of the backbone wedge, in radians; zero for any spear with a parent. The
// cap applies up to a length of about 2292. Beyond that atan(5 / length) is smaller and holds the
// half-thickness at p1 to 5.
double SpearItem::backboneAngle() const {
    if (parentItem())
        return 0;
    const double length = line().length();
    if (length <= 0)
        return kMaxBackboneAngle;
    return qMin(std::atan(5.0 / length), kMaxBackboneAngle);
}

// Computes the line from offset, direction and the parent's line, then places text and badges. The
// parent must be up to date first. The point argument is ignored.
void SpearItem::updatePosition(const QPointF&) {
    // The text and badges move too, so the extent changes beyond what setLine announces.
    prepareGeometryChange();
    const SpearItem* parent = parentSpear();
    if (!parent) {
        setLine(0, 0, m_sign * spearWidth(), 0);
    } else {
        const QLineF parentLine = parent->line();
        const QPointF p1 = parentLine.p1();
        const double length = parentLine.length();
        const double o = m_offset;
        QPointF root;
        if (m_direction == 0) {
            // Along the parent's slanting line; a parent without length gives no angle.
            const double angle =
                length > 0 ? std::acos(qBound(-1.0, (parentLine.x2() - p1.x()) / length, 1.0)) : 0;
            root = p1 + QPointF(o * std::cos(angle), parent->direction() * o * std::sin(angle));
            setLine(QLineF(root, root + QPointF(m_sign * spearWidth(), 0)));
        } else {
            // On the head the root sits on the wedge's edge, which is thickest at p1 and reaches
            // zero at p2. With length 1000 and offset 200 the shift is tan(angle) * 800, about
            // 1.7, above or below by direction.
            if (parent->isHeader())
                root = QPointF(p1.x() + m_sign * o,
                               p1.y() + m_direction * std::tan(parent->backboneAngle()) * (length - o));
            else
                root = QPointF(p1.x() + m_sign * o, p1.y());
            const double h = spearHeight();
            setLine(QLineF(root, root + QPointF(m_sign * h * kCos70, m_direction * h * kSin70)));
        }
    }
    // The text goes first, since TaskStateItemPosition() is derived from the text item's position.
    m_textItem->setPos(textBuddyPosition());
    if (m_linkItem)
        m_linkItem->setPos(linkBuddyPosition());
    if (m_expandItem)
        m_expandItem->setPos(expandBuddyPosition());
    if (!parent)
        m_statusItem->hide();
    else
        m_statusItem->setPos(TaskStateItemPosition());
}

// Not const, because it also sets the title's rotation. The returned point is where the title's
// top left corner goes, chosen so that the text ends at or near the root p1.
QPointF SpearItem::textBuddyPosition() {
    const QPointF p1 = line().p1();
    if (isHeader())
        return p1;
    const double w = textWidth(), h = textHeight();
    switch (m_direction) {
    case 0:
        m_textItem->setRotation(0);
        // The title stands on top of the line and ends 10 units before p1.
        return p1 + QPointF(m_sign * (w + 10), -h);
    case -1: {
        m_textItem->setRotation(70);
        const double diagonal = std::sqrt(w * w + h * h);
        // Angle of the text's diagonal after the 70 degree turn; with it the bottom right corner
        // lands on p1 and the bottom edge follows the bone. Text 100 by 20 has a diagonal of 102
        // at 11.3 degrees, so a is 81.3 degrees and the corner goes to about (-15.4, -100.8) from
        // p1.
        const double a =
            qDegreesToRadians((diagonal > 0 ? qRadiansToDegrees(std::acos(w / diagonal)) : 0) + 70);
        return p1 + QPointF(m_sign * diagonal * std::cos(a), -diagonal * std::sin(a));
    }
    case 1:
        m_textItem->setRotation(-70);
        // Here the top right corner lands on p1 and the top edge follows the bone.
        return p1 + QPointF(m_sign * w * kCos70, w * kSin70);
    default:
        return p1;
    }
}

QPointF SpearItem::expandBuddyPosition() const {
    const QPointF p1 = line().p1();
    switch (m_direction) {
    case 0:
        return p1 + QPointF(0, -8);
    case 1:
        return p1 + QPointF(-10, -10);
    case -1:
        return p1 + QPointF(-5, 0);
    default:
        return p1;
    }
}

// Left of the line's end by half of both badge widths; a missing badge counts as zero. Widths of
// 16 and 20 shift it by 18.
QPointF SpearItem::linkBuddyPosition() const {
    const double e = m_expandItem ? m_expandItem->boundingRect().width() : 0;
    const double k = m_linkItem ? m_linkItem->boundingRect().width() : 0;
    const QPointF p2 = line().p2();
    return QPointF(p2.x() - e / 2 - k / 2, p2.y());
}

QPointF SpearItem::TaskStateItemPosition() const {
    const QPointF t = m_textItem->pos();
    switch (m_direction) {
    case 0:
        return QPointF(t.x() + 10 * m_sign, t.y() + 10);
    case -1:
        return QPointF(t.x() + 20 * m_sign, t.y() - 10);
    default:
        return t;
    }
}

// A slanted title counts as a 1 by 1 mark at its corner; the text item is a child with bounds of
// its own.
QRectF SpearItem::textRect() const {
    const QPointF t = m_textItem->pos();
    if (m_direction == 0)
        return QRectF(t, QSizeF(textWidth(), textHeight()));
    return QRectF(t, QSizeF(1, 1));
}

// A node's own style wins over the global one.
SpearStyle* SpearItem::style() const {
    if (m_node && m_node->spearStyle())
        return m_node->spearStyle();
    return globalStyle();
}

QFont SpearItem::textFont(SpearStyle::SpearState state) const {
    const QFont* f = style()->textFont(state);
    return f ? *f : QFont();
}

// Follows the state recorded at the last paint, not the current hover or selection.
QFont SpearItem::font() const { return textFont(static_cast<SpearStyle::SpearState>(m_state)); }
QColor SpearItem::textColor(SpearStyle::SpearState state) const { return style()->textColor(state); }
QColor SpearItem::textBkColor(SpearStyle::SpearState state) const { return style()->textBkColor(state); }

QPen SpearItem::broaderPen(SpearStyle::SpearState state) const {
    const QPen* pen = style()->broderPen(state);
    return pen ? *pen : QPen();
}

int SpearItem::textDisplayCount() const { return style()->textCount(); }

// Linked outranks hovered, and hovered outranks selected. Without an option the result is linked
// or normal.
SpearStyle::SpearState SpearItem::spearState(const QStyleOptionGraphicsItem* option) const {
    if (m_linked)
        return SpearStyle::ssLinked;
    if (option && (option->state & QStyle::State_MouseOver))
        return SpearStyle::ssHovered;
    if (option && (option->state & QStyle::State_Selected))
        return SpearStyle::ssSelected;
    return SpearStyle::ssNormal;
}

int SpearItem::displayState() const { return m_state; }

// Brings the title item's font and text in line with the style and m_state, and derives
// m_textDisplay. A text count below 1, or one not smaller than the text's length, shows the full
// text.
void SpearItem::updateDisplayText() {
    // One style lookup: each costs a check for the style file while none has been loaded.
    const SpearStyle* s = style();
    const int count = s->textCount();
    QString shown = count >= 1 && count < m_text.size() ? m_text.left(count) : m_text;
    // Only on a change: setting the same text again would schedule another paint of the
    // text, and with it of this spear, from inside every paint.
    const QFont* styled = s->textFont(static_cast<SpearStyle::SpearState>(m_state));
    // Compared with what was last given rather than read back from the text document: every
    // layout pass asks this of every spear.
    QFont wanted = styled ? *styled : QFont();
    // Titles are laid out unhinted: the diagram is zoomed, and hinting fits glyphs to the pixels
    // of one size only. It also made the layout load every glyph of every title through the
    // auto-hinter, the largest single cost of opening a large diagram. A style's explicit
    // choice is kept.
    if (wanted.hintingPreference() == QFont::PreferDefaultHinting)
        wanted.setHintingPreference(QFont::PreferNoHinting);
    if (m_titleFont != wanted) {
        m_textItem->setFont(wanted);
        m_titleFont = wanted;
    }
    // m_titleText starts out empty, so the flag is what lets an empty first text reach the item.
    if (!m_titleShown || m_titleText != shown) {
        m_textItem->setPlainText(shown);
        m_titleText = shown;
        m_titleShown = true;
    }
    if (m_node && m_node->isTopVaildItem()) {
        static const QRegularExpression numbered(QStringLiteral("\\([0-9]"));
        // Affects m_textDisplay alone, as the title item already has its text: "Cause(3)" becomes
        // "Cause", while a bracket without a digit after it stays.
        shown = shown.split(numbered).value(0);
    }
    m_textDisplay = shown;
}

QRectF SpearItem::boundingRect() const {
    const QLineF l = line();
    // The width is negative because the line runs leftward; united() and normalized() below turn
    // it into a proper rectangle.
    const QRectF lineRect(l.p1(), QSizeF(l.x2() - l.x1(), l.y2() - l.y1()));
    if (isHeader())
        return lineRect.united(headRect(l.p1())).united(tailRect(l.p2()));
    // Uses the item's own pen, not the style's. A pen of width 1 gives a margin of 10.5, enough
    // for the link circle of radius 8 centred on the line.
    const double e = (pen().widthF() + 20) / 2;
    return lineRect.united(textRect()).normalized().adjusted(-e, -e, e, e);
}

// The area for hit tests: the line plus the head and tail pictures for the backbone, or plus the
// region of the title for other spears.
QPainterPath SpearItem::shape() const {
    QPainterPath path = QGraphicsLineItem::shape();
    const QLineF l = line();
    if (isHeader()) {
        path.addRect(headRect(l.p1()));
        path.addRect(tailRect(l.p2()));
        return path;
    }
    const QPointF t = m_textItem->pos();
    const double w = textWidth(), h = textHeight();
    if (m_direction == 0) {
        path.addRect(QRectF(t, QSizeF(w, h)));
    } else if (m_direction == 1) {
        const double diagonal = std::sqrt(w * w + h * h);
        const double b = qDegreesToRadians(70 - qRadiansToDegrees(std::atan2(h, w)));
        const double sin20 = std::sin(qDegreesToRadians(20.0)), cos20 = std::cos(qDegreesToRadians(20.0));
        path.addPolygon(QPolygonF({t + QPointF(-m_sign * h * sin20, h * cos20),
                                   t + QPointF(-m_sign * diagonal * std::cos(b), -diagonal * std::sin(b)),
                                   l.p1(), l.p2()}));
        path.closeSubpath();
    } else if (m_direction == -1) {
        // The title's two top corners joined to both ends of the bone; the text lies between its
        // top edge and the line.
        path.addPolygon(QPolygonF({t, t + QPointF(-m_sign * w * kCos70, w * kSin70), l.p1(), l.p2()}));
        path.closeSubpath();
    }
    return path;
}

void SpearItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (isHeader())
        drawHeader(painter, option);
    else
        drawSpearItem(painter, option);
}

void SpearItem::drawSpearItem(QPainter* painter, const QStyleOptionGraphicsItem* option) {
    const SpearStyle::SpearState state = spearState(option);
    // Must precede updateDisplayText(), which picks the title font by m_state.
    m_state = state;
    const QPen pen = broaderPen(state);
    updateDisplayText();
    painter->setPen(pen);
    if (!m_moving) {
        // An unmovable node shows as a thin red bone whatever its style says.
        if (!isMovable())
            painter->setPen(QPen(QBrush(Qt::red), 1, Qt::SolidLine));
        painter->drawLine(line());
    }
    drawLinkCircle(painter);
}

void SpearItem::drawHeader(QPainter* painter, const QStyleOptionGraphicsItem* option) {
    m_state = spearState(option);
    const QLineF l = line();
    if (l.y2() - l.y1() >= 0) {
        // Negative for a leftward line, which does no harm as the wedge uses both +t and -t. The
        // angle is the one updatePosition() uses to root bones on the wedge's edge.
        const double t = std::tan(backboneAngle()) * (l.x2() - l.x1());
        const QPolygonF wedge({l.p2(), QPointF(l.x1(), l.y1() + t), QPointF(l.x1(), l.y1() - t)});
        painter->save();
        painter->setPen(QPen(QBrush(defaultColor()), 1, Qt::SolidLine));
        painter->setBrush(QBrush(defaultColor()));
        painter->drawPolygon(wedge, Qt::OddEvenFill);
        QPainterPath path;
        path.addPolygon(wedge);
        path.closeSubpath();
        painter->fillPath(path, painter->brush());
        painter->restore();
    }
    const QPixmap head = headPixmap(), tail = tailPixmap();
    // Drawn over the wedge at the places headRect() and tailRect() give. Those feed the bounds and
    // the shape, so a change here has to be made there too.
    painter->drawPixmap(QPointF(l.x1(), l.y1() - head.height() / 2), head);
    painter->drawPixmap(QPointF(l.x2() - tail.width(), l.y2() - tail.height() / 2), tail);
    updateDisplayText();
    drawLinkCircle(painter);
}

// Marks the gap before child m_linkRow, halfway between the roots on either side. With 3 children,
// row 1 lies between children 0 and 1, row 0 between p1 and child 0, and row 3 between child 2 and
// p2. Without children the middle of the line is marked.
void SpearItem::drawLinkCircle(QPainter* painter) {
    if (!m_linked)
        return;
    const QList<SpearItem*> children = childSpears();
    const int r = m_linkRow;
    const QPointF a = r <= 0 || r - 1 >= children.size()
                          ? line().p1()
                          : children.at(r - 1)->mapToParent(children.at(r - 1)->line().p1());
    const QPointF b = r < 0 || r >= children.size()
                          ? line().p2()
                          : children.at(r)->mapToParent(children.at(r)->line().p1());
    const QPointF centre = a == b ? b : (a + b) / 2;
    painter->save();
    painter->setBrush(QBrush(broaderPen(SpearStyle::ssLinked).color()));
    painter->drawEllipse(QRectF(centre.x() - 8, centre.y() - 8, 16, 16));
    painter->restore();
}

// The hand appears when this spear is the topmost item under the mouse; over a child item such as
// the title the arrow is used. The cursor is set on the viewport, so hoverLeaveEvent() has to put
// the arrow back.
void SpearItem::setCursorFromHover(const QPointF& scenePos) {
    QGraphicsView* view = QuorScene::viewOf(scene());
    if (!view)
        return;
    QGraphicsItem* top = scene()->itemAt(scenePos, QTransform());
    view->viewport()->setCursor(top == this ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SpearItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setCursorFromHover(event->scenePos());
    // Refreshed on entry, so the tip shows the node's data as it is now and replaces the plain
    // text given by setText().
    updateToolTip();
    QGraphicsLineItem::hoverEnterEvent(event);
}

void SpearItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setCursorFromHover(event->scenePos());
    QGraphicsLineItem::hoverMoveEvent(event);
}

void SpearItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    if (QGraphicsView* view = QuorScene::viewOf(scene()))
        view->viewport()->setCursor(Qt::ArrowCursor);
    QGraphicsLineItem::hoverLeaveEvent(event);
}

// Position changes arrive here because of ItemSendsGeometryChanges and are passed on unaltered.
QVariant SpearItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    return QGraphicsLineItem::itemChange(change, value);
}
