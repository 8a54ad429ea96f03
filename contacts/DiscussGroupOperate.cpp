/*
 * Builds the editor window and keeps the list of chosen members in step with its cells, the marks
 * on the hub's user items and the state of the buttons. Picks arrive over the shared
 * Dg_InnerSignal, so each slot that listens to it drops signals carrying another window's id. A
 * single click only remembers a candidate or a selection for the Add and Delete buttons, while a
 * double click or a search hit acts at once. Additions and removals go through addMember and
 * removeMember. OK and close only report; the listener then reads the name and ids back from the
 * window.
 */
#include "contacts/DiscussGroupOperate.h"
#include "contacts/Im_Item.h"

#include "app/ChatListHelpers.h"
#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/PersonNames.h"
#include "contacts/SearchUserEdit.h"
#include "contacts/SearchUserList.h"
#include "contacts/Stafflist.h"
#include "contacts/Stafflistcell.h"
#include "ui/frame/InteractionHelpers.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

// The widgets come first, then the connections, then the members. addMember needs the panel and
// the cell layout, and updateConfirm needs the OK button, so neither can run earlier.
DiscussGroupOperate::DiscussGroupOperate(const GroupDetailInfo& record, const QList<GroupMemberInfo>& members,
                                         int mode, bool modal, QWidget* parent)
    : ComWidget(parent)
      // Unique per window: several editors share the signal object.
      ,
      m_windowId(QUuid::createUuid().toString()), m_mode(mode) {
    setObjectName(QStringLiteral("DiscussGroupOperate"));
    setMinimumSize(clampToScreen(705, 500));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/discussgroupoperate.qss")));
    auto* columns = new QHBoxLayout(centralWidget());
    m_picker = new Stafflist(m_windowId, centralWidget());
    m_picker->setFixedWidth(265);
    columns->addWidget(m_picker);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(40);
    middle->setContentsMargins(30, 0, 30, 0);
    middle->addStretch();
    m_add = new QPushButton(QStringLiteral("添加"), centralWidget());
    m_add->setObjectName(QStringLiteral("dgo_add_pushButton"));
    m_delete = new QPushButton(QStringLiteral("删除"), centralWidget());
    m_delete->setObjectName(QStringLiteral("dgo_delete_pushButton"));
    for (QPushButton* b : {m_add, m_delete}) {
        b->setFixedSize(68, 24);
        b->setCursor(Qt::PointingHandCursor);
        middle->addWidget(b);
    }
    middle->addStretch();
    columns->addLayout(middle);
    auto* right = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("已选联系人"), centralWidget()));
    nameRow->addStretch();
    m_nameLabel = new QLabel(QStringLiteral("讨论组名称:"), centralWidget());
    m_nameLabel->setObjectName(QStringLiteral("hsl_groupname_label"));
    nameRow->addWidget(m_nameLabel);
    m_name = new QLineEdit(record.name, centralWidget());
    m_name->setObjectName(QStringLiteral("hsl_groupname_lineEdit"));
    m_name->setFixedSize(120, 24);
    m_name->setCursorPosition(0);
    nameRow->addWidget(m_name);
    right->addLayout(nameRow);
    m_chosenPanel = new QScrollArea(centralWidget());
    m_chosenPanel->setObjectName(QStringLiteral("scrollArea"));
    m_chosenPanel->setWidgetResizable(true);
    // Made without a parent; the scroll area takes ownership in setWidget below.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("hsl_scrollAreaWidgetContents"));
    // The content is see-through, so the panel's grey shows behind the cells.
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setStyleSheet(QStringLiteral("QWidget#hsl_scrollAreaWidgetContents{background:transparent}"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(3);
    // Cells go into this inner layout, so the stretch that follows it keeps them packed at the top
    // however many are added.
    m_cellLayout = new QVBoxLayout;
    m_cellLayout->setSpacing(3);
    m_cellLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(m_cellLayout);
    contentLayout->addStretch();
    m_chosenPanel->setWidget(content);
    right->addWidget(m_chosenPanel);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(20);
    bottom->addStretch();
    m_confirm = new QPushButton(QStringLiteral("确定"), centralWidget());
    m_confirm->setObjectName(QStringLiteral("dgo_makesure_pushButton"));
    m_cancel = new QPushButton(QStringLiteral("取消"), centralWidget());
    m_cancel->setObjectName(QStringLiteral("dgo_cancel_pushButton"));
    for (QPushButton* b : {m_confirm, m_cancel}) {
        b->setFixedSize(60, 24);
        b->setCursor(Qt::PointingHandCursor);
        bottom->addWidget(b);
    }
    right->addLayout(bottom);
    columns->addLayout(right);
    // Ties the on_dgo_..._clicked slots to the buttons by object name. The buttons must exist and
    // be named by now, and renaming a button or its slot alone silently breaks the link.
    QMetaObject::connectSlotsByName(this);
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance()) {
        connect(sig, &Dg_InnerSignal::sig_staffClicked, this, &DiscussGroupOperate::on_getStaffClickedSig);
        connect(sig, &Dg_InnerSignal::sig_staffDoubleClicked, this,
                &DiscussGroupOperate::on_getStaffDoubleClickedSig);
        connect(sig, &Dg_InnerSignal::sig_searched, this, &DiscussGroupOperate::on_getSearchedSig);
        connect(sig, &Dg_InnerSignal::sig_selectClicked, this, &DiscussGroupOperate::on_getSelectClickedSig);
        connect(sig, &Dg_InnerSignal::sig_selectDoubleClicked, this,
                &DiscussGroupOperate::on_getSelectDoubleClickedSig);
    }

    Im_UserListManager* hub = Im_UserListManager::instance();
    if (hub) {
        // The chosen marks sit on the hub's own user items and outlast an editor, so they are all
        // cleared before addMember marks the members of this group.
        for (Im_UserItemData* u : hub->allUserItems()) {
            u->setChosen(false);
            for (Im_UserItemWrapper* w : u->wrappers())
                w->setChosen(false);
        }
        for (const GroupMemberInfo& m : members)
            if (Im_UserItemData* u = hub->getUserItem(m.userId))
                addMember(u);
    }
    updateConfirm();
    setAddOn(false);
    setDeleteOn(false);
    setWinTitle(mode == 0 ? QStringLiteral("发起群聊") : QStringLiteral("管理群信息"));
    m_nameLabel->setText(QStringLiteral("群聊名称"));
    // In an existing group only a manager may take members out. The role is looked up in the
    // passed member list; for others the Delete button is hidden and m_mayRemove also stops the
    // double click. A new group has no such limit.
    if (mode != 0) {
        QList<GroupMemberRole> roles;
        for (const GroupMemberInfo& m : members)
            roles.append({m.userId, m.role});
        m_mayRemove = isGroupManagerInList(getUserId(), roles);
        if (!m_mayRemove)
            m_delete->hide();
    }
    // Changing window flags hides a widget that is already visible, so this belongs here, before
    // showWindow.
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    }
    (new ResultPbStyle(QList<QPushButton*>{m_confirm, m_cancel}))->setParent(this);
}

DiscussGroupOperate::~DiscussGroupOperate() = default;

// The separator takes 3 bytes in UTF-8, so up to 61 bytes there is room for it within 64; from 62
// to 64 the name still fits but without one. With names of 9 bytes the running length is 9, 21,
// 33, 45, 57 and then 69, which ends the loop; the result is five names in 57 bytes once the
// trailing separator is cut. A first name over 64 bytes gives an empty string.
QString DiscussGroupOperate::defaultGroupName(const QStringList& names) {
    QString acc;
    QString result;
    for (const QString& n : names) {
        acc += n;
        const int bytes = acc.toUtf8().size();
        if (bytes <= 61) {
            acc += QStringLiteral("、");
            result = acc;
        } else if (bytes <= 64) {
            result = acc;
        } else {
            break;
        }
    }
    if (result.endsWith(QStringLiteral("、")))
        result.chop(1);
    return result;
}

QString DiscussGroupOperate::nameText() const { return m_name->text(); }

// In the order of choosing, and with the user's own id if it is among the members.
QStringList DiscussGroupOperate::chosenIds() const {
    QStringList ids;
    for (Im_UserItem* u : m_chosen)
        ids.append(u->id());
    return ids;
}

void DiscussGroupOperate::showWindow() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void DiscussGroupOperate::hideWindow() { hide(); }

// Compares ids rather than pointers, so a person met through another item object still counts as
// chosen.
bool DiscussGroupOperate::isChosen(const QString& id) const {
    for (Im_UserItem* u : m_chosen)
        if (u->id() == id)
            return true;
    return false;
}

// Sets the mark on the user's data item and on its wrappers too, so the person looks the same at
// each place in the tree.
void DiscussGroupOperate::setMark(const QString& userId, bool on) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_UserItemData* u = hub ? hub->findUserItem(userId) : nullptr;
    if (!u)
        return;
    u->setChosen(on);
    for (Im_UserItemWrapper* w : u->wrappers())
        w->setChosen(on);
}

// Does not check for duplicates; callers test isChosen first, apart from the constructor, which
// loads the given list. Callers also refresh the OK button afterwards.
void DiscussGroupOperate::addMember(Im_UserItem* user) {
    m_chosen.append(user);
    auto* cell = new Stafflistcell(m_windowId, user, m_chosenPanel->widget());
    m_cellLayout->addWidget(cell);
    m_cells.append(cell);
    setMark(user->id(), true);
    // Sent after the mark is set, so a picker that reads the marks in response sees the new state.
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        emit sig->sigResetView();
}

// Undoes addMember: list entry, cell and mark. The entry is found by pointer, so it takes the same
// object that was added; an unknown one is ignored.
void DiscussGroupOperate::removeMember(Im_UserItem* user) {
    // The user cannot remove themselves. The check sits here so that it covers the button and the
    // double click alike. Null arrives when Delete has no selection.
    if (!user || user->id() == getUserId())
        return;
    const int row = m_chosen.indexOf(user);
    if (row < 0)
        return;
    m_chosen.removeAt(row);
    for (Stafflistcell* cell : m_cells)
        if (cell->item() == user) {
            // The list changes while the loop runs over it, so the loop has to end right after
            // this cell.
            m_cells.removeOne(cell);
            // deleteLater waits for the event loop; hiding makes the cell disappear at once.
            cell->hide();
            cell->deleteLater();
            break;
        }
    setMark(user->id(), false);
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        emit sig->sigResetView();
    // A removed member must not stay the target of the Delete button.
    if (m_selected == user)
        m_selected = nullptr;
    setDeleteOn(false);
    updateConfirm();
}

// Enabled state and picture change together, as the style sheet names a separate image for each
// state.
void DiscussGroupOperate::setAddOn(bool on) {
    m_add->setEnabled(on);
    m_add->setStyleSheet(
        on ? QStringLiteral(
                 "QPushButton#dgo_add_pushButton{border-image:url(:/group/group_addpbS.png);color:#FFFFFF}")
           : QStringLiteral(
                 "QPushButton#dgo_add_pushButton{border-image:url(:/group/group_addpb.png);color:#aaaaaa}"));
}

void DiscussGroupOperate::setDeleteOn(bool on) {
    m_delete->setEnabled(on);
    m_delete->setStyleSheet(on ? QStringLiteral("QPushButton#dgo_delete_pushButton{border-image:url(:/group/"
                                                "group_delpbS.png);color:#FFFFFF}")
                               : QStringLiteral("QPushButton#dgo_delete_pushButton{border-image:url(:/group/"
                                                "group_delpb.png);color:#aaaaaa}"));
}

// OK needs somebody other than the user: with only their own id chosen it is off, with one more
// person it is on.
void DiscussGroupOperate::updateConfirm() {
    bool any = false;
    for (Im_UserItem* u : m_chosen)
        any = any || u->id() != getUserId();
    m_confirm->setEnabled(any);
}

// First half of choosing by button: remembers the person until Add is clicked. Departments and
// other kinds of tree node are ignored.
void DiscussGroupOperate::on_getStaffClickedSig(QModelIndex index, QString& selfid) {
    if (selfid != m_windowId)
        return;
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item || item->kind() != IM_KIND_USER)
        return;
    if (isChosen(item->id())) {
        setAddOn(false);
        return;
    }
    // The kind check above makes the cast valid. userData leads from the clicked node to the
    // person's data item, the same sort of object the constructor adds, which lets removeMember
    // match by pointer.
    m_candidate = static_cast<Im_UserItem*>(item)->userData();
    setAddOn(true);
    setDeleteOn(false);
}

void DiscussGroupOperate::on_getStaffDoubleClickedSig(QModelIndex index, QString& selfid) {
    if (selfid != m_windowId)
        return;
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item || item->kind() != IM_KIND_USER)
        return;
    if (isChosen(item->id())) {
        setAddOn(false);
        return;
    }
    m_candidate = static_cast<Im_UserItem*>(item)->userData();
    addMember(m_candidate);
    setAddOn(false);
    updateConfirm();
}

// A search hit is added straight away, without a click on Add; one already chosen only turns Add
// off.
void DiscussGroupOperate::on_getSearchedSig(Im_UserItem* useritem, QString& selfid) {
    if (selfid != m_windowId || !useritem)
        return;
    if (isChosen(useritem->id())) {
        setAddOn(false);
        return;
    }
    m_candidate = useritem;
    addMember(useritem);
    setAddOn(false);
    updateConfirm();
}

void DiscussGroupOperate::on_getSelectClickedSig(Im_UserItem* useritem, QString& selfid) {
    if (selfid != m_windowId || !useritem)
        return;
    m_selected = useritem;
    setAddOn(false);
    // Selecting one's own cell or lacking the right to remove leaves Delete off, though the cell
    // still becomes the selection.
    setDeleteOn(m_mayRemove && useritem->id() != getUserId());
}

void DiscussGroupOperate::on_getSelectDoubleClickedSig(Im_UserItem* useritem, QString& selfid) {
    if (selfid == m_windowId && m_mayRemove)
        removeMember(useritem);
}

void DiscussGroupOperate::on_dgo_add_pushButton_clicked() {
    // The candidate is kept after it was added, so it may already be among the chosen.
    if (!m_candidate || isChosen(m_candidate->id()))
        return;
    addMember(m_candidate);
    setAddOn(false);
    updateConfirm();
}

void DiscussGroupOperate::on_dgo_delete_pushButton_clicked() { removeMember(m_selected); }

// A name typed in the search and not picked: the one colleague it names is chosen as a pick of
// them would be; any other text stops the OK with a word of what to pick.
bool DiscussGroupOperate::settleTypedNames() {
    // Without a hub this empty map is used, and settleField is given no people to match.
    static const QMap<QString, Im_UserItemData*> noUsers;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const QMap<QString, Im_UserItemData*>& users = hub ? hub->allUserItems() : noUsers;
    SearchUserEdit* edit = m_picker->searchEdit();
    const bool settled = PersonNames::settleField(
        edit, PersonNames::peopleOf(users),
        [this, &users](const QString& id) {
            // The typed name may be that of somebody already chosen, who must not get a second
            // cell.
            if (Im_UserItemData* user = users.value(id); user && !isChosen(id))
                addMember(user);
        },
        edit->popup(), this);
    // Done whatever the outcome, since the callback may have added a member.
    updateConfirm();
    return settled;
}

void DiscussGroupOperate::on_dgo_makesure_pushButton_clicked() {
    // Names are settled before the default group name is made, so a person just typed is part of
    // it.
    if (!settleTypedNames())
        return;
    // The made-up name is put into the field itself because the listener reads it back through
    // nameText; it has to be there before the start is announced.
    if (m_name->text().isEmpty()) {
        QStringList names;
        for (Im_UserItem* u : m_chosen)
            names.append(u->name());
        m_name->setText(defaultGroupName(names));
    }
    emit createOperationStarted();
    reportStarted();
}

void DiscussGroupOperate::on_dgo_cancel_pushButton_clicked() { close(); }

// Cancel is reported here and nowhere else, so the Cancel button and the window's own close
// control behave the same. Hiding the window does not count as cancelling.
void DiscussGroupOperate::closeEvent(QCloseEvent* event) {
    emit createOperationCanceled();
    reportCanceled();
    ComWidget::closeEvent(event);
}

void DiscussGroupOperate::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Return works as OK, but only while the button is enabled, so the shortcut cannot get
    // past updateConfirm.
    if (event->key() == Qt::Key_Return && (event->modifiers() & Qt::ControlModifier) &&
        m_confirm->isEnabled())
        on_dgo_makesure_pushButton_clicked();
    ComWidget::keyPressEvent(event);
}
