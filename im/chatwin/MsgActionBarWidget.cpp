/*
 * Builds the bar and keeps its four switches exclusive by hand. Both a real click and a clicked
 * signal emitted from code end in slotActBarSwitch, which tells the switches apart by sender(),
 * announces the list to show and then sets the pressed state of all four. The menu button starts a
 * GroupManager for a new group chat, which is deleted when it reports that it has finished.
 */
#include "im/chatwin/MsgActionBarWidget.h"

#include "app/CommonUtils.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ChatWinSheet.h"
#include "im/chatwin/SimpleHead.h"
#include "ui/frame/MainMenuLook.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

MsgActionBarWidget::MsgActionBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MsgActionBarWidget"));
    resize(255, 601);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mabw_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    auto* headLayout = new QHBoxLayout;
    column->addLayout(headLayout);
    m_latelyPb = makeSwitch("mabw_latelyPb");
    m_orgPb = makeSwitch("mabw_orgPb");
    m_groupPb = makeSwitch("mabw_groupPb");
    m_contactPb = makeSwitch("mabw_contactPb");
    for (QPushButton* b : {m_latelyPb, m_orgPb, m_groupPb, m_contactPb}) {
        auto* row = new QHBoxLayout;
        row->addWidget(b);
        column->addLayout(row);
    }
    // The expanding spacer takes up the spare height, which holds the menu button at the bottom.
    column->addItem(new QSpacerItem(20, 280, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 12);
    m_moreactPb = new QPushButton(frame);
    m_moreactPb->setObjectName(QStringLiteral("mabw_moreactPb"));
    m_moreactPb->setFixedSize(20, 20);
    m_moreactPb->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(m_moreactPb);
    column->addLayout(bottom);

    setChatWinSheet(this);
    m_head = new SimpleHead(frame);
    headLayout->addWidget(m_head);
    for (QPushButton* b : {m_latelyPb, m_orgPb, m_groupPb, m_contactPb})
        connect(b, &QPushButton::clicked, this, &MsgActionBarWidget::slotActBarSwitch);
    connect(m_moreactPb, &QPushButton::clicked, this, &MsgActionBarWidget::slotMoreactPbClicked);
    createMoreMenu();

    // Opens on the recent chats when there are some, otherwise on the organisation. The clicked
    // signal is emitted by hand, so this must come after the connections above. Nobody outside can
    // be connected to sigMsgActBarSwitch yet, so here the choice only settles which switch is
    // pressed in.
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (hub && hub->latelyCount() > 0)
        emit m_latelyPb->clicked();
    else
        emit m_orgPb->clicked();
}

MsgActionBarWidget::~MsgActionBarWidget() = default;

QPushButton* MsgActionBarWidget::makeSwitch(const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(20, 20);
    b->setCursor(Qt::PointingHandCursor);
    b->setCheckable(true);
    return b;
}

// The number stored in each action is what slotTriggered goes by, so texts and order may change
// but the numbers may not.
void MsgActionBarWidget::createMoreMenu() {
    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("moreOperMenu"));
    takeMainMenuLook(m_moreMenu);
    QAction* discuss = m_moreMenu->addAction(tr("发起群聊"));
    discuss->setData(0);
    QAction* external = m_moreMenu->addAction(tr("添加外部联系人（开发中）"));
    external->setData(1);
    connect(m_moreMenu, &QMenu::triggered, this, &MsgActionBarWidget::slotTriggered);
}

void MsgActionBarWidget::slotActBarSwitch() {
    // Works only when called through a button's signal; on a direct call sender() matches no
    // switch and the slot returns.
    auto* clicked = qobject_cast<QPushButton*>(sender());
    ImChat_ActBarType type;
    if (clicked == m_latelyPb)
        type = ACTBAR_LATELY;
    else if (clicked == m_orgPb)
        type = ACTBAR_ORG;
    else if (clicked == m_groupPb)
        type = ACTBAR_GROUPS;
    else if (clicked == m_contactPb)
        type = ACTBAR_CONTACTS;
    else
        return;
    emit sigMsgActBarSwitch(type);
    // A real click has already toggled the checkable button, so pressing the active switch again
    // would pop it out. Setting all four here puts it back in.
    for (QPushButton* b : {m_latelyPb, m_orgPb, m_groupPb, m_contactPb})
        b->setChecked(b == clicked);
}

// Only the recent and organisation lists can be chosen from code; the other two types are ignored.
void MsgActionBarWidget::selectBar(ImChat_ActBarType type) {
    if (type == ACTBAR_LATELY)
        emit m_latelyPb->clicked();
    else if (type == ACTBAR_ORG)
        emit m_orgPb->clicked();
}

void MsgActionBarWidget::slotMoreactPbClicked() {
    const QRect g = m_moreactPb->geometry();
    // The geometry is relative to the parent, so the parent does the mapping. QRect::right() is x
    // + width - 1: a button 20 wide at x 20 has right() 39, and the menu opens at 46, 6 pixels
    // past its edge and 50 above its top.
    const QPoint at = m_moreactPb->parentWidget()->mapToGlobal(QPoint(g.right() + 1 + 6, g.top() - 50));
    m_moreMenu->exec(at);
}

void MsgActionBarWidget::slotTriggered(QAction* action) {
    // Only number 0 goes on. An action without data would count as 0 too, so every new menu entry
    // needs a number of its own.
    if (!action || action->data().toInt() != 0)
        return;
    GroupDetailInfo group;
    group.type = 1;
    // The manager must outlive this call, so it is made on the heap and slotGroupOperateFinished
    // deletes it.
    auto* manager = new GroupManager(group, {}, 0, false, nullptr);
    connect(manager, &GroupManager::sig_groupOperateFinished, this,
            &MsgActionBarWidget::slotGroupOperateFinished);
    manager->start();
}

void MsgActionBarWidget::slotGroupOperateFinished(bool, QString) {
    // deleteLater, because the manager is still in the middle of emitting the signal that led
    // here.
    if (QObject* manager = sender())
        manager->deleteLater();
}
