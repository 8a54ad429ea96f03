/*
 * Lays out items in rows and wraps where the next one would pass the right edge. One routine,
 * doLayout, both measures and places, so the height reported for a width agrees with the rows that
 * setGeometry produces. MyFlowWidget puts such a layout inside a scroll area and fixes the content
 * to the viewport's width, which leaves only vertical scrolling.
 */
#include "ui/frame/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpace(hSpacing), m_vSpace(vSpacing) {
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : m_hSpace(hSpacing), m_vSpace(vSpacing) {
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout() {
    // Deleting a layout item frees the item alone; the widget it wraps belongs to its parent
    // widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::insertWidget(int index, QWidget* widget) {
    // addWidget ends in addItem, which appends, so the new item is last and is then moved into
    // place. With three items present and index 1, it moves from 3 to 1; a negative or too large
    // index leaves it at the end.
    addWidget(widget);
    const int last = m_items.size() - 1;
    if (index >= 0 && index < last)
        m_items.move(last, index);
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }
int FlowLayout::count() const { return m_items.size(); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return (index >= 0 && index < m_items.size()) ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }
int FlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), true); }

QSize FlowLayout::minimumSize() const {
    // Any row can break down to one item, so the largest single item decides the minimum, not the
    // sum.
    QSize size(0, 0);
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(2 * m.left(), 2 * m.top());
}

QSize FlowLayout::sizeHint() const { return minimumSize(); }

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::horizontalSpacing() const {
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const {
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::smartSpacing(QStyle::PixelMetric pm) const {
    QObject* parent = this->parent();
    // -1 means no spacing is known yet; doLayout then asks the style of each widget.
    if (!parent)
        return -1;
    if (parent->isWidgetType()) {
        auto* pw = static_cast<QWidget*>(parent);
        return pw->style()->pixelMetric(pm, nullptr, pw);
    }
    return static_cast<QLayout*>(parent)->spacing();
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    const int rightEdge = area.x() + area.width() - 1;

    for (QLayoutItem* item : m_items) {
        QWidget* wid = item->widget();
        int spaceX = horizontalSpacing();
        if (spaceX == -1 && wid)
            spaceX =
                wid->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int spaceY = verticalSpacing();
        if (spaceY == -1 && wid)
            spaceY =
                wid->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        const QSize hint = item->sizeHint();
        // With width 200, spacing 5 and items 80 wide, the first two start at 0 and 85; the third
        // would start at 170 and reach 250, so it wraps. The lineHeight test keeps an item wider
        // than the whole area on its row instead of leaving an empty row above it.
        if (x + hint.width() > rightEdge && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + spaceY;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = x + hint.width() + spaceX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // y is the top of the last row, so its height is still to be added.
    return y + lineHeight - rect.y() + m.bottom();
}

MyFlowWidget::MyFlowWidget(QWidget* parent) : QScrollArea(parent) {
    m_content = new QWidget();
    m_layout = new FlowLayout(0, 5, 0);
    m_content->setLayout(m_layout);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_content);
}

MyFlowWidget::~MyFlowWidget() {
    // Must run here, while the layout still exists: the base class destroys the content widget,
    // and the layout with it, afterwards.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void MyFlowWidget::addWidget(QWidget* widget) { m_layout->addWidget(widget); }

QLayoutItem* MyFlowWidget::removeWidget(QWidget* widget) {
    for (int i = 0; i < m_layout->count(); ++i) {
        if (m_layout->itemAt(i)->widget() == widget)
            return m_layout->takeAt(i);
    }
    return nullptr;
}
