/*
 * Shows a group's members as a sorted list with an online count, buttons to add members and to
 * leave or dissolve the group, and a handle that folds the panel. m_sortMap, m_items and the rows
 * of the list widget are parallel: insertSortEntry picks an index and placeRow uses the same one
 * for the other two. Presence changes come in through setMemberOnlineState, which adjusts the
 * count and moves the row when the member goes on or off line. Group actions are not carried out
 * here but emitted as signals for the owner.
 */
#include "im/chatwin/MsgMemberListWidget.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "im/chatwin/MsgGroupChatStretchWidget.h"
#include "im/chatwin/MsgMemberListItemWidget.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/MessageBoxes.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

MsgMemberListWidget::MsgMemberListWidget(const MsgGroupChatInfo& info, UserStoreSource& stores,
                                         QWidget* parent)
    : ChatPageMemberList(parent) {
    setObjectName(QStringLiteral("MsgMemberListWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(164, 312);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* styleFrame = new QFrame(this);
    styleFrame->setObjectName(QStringLiteral("mmlw_style_frame"));
    styleFrame->setFrameShape(QFrame::NoFrame);
    outer->addWidget(styleFrame);
    auto* row = new QHBoxLayout(styleFrame);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    auto* stretchLayout = new QVBoxLayout;
    stretchLayout->setSpacing(0);
    row->addLayout(stretchLayout);
    m_mainFrame = new QFrame(styleFrame);
    m_mainFrame->setObjectName(QStringLiteral("mmlw_mainFrame"));
    row->addWidget(m_mainFrame);
    auto* mainLayout = new QVBoxLayout(m_mainFrame);
    mainLayout->setSpacing(9);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    // Has to be set before the button tests and fillMembers below, since the rows are built with
    // m_chatType.
    m_chatType = info.chatType;
    m_groupName = info.name;
    m_groupId = info.id;
    m_groupHeadImage = info.headImage;
    m_summary = info.summary;
    m_createTime = info.createTime;
    m_members = info.members;

    m_stretchHandle = new MsgGroupChatStretchWidget(styleFrame);
    m_stretchHandle->setFixedWidth(6);
    connect(m_stretchHandle, &MsgGroupChatStretchWidget::sigStretchStartUp, this,
            &MsgMemberListWidget::slotStretchGroupStaff);
    stretchLayout->addWidget(m_stretchHandle);

    m_listWidget = new QListWidget(m_mainFrame);
    m_listWidget->setObjectName(QStringLiteral("memlist"));
    m_listWidget->installEventFilter(this);
    // Makes Qt send HoverEnter and HoverLeave to the list, which eventFilter turns into the
    // handle's look.
    m_listWidget->setAttribute(Qt::WA_Hover);
    connect(m_listWidget, &QListWidget::doubleClicked, this, &MsgMemberListWidget::itemDoubleClicked);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_countLabel = new QLabel(m_mainFrame);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    auto* countRow = new QHBoxLayout;
    countRow->setContentsMargins(14, 4, 9, 0);
    countRow->setSpacing(1);
    countRow->addWidget(m_countLabel);
    countRow->addStretch();
    // Type 20001 gets both buttons, 20002 gets neither, and other types get only the exit button.
    // The pointers of buttons not created stay null, so later code tests them.
    if (m_chatType == 20001) {
        m_addMemberBtn = new QPushButton(m_mainFrame);
        m_addMemberBtn->setObjectName(QStringLiteral("editgroupPb"));
        m_addMemberBtn->setFixedSize(22, 22);
        m_addMemberBtn->setCursor(Qt::PointingHandCursor);
        m_addMemberBtn->setToolTip(tr("添加成员"));
        connect(m_addMemberBtn, &QPushButton::clicked, this, &MsgMemberListWidget::slotAddMemberItemClick);
        countRow->addWidget(m_addMemberBtn);
    }
    if (m_chatType != 20002) {
        m_exitBtn = new QPushButton(m_mainFrame);
        m_exitBtn->setObjectName(QStringLiteral("exitgroupPb"));
        m_exitBtn->setFixedSize(22, 22);
        m_exitBtn->setCursor(Qt::PointingHandCursor);
        DBOrg* org = stores.orgDb();
        // Decided once, at construction: a manager of a 20001 group gets the dissolve action,
        // others the leave action. A null org database also ends in the leave action.
        if (m_chatType == 20001 && org && org->isGroupManager(getUserId(), m_groupId)) {
            m_exitBtn->setToolTip(tr("解散群组"));
            connect(m_exitBtn, &QPushButton::clicked, this, &MsgMemberListWidget::slotDeleteGroupBtnClick);
        } else {
            m_exitBtn->setToolTip(tr("退出群组"));
            connect(m_exitBtn, &QPushButton::clicked, this, &MsgMemberListWidget::slotExitGroupBtnClick);
        }
        countRow->addWidget(m_exitBtn);
    }
    mainLayout->addLayout(countRow);
    mainLayout->addWidget(m_listWidget);
    m_listWidget->setCurrentRow(0);
    fillMembers(info.members);
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    // The unfolded width; slotStretchGroupStaff restores the same value.
    setFixedWidth(141);
}

MsgMemberListWidget::~MsgMemberListWidget() {
    // The row widgets belong to their list items and go with the list.
    m_items.clear();
}

// Chat types other than 20001 and 20002 get an empty key, so a row moved by repositionMember goes
// to the top.
QString MsgMemberListWidget::keyFor(const MsgGroupMemberInfo& member) const {
    if (m_chatType != 20001 && m_chatType != 20002)
        return QString();
    return memberSortKey(member);
}

// Finds the first entry whose key is not smaller and inserts before it, so a new entry goes ahead
// of those with an equal key. With keys a, c, c, both b and c land at index 1. The index returned
// is the row the widget must take.
int MsgMemberListWidget::insertSortEntry(const QString& key, const QString& userId) {
    int n = 0;
    while (n < m_sortMap.size() && m_sortMap.at(n).first < key)
        ++n;
    m_sortMap.insert(n, qMakePair(key, userId));
    return n;
}

// The item must be in the list before setItemWidget, which needs its model index. From then on the
// list owns the widget and m_items only points to it.
void MsgMemberListWidget::placeRow(int row, MsgMemberListItemWidget* widget, const QSize& hint) {
    m_items.insert(row, widget);
    auto* item = new QListWidgetItem;
    item->setSizeHint(hint);
    m_listWidget->insertItem(row, item);
    m_listWidget->setItemWidget(item, widget);
}

// Leaves m_onlineCount and the label alone; fillMembers recounts after its loop.
void MsgMemberListWidget::addMember(const MsgGroupMemberInfo& member, const QString& key) {
    const int n = insertSortEntry(key, member.userId);
    auto* widget = new MsgMemberListItemWidget(m_chatType, member, key);
    placeRow(n, widget, QSize(164, widget->height()));
}

// The map's own key is used as the sort key, not keyFor. The online count is then taken afresh
// from the rows, which gives setMemberOnlineState a correct base for its steps of one.
void MsgMemberListWidget::fillMembers(const MsgMemberMap& members) {
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        addMember(it.value(), it.key());
    m_listWidget->setCurrentRow(0);
    m_onlineCount = 0;
    for (MsgMemberListItemWidget* w : qAsConst(m_items))
        if (w->onlineState() != 0)
            ++m_onlineCount;
    renewCount();
}

// Only info.members is used; the group's name, id and buttons stay as the constructor set them.
// m_sortMap has to be emptied as well, or the new indexes would count the old entries.
void MsgMemberListWidget::reloadMembers(const MsgGroupChatInfo& info) {
    clearMembers();
    m_sortMap.clear();
    fillMembers(info.members);
}

// m_items must be emptied together with the list, because its pointers refer to widgets that go
// with their items. m_sortMap is left to the caller.
void MsgMemberListWidget::clearMembers() {
    m_listWidget->clear();
    m_items.clear();
}

// A linear search by user id that gives null for an unknown id; the setters then do nothing.
MsgMemberListItemWidget* MsgMemberListWidget::findRow(const QString& uid) const {
    for (MsgMemberListItemWidget* w : m_items)
        if (w->userId() == uid)
            return w;
    return nullptr;
}

void MsgMemberListWidget::renewCount() { m_countLabel->setText(memberCountText()); }

void MsgMemberListWidget::setMemberOnlineState(int state, int device, const QString& uid) {
    MsgMemberListItemWidget* row = findRow(uid);
    if (!row)
        return;
    const int previous = row->onlineState();
    row->setOnlineState(state, device);
    // Only crossing between zero and nonzero changes the count and the place. Going from 3 to 4
    // just redraws the row, while 0 to 3 adds one and moves it.
    if ((previous == 0) == (state == 0))
        return;
    m_onlineCount += state != 0 ? 1 : -1;
    renewCount();
    // The row already holds the new state, so the new key is made from the updated member, while
    // sortKey still gives the key under which m_sortMap knows the row.
    repositionMember(row->member(), row->sortKey());
}

void MsgMemberListWidget::repositionMember(const MsgGroupMemberInfo& memberRef, const QString& oldKey) {
    const MsgGroupMemberInfo member = memberRef; // the row that holds it goes below
    int p = -1;
    // Keys can repeat, so the user id must match too. If no entry fits, the row stays where it is.
    for (int i = 0; i < m_sortMap.size(); ++i)
        if (m_sortMap.at(i).first == oldKey && m_sortMap.at(i).second == member.userId) {
            p = i;
            break;
        }
    if (p < 0)
        return;
    // The old entry goes out of all three sequences before the new index is sought. Moving b to d
    // in a, b, c leaves a, c and gives index 2; with b still there it would be 3, past the end of
    // the shortened list.
    m_sortMap.removeAt(p);
    delete m_listWidget->takeItem(p);
    MsgMemberListItemWidget* old = m_items.takeAt(p);
    old->deleteLater();
    const QString key = keyFor(member);
    const int n = insertSortEntry(key, member.userId);
    // A fresh widget is needed because an item widget cannot outlive its list item. It carries the
    // new key, so the next move can find its entry.
    placeRow(n, new MsgMemberListItemWidget(m_chatType, member, key), QSize(145, 28));
}

// Rows keep their places and sort keys, so a member who comes back online is still found under the
// stored key. The count is set to zero at once instead of step by step.
void MsgMemberListWidget::setAllMembersOffline() {
    for (MsgMemberListItemWidget* w : qAsConst(m_items))
        w->setOnlineState(0, 0);
    m_onlineCount = 0;
    renewCount();
}

void MsgMemberListWidget::setMemberHeadImage(const QString& path, const QString& uid) {
    if (MsgMemberListItemWidget* row = findRow(uid))
        row->setHeadImage(path);
}

void MsgMemberListWidget::updateMemberInfo(const MsgChatUserInfo& user) {
    if (MsgMemberListItemWidget* row = findRow(user.userId))
        row->updateInfo(user);
}

QStringList MsgMemberListWidget::memberIds() const {
    QStringList ids;
    for (MsgMemberListItemWidget* w : m_items)
        ids << w->userId();
    return ids;
}

// Hiding drops the rows and writes the no-permission text straight to the label. Showing brings
// back only the buttons; reloadMembers fills the rows again.
void MsgMemberListWidget::setMembersHidden(bool hidden) {
    if (hidden) {
        if (m_addMemberBtn)
            m_addMemberBtn->hide();
        if (m_exitBtn)
            m_exitBtn->hide();
        m_listWidget->clear();
        m_items.clear();
        m_countLabel->setText(tr("成员(您无权查看)"));
    } else {
        if (m_addMemberBtn)
            m_addMemberBtn->show();
        if (m_exitBtn)
            m_exitBtn->show();
    }
}

// Three online among ten rows gives 成员(3/10). An empty list with a zero count is shown as having
// no permission to view.
QString MsgMemberListWidget::memberCountText() const {
    if (m_onlineCount == 0 && m_items.isEmpty())
        return tr("成员(您无权查看)");
    return tr("成员(") + QString::number(m_onlineCount) + QLatin1Char('/') + QString::number(m_items.size()) +
           QLatin1Char(')');
}

void MsgMemberListWidget::itemDoubleClicked(const QModelIndex& index) {
    QListWidgetItem* item = m_listWidget->item(index.row());
    if (!item)
        return;
    if (auto* w = qobject_cast<MsgMemberListItemWidget*>(m_listWidget->itemWidget(item)))
        emit sigMemlistItemDoubleClicked(w->userId());
}

// Hands out a copy, so the receiver cannot disturb the row order here. A multimap keeps members
// who share a sort key.
void MsgMemberListWidget::slotAddMemberItemClick() {
    QMultiMap<QString, QString> copy;
    for (const auto& entry : qAsConst(m_sortMap))
        copy.insert(entry.first, entry.second);
    emit sigGroupModifyMember(copy);
}

// Only asks and emits: the signal goes out when the box returns zero, and the panel itself stays
// unchanged.
void MsgMemberListWidget::slotExitGroupBtnClick() {
    if (!askYesNoBox(this, tr("提示"), tr("您即将退出这个群"), tr("确定"), tr("取消"), 3))
        emit sigExitGroup();
}

void MsgMemberListWidget::slotDeleteGroupBtnClick() {
    if (!askYesNoBox(this, tr("提示"), tr("您即将解散这个群"), tr("确定"), tr("取消"), 3))
        emit sigDelGroup();
}

void MsgMemberListWidget::slotStretchGroupStaff() {
    // isVisibleTo ignores whether the panel itself is on screen, so the toggle follows the main
    // frame's own state. A width of 6 is exactly the handle, which stays in reach for unfolding.
    if (m_mainFrame->isVisibleTo(this)) {
        setFixedWidth(6);
        m_mainFrame->hide();
    } else {
        setFixedWidth(141);
        m_mainFrame->show();
    }
}

bool MsgMemberListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listWidget) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter)
            m_stretchHandle->setHoverLook(0);
        else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave)
            m_stretchHandle->setHoverLook(1);
    }
    // The events are only observed; passing them on lets the list handle its own hover as usual.
    return ChatPageMemberList::eventFilter(watched, event);
}
