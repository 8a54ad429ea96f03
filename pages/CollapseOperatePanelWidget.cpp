/*
 * Builds the collapsed column in two stages: the constructor makes an empty styled frame and
 * publishes the instance, then initDragDropWidget fills the frame with the button column, a thin
 * line and the recent chats. Until that second call, setItemVisible, setSelectItem and moveItem do
 * nothing, because they only pass on to the column. The column signals when a prompt is due or
 * must go, and the slots here place or hide the one prompt window, which is made on first use.
 */
#include "pages/CollapseOperatePanelWidget.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserListManager.h"
#include "pages/CollapsePromptWidget.h"
#include "pages/DragDropWidget.h"
#include "pages/PushButtonItem.h"

namespace {
CollapseOperatePanelWidget* g_collapseOperatePanelWidgetInstance = nullptr;
}

CollapseOperatePanelWidget::CollapseOperatePanelWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CollapseOperatePanelWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(50, 299);
    setMinimumSize(50, 0);
    // 16777215 is Qt's own upper limit for a widget's size, so the width is fixed at 50 while the
    // height stays free.
    setMaximumSize(50, 16777215);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_styleFrame = new QFrame(this);
    m_styleFrame->setObjectName(QStringLiteral("copw_style_frame"));
    m_styleFrame->setFrameShape(QFrame::StyledPanel);
    m_styleFrame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_styleFrame);
    m_mainLayout = new QVBoxLayout(m_styleFrame);
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_mainLayout->setSpacing(14);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    g_collapseOperatePanelWidgetInstance = this;
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
}

CollapseOperatePanelWidget::~CollapseOperatePanelWidget() {
    // The prompt is a top-level window without a parent, so no parent deletes it. Deleting null is
    // fine when no prompt was ever shown.
    delete m_prompt;
    // The pointer is cleared only when it still names this panel, so a panel built later stays
    // published.
    if (g_collapseOperatePanelWidgetInstance == this)
        g_collapseOperatePanelWidgetInstance = nullptr;
}

CollapseOperatePanelWidget* CollapseOperatePanelWidget::instance() {
    return g_collapseOperatePanelWidgetInstance;
}

void CollapseOperatePanelWidget::initDragDropWidget() {
    // The chat list is optional: without the manager or its view, m_chatView stays null and the
    // column ends at the line.
    if (const Im_UserListManager* hub = Im_UserListManager::instance()) {
        if (Im_LatelyListView* view = hub->singleLatelyListView()) {
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_chatView = view;
        }
    }
    // Created without a parent; adding it to m_mainLayout below gives it to the style frame.
    m_dragDrop = new DragDropWidget;
    m_dragDrop->initItems();
    connect(m_dragDrop, &DragDropWidget::sigShowTooltipWidget, this,
            &CollapseOperatePanelWidget::slotShowPromptWidget);
    connect(m_dragDrop, &DragDropWidget::sigHideTooltipWidget, this,
            &CollapseOperatePanelWidget::slotHidePromptWidget);
    m_dragDrop->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("copwLowerLine"));
    line->setFixedHeight(1);
    m_mainLayout->addWidget(m_dragDrop, 0, Qt::AlignTop);
    m_mainLayout->addWidget(line);
    if (m_chatView)
        m_mainLayout->addWidget(m_chatView);
}

void CollapseOperatePanelWidget::setItemVisible(CheckType type, bool visible) {
    if (m_dragDrop)
        m_dragDrop->setItemVisible(type, visible);
}

void CollapseOperatePanelWidget::setSelectItem(CheckType type) {
    if (m_dragDrop)
        m_dragDrop->setSelectItem(type);
}

void CollapseOperatePanelWidget::moveItem(CheckType from, CheckType to) {
    if (m_dragDrop)
        m_dragDrop->moveItem(from, to);
}

void CollapseOperatePanelWidget::slotShowPromptWidget() {
    if (!m_dragDrop)
        return;
    PushButtonItem* b = m_dragDrop->hoveredItem();
    if (!b)
        return;
    // The button's position is relative to the column, yet it is mapped as if relative to this
    // panel, so the column's own vertical offset is added on the next line. With the panel at
    // (100, 200), the column 2 pixels down and a 50-pixel-wide button at (0, 50), the prompt goes
    // to (145, 252), overlapping the button by 5 pixels.
    const QPoint global = mapToGlobal(b->pos());
    const QPoint place(global.x() + b->width() - 5, global.y() + m_dragDrop->mapTo(this, QPoint()).y());
    if (!m_prompt)
        m_prompt = new CollapsePromptWidget;
    // The text is set before showing, so the window already has its new size when it appears.
    m_prompt->setPromptText(b->name());
    m_prompt->show();
    m_prompt->move(place);
}

void CollapseOperatePanelWidget::slotHidePromptWidget() {
    if (m_prompt && m_prompt->isVisible())
        m_prompt->hide();
}
