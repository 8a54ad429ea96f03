// Context menus of the directory and recent views, their entries, and chat opening for search
// hits. An entry remembers what it was made for by chat type and id and looks the item up again
// when chosen: the menu runs modally, and pushes may replace or delete items meanwhile.

#include "contacts/Im_AppItem.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"

#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserOrgTreeView.h"

#include "app/Qv_PublicSignal.h"
#include "contacts/Im_ContactDataManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/LatelyListNode.h"
#include "im/groupacts/EngineGroupOpMaker.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/GroupHelpers.h"
#include "ui/frame/MainMenuLook.h"
#include "ui/frame/MessageBoxes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

namespace {
// Turns a click position into a menu, and a chosen entry into a chat, a task window, a setting
// change or a group operation. showItemMenu() drives the first half: it finds the item under the
// cursor, builds a menu fitted to its kind and to the current user's role, and runs it. The slots
// are the second half; they start from the sending action and hand the work on through signals or
// through m_ops, which may be null. Dismissing and leaving a group finish later, one of each at a
// time, tracked by m_deleteGroup and m_exitGroup.
const char* const kEntry = "qv_entry"; // the property naming a recent-list entry

// The keys must match those read by actionItem(); an entry without them resolves to no item.
QVariantMap refOf(Im_Item* item) {
    return {{QStringLiteral("kind"), item->kind()}, {QStringLiteral("id"), item->id()}};
}

// The frame's modal boxes: a question (true when confirmed) and a notice.
bool confirmed(const QString& text) {
    return !askYesNoBox(nullptr, QStringLiteral("提示"), text, QStringLiteral("确定"), QStringLiteral("取消"),
                        3);
}

void tell(const QString& text) {
    execOneButtonBox(nullptr, QStringLiteral("提示"), text, QStringLiteral("确定"), 1);
}

// The right comes from managing the user or from an authority over them. Without ops neither can
// be checked, and the menu leaves the entry out.
bool taskViewAllowed(const ContactsHubOps* ops, const QString& userId) {
    return ops && (ops->isManagerOf(userId, getUserId()) || ops->hasAuthority(userId));
}
} // namespace

// Null means that the sender is not an action, that it carries no data, or that its item no longer
// exists, so each slot has to test the result.
Im_Item* Im_UserListManager::actionItem(QObject* sender) {
    auto* action = qobject_cast<QAction*>(sender);
    Im_UserListManager* hub = instance();
    if (!action || !hub)
        return nullptr;
    const QVariantMap ref = action->data().toMap();
    if (ref.isEmpty())
        return nullptr;
    const int kind = ref.value(QStringLiteral("kind")).toInt();
    const QString id = ref.value(QStringLiteral("id")).toString();
    switch (kind) {
    case IM_KIND_USER:
        return hub->getUserItem(id);
    case IM_KIND_GROUP:
        return hub->getGroupItem(id);
    case IM_KIND_DIR:
    case IM_KIND_COMPANY:
        // Both directory kinds are tried as departments first. A folder of the contact list, such
        // as the one onOrgLoaded() creates, is then found in the contact store.
        if (Im_DirItem* d = hub->findDeptItem(id))
            return d;
        return hub->m_contactStore->findItem(id);
    case IM_KIND_OA:
        return hub->findOAItem(id);
    case IM_KIND_APP:
        return hub->findAppItem(id);
    default:
        return nullptr;
    }
}

QMenu* Im_UserListManager::buildItemMenu(QAbstractItemView* view, const QPoint& pos, int viewCode) {
    if (!view)
        return nullptr;
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid())
        return nullptr;
    // In a view with code 3 the rows are recent-list entries and not items, so the chat object is
    // found by type and id; if it has gone there is no menu. The entry is passed along because it
    // brings two more actions with it.
    if (viewCode == 3) {
        LatelyListNode* entry = Im_LatelyListModel::nodeOf(index);
        if (!entry)
            return nullptr;
        Im_Item* item = findChatObject(entry->chatType(), entry->chatObjectId());
        return item ? buildMenuFor(item, entry, view) : nullptr;
    }
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    return item ? buildMenuFor(item, nullptr, view) : nullptr;
}

QMenu* Im_UserListManager::buildMenuFor(Im_Item* item, LatelyListNode* entry, QWidget* parent) {
    auto* menu = new QMenu(parent);
    takeMainMenuLook(menu);
    const QVariant data = refOf(item);
    const auto make = [&](const QString& icon, const QString& text, void (Im_UserListManager::*slot)()) {
        // The menu owns each action from the start, whether or not it is added below, so an action
        // can be prepared before it is known to be needed.
        auto* a = new QAction(QIcon(icon), text, menu);
        a->setData(data);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Prepared for several kinds of item and used further down as an anchor. It becomes visible
    // just where a branch adds it.
    QAction* newTask = make(QStringLiteral(":/public/menuAdd.png"), QStringLiteral("新建任务"),
                            &Im_UserListManager::on_newTaskAction);
    // The text and the slot are chosen from the present state: a muted chat is offered the way
    // back, another one the mute.
    QAction* noDisturb = item->isNoDisturb()
                             ? make(QStringLiteral(":/im/nodisturb.png"), QStringLiteral("取消会话免打扰"),
                                    &Im_UserListManager::on_cancelNoDisturb)
                             : make(QStringLiteral(":/im/nodisturb.png"), QStringLiteral("会话免打扰"),
                                    &Im_UserListManager::on_noDisturb);
    // Stays null unless the user branch offers the task entry; the placing of the recent-list
    // actions depends on that.
    QAction* viewTask = nullptr;
    const QString selfId = getUserId();
    const auto discuss = [&] {
        menu->addAction(make(QStringLiteral(":/public/menuDiscuss.png"), QStringLiteral("发起讨论"),
                             &Im_UserListManager::on_sponsorTalkAction));
    };
    switch (item->kind()) {
    case IM_KIND_USER: {
        auto* user = static_cast<Im_UserItem*>(item);
        if (user->id() != selfId) {
            menu->addAction(make(QStringLiteral(":/public/menuSendMessage.png"), QStringLiteral("发送消息"),
                                 &Im_UserListManager::on_sendMsgAction));
            if (!user->isWrapper() && user->status() == 0)
                menu->addAction(noDisturb);
            if (taskViewAllowed(m_ops, user->id())) {
                viewTask = make(QStringLiteral(":/public/menuFindTask.png"), QStringLiteral("查看任务"),
                                &Im_UserListManager::on_viewTaskAction);
                menu->addAction(viewTask);
            }
            menu->addAction(newTask);
            menu->addAction(make(QStringLiteral(":/public/menuHistroy.png"), QStringLiteral("历史记录"),
                                 &Im_UserListManager::on_msgHistoryAction));
            menu->addAction(make(QStringLiteral(":/public/menuData.png"), QStringLiteral("个人资料"),
                                 &Im_UserListManager::on_proInfoAction));
        } else {
            menu->addAction(make(QStringLiteral(":/public/menuData.png"), QStringLiteral("个人资料"),
                                 &Im_UserListManager::on_proInfoAction));
            menu->addAction(make(QStringLiteral(":/public/menuPersonHead.png"), QStringLiteral("更换头像"),
                                 &Im_UserListManager::on_chHeadImgAction));
        }
        break;
    }
    case IM_KIND_GROUP: {
        auto* group = static_cast<Im_GroupItem*>(item);
        if (findGroupItem(group->id()))
            menu->addAction(noDisturb);
        menu->addAction(newTask);
        discuss();
        if (group->groupType() == 1) {
            DBOrg* db = m_stores.orgDb();
            // A manager is offered to dissolve the group, another member to leave it. Without the
            // organisation database the role cannot be checked, and the entry is the one for
            // leaving.
            if (db && db->isGroupManager(selfId, group->id()))
                menu->addAction(make(QStringLiteral(":/public/menuDismissGroup.png"),
                                     QStringLiteral("解散群组"), &Im_UserListManager::on_deleteGroupAction));
            else
                menu->addAction(make(QStringLiteral(":/public/menuDismissGroup.png"),
                                     QStringLiteral("退出群组"), &Im_UserListManager::on_exitGroupAction));
        }
        break;
    }
    case IM_KIND_DIR:
    case IM_KIND_COMPANY: {
        QStringList ids;
        static_cast<Im_DirItem*>(item)->collectUserIds(ids);
        // Membership decides on the mute entry and on the department chat. The company gets the
        // mute entry even if the current user is not among the collected ids.
        const bool memberOf = ids.contains(selfId);
        if (item->kind() == IM_KIND_COMPANY || memberOf)
            menu->addAction(noDisturb);
        menu->addAction(newTask);
        discuss();
        if (memberOf)
            menu->addAction(make(QStringLiteral(":/public/menuDiscuss.png"), QStringLiteral("部门聊天"),
                                 &Im_UserListManager::on_departmentChatAction));
        break;
    }
    case IM_KIND_OA:
        menu->addAction(noDisturb);
        break;
    default:
        break;
    }
    if (entry) {
        auto* remove = new QAction(QIcon(QStringLiteral(":/public/menuRemove.png")),
                                   QStringLiteral("从会话列表移除"), menu);
        // This entry concerns the row and not the item, so it carries the chat type in place of
        // the item kind. The kEntry property lets on_delFromSession() tell it from the other
        // actions, whose data has no type.
        remove->setData(QVariantMap{{QStringLiteral("id"), entry->chatObjectId()},
                                    {QStringLiteral("type"), entry->chatType()}});
        remove->setProperty(kEntry, true);
        connect(remove, &QAction::triggered, this, &Im_UserListManager::on_delFromSession);
        QAction* wipe = make(QStringLiteral(":/public/menuDelChatRecord.png"), QStringLiteral("删除消息记录"),
                             &Im_UserListManager::on_deleteChatRecord);
        // Both actions go right before the anchor. A user menu with a task entry reads send, mute,
        // remove, wipe, view task; a group menu reads mute, remove, wipe, new task. In the menus
        // of the current user and of an OA account the anchor is not shown, so the two are put at
        // the end.
        QAction* anchor = (entry->chatType() == USER_CHAT_WIDGET && viewTask) ? viewTask : newTask;
        if (menu->actions().contains(anchor)) {
            menu->insertAction(anchor, remove);
            menu->insertAction(anchor, wipe);
        } else {
            menu->addAction(remove);
            menu->addAction(wipe);
        }
    }
    // Actions made but not shown go with the menu.
    return menu;
}

// The position is in viewport coordinates, as indexAt() expects, and is mapped to the screen from
// the viewport for the same reason. exec() returns when the menu has closed. As a child of the
// view the menu would live on with it, so it is deleted here.
void Im_UserListManager::showItemMenu(QAbstractItemView* view, const QPoint& pos, int viewCode) {
    QMenu* menu = buildItemMenu(view, pos, viewCode);
    if (!menu)
        return;
    menu->exec(view->viewport()->mapToGlobal(pos));
    delete menu;
}

void Im_UserListManager::on_sendMsgAction() {
    if (Im_Item* item = actionItem(sender())) {
        // The first argument follows the chat type: 1 for users, 2 for groups and departments, 3
        // for applications. loadLatelyList() groups its last records in the same way.
        announceLastChatMessage(1, item->id(), USER_CHAT_WIDGET);
        emit sigChatTo(USER_CHAT_WIDGET, item->id());
    }
}

void Im_UserListManager::on_viewTaskAction() {
    if (Im_Item* item = actionItem(sender()))
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigViewOtherTask(item->id());
}

void Im_UserListManager::on_newTaskAction() {
    Im_Item* item = actionItem(sender());
    if (!item)
        return;
    if (!m_ops)
        return;
    switch (item->kind()) {
    case IM_KIND_USER:
        m_ops->showCreateTaskWithMembers({item->id()});
        break;
    case IM_KIND_GROUP:
        m_ops->createTaskForGroup(item->id());
        break;
    case IM_KIND_DIR:
    case IM_KIND_COMPANY: {
        // Collected now and not when the menu was built, so the task gets the members the
        // department has at this moment.
        QStringList ids;
        static_cast<Im_DirItem*>(item)->collectUserIds(ids);
        m_ops->showCreateTaskWithMembers(ids);
        break;
    }
    default:
        break;
    }
}

void Im_UserListManager::on_msgHistoryAction() {
    // The chat type can be fixed because the history entry is offered in the user menu alone.
    if (Im_Item* item = actionItem(sender()))
        if (m_ops)
            m_ops->showMessageManager(item->id(), USER_CHAT_WIDGET);
}

void Im_UserListManager::on_proInfoAction() {
    Im_Item* item = actionItem(sender());
    if (!item || !m_ops)
        return;
    // The profile entry is offered for the current user as well as for others, and each case has
    // its own page.
    if (item->id() == getUserId())
        m_ops->showProinfoPage();
    else
        m_ops->showOtherPersonInfo(item->id());
}

void Im_UserListManager::on_chHeadImgAction() {
    // The head-image window of the standalone windows, when they are there.
    if (actionItem(sender()) && m_ops)
        m_ops->showSetHeadImgWidget();
}

void Im_UserListManager::on_sponsorTalkAction() {
    Im_Item* item = actionItem(sender());
    if (!item)
        return;
    // A group opens its own chat. A department is handed to startDeptDiscussion() instead; opening
    // the department's chat is the work of on_departmentChatAction().
    if (item->kind() == IM_KIND_GROUP) {
        announceLastChatMessage(2, item->id(), GROUP_CHAT_WIDGET);
        emit sigChatTo(GROUP_CHAT_WIDGET, item->id());
    } else if (item->kind() == IM_KIND_DIR || item->kind() == IM_KIND_COMPANY) {
        startDeptDiscussion(static_cast<Im_DirItem*>(item));
    }
}

void Im_UserListManager::on_fileShareAction() {}

void Im_UserListManager::on_departmentChatAction() {
    Im_Item* item = actionItem(sender());
    if (!item || (item->kind() != IM_KIND_DIR && item->kind() != IM_KIND_COMPANY))
        return;
    // Tested again although the menu offers this entry to members alone, because the membership
    // can change while the menu is open.
    QStringList ids;
    static_cast<Im_DirItem*>(item)->collectUserIds(ids);
    if (!ids.contains(getUserId()))
        return;
    announceLastChatMessage(2, item->id(), DEPT_CHAT_WIDGET);
    emit sigChatTo(DEPT_CHAT_WIDGET, item->id());
}

void Im_UserListManager::on_deleteChatRecord() {
    Im_Item* item = actionItem(sender());
    // Kinds above IM_KIND_OA are turned away before chatTypeOfKind() is asked, the same limit as
    // in setNoDisturbFor().
    if (!item || item->kind() > IM_KIND_OA)
        return;
    if (m_ops)
        m_ops->deleteAllChatRecords(item->id(), UserChatWidgetType(chatTypeOfKind(item->kind())));
}

void Im_UserListManager::on_delFromSession() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !action->property(kEntry).toBool())
        return;
    const QVariantMap ref = action->data().toMap();
    // The list is not changed in this slot. The signal asks for the removal and names the entry by
    // id and chat type, the pair that identifies it in the recent list.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigDeleteLatestTreeItem(ref.value(QStringLiteral("id")).toString(),
                                          UserChatWidgetType(ref.value(QStringLiteral("type")).toInt()));
}

void Im_UserListManager::on_noDisturb() {
    if (Im_Item* item = actionItem(sender()))
        setNoDisturbFor(item, true);
}

void Im_UserListManager::on_cancelNoDisturb() {
    if (Im_Item* item = actionItem(sender()))
        setNoDisturbFor(item, false);
}

// Switches the setting at once and asks the server afterwards, so the mark changes without waiting
// for the reply.
void Im_UserListManager::setNoDisturbFor(Im_Item* item, bool on) {
    if (item->kind() > IM_KIND_OA)
        return;
    // Copied out of the item, because the server's reply comes later and the item may have been
    // replaced by then.
    const QString id = item->id();
    const int type = chatTypeOfKind(item->kind());
    // Captures nothing, so the copy held by the reply callback does not depend on this object; the
    // hub is looked up again through instance() on each run.
    const auto apply = [](const QString& id, int type, bool value) {
        SettingContactInfo setting(id, type);
        setting.isNoDisturb = value;
        if (value)
            addSessionSetting(setting);
        else
            removeSessionSetting(setting);
        // Without the signal object the slot is called directly, so that the mark on the item
        // still follows the stored setting.
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigSessionNoDisturbChanged(id, UserChatWidgetType(type), value);
        else if (Im_UserListManager* self = instance())
            self->slotSessionNoDisturbChanged(id, UserChatWidgetType(type), value);
    };
    apply(id, type, on);
    // A switch the server refused is undone, so that the mark shows what the server keeps.
    const auto done = [apply, id, type, on](bool ok) {
        // If turning the mute on is refused, this runs with false: the stored setting is removed
        // again and the change back is announced like the first one.
        if (!ok)
            apply(id, type, !on);
    };
    m_requests->setNoDisturb(id, type, on, done);
}

void Im_UserListManager::on_deleteGroupAction() {
    Im_Item* item = actionItem(sender());
    if (!item || item->kind() != IM_KIND_GROUP || m_deleteGroup)
        return;
    // Copied before the question is shown, since the item may be gone by the time the modal box is
    // answered.
    const QString id = item->id();
    // m_deleteGroup is tested a second time after the box, because its event loop can let another
    // request start while the question is open.
    if (!confirmed(QStringLiteral("您即将解散这个群")) || m_deleteGroup)
        return;
    m_deleteGroup = new DeleteGroup(id, EngineGroupOpMaker().makeDelete());
    connect(m_deleteGroup, &DeleteGroup::sig_release, this, &Im_UserListManager::on_deleteGroupRelease);
}

// Ends the operation whether it succeeded or not. The object is emitting the signal that led here,
// so deleteLater() puts its deletion off until that call is over. The pointer is cleared before
// the failure notice, a modal box, so that a new attempt is not blocked meanwhile.
void Im_UserListManager::on_deleteGroupRelease(QString grpid, bool success) {
    if (m_deleteGroup)
        m_deleteGroup->deleteLater();
    m_deleteGroup = nullptr;
    if (success) {
        // Success is announced and not applied: the group stores and the recent list are left
        // alone in this slot.
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigGroupChange(1, grpid);
    } else {
        tell(QStringLiteral("解散群失败"));
    }
}

// Follows the same steps as dismissing, with a pointer of its own, so that leaving one group and
// dismissing another do not block each other.
void Im_UserListManager::on_exitGroupAction() {
    Im_Item* item = actionItem(sender());
    if (!item || item->kind() != IM_KIND_GROUP || m_exitGroup)
        return;
    const QString id = item->id();
    if (!confirmed(QStringLiteral("您即将退出这个群")) || m_exitGroup)
        return;
    m_exitGroup = new ExitGroup(id, GROUP_CHAT_WIDGET, EngineGroupOpMaker().makeQuit());
    connect(m_exitGroup, &ExitGroup::sig_release, this, &Im_UserListManager::on_exitGroupRelease);
}

// The chat type goes unused, because on_exitGroupAction() creates the operation for group chats
// alone.
void Im_UserListManager::on_exitGroupRelease(QString grpid, UserChatWidgetType, bool success) {
    if (m_exitGroup)
        m_exitGroup->deleteLater();
    m_exitGroup = nullptr;
    if (success) {
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigGroupChange(1, grpid);
    } else {
        tell(QStringLiteral("退出群组失败"));
    }
}

// Here type is an item kind and not a chat type. Groups, departments and OA accounts must be known
// before a chat is opened, while a user is passed on by id without a lookup.
void Im_UserListManager::on_searchSelected(int type, QString uid) {
    switch (type) {
    case IM_KIND_USER:
        announceLastChatMessage(1, uid, USER_CHAT_WIDGET);
        emit sigChatTo(USER_CHAT_WIDGET, uid);
        break;
    case IM_KIND_GROUP:
        if (Im_GroupItem* g = getGroupItem(uid)) {
            announceLastChatMessage(2, uid, GROUP_CHAT_WIDGET);
            // A chat is opened for groups of type 1. For another type the last message is
            // announced and nothing more happens.
            if (g->groupType() == 1)
                emit sigChatTo(GROUP_CHAT_WIDGET, uid);
        }
        break;
    case IM_KIND_DIR:
        if (findDeptItem(uid)) {
            announceLastChatMessage(2, uid, DEPT_CHAT_WIDGET);
            emit sigChatTo(DEPT_CHAT_WIDGET, uid);
        }
        break;
    case IM_KIND_OA:
        if (findOAItem(uid)) {
            announceLastChatMessage(3, uid, APP_CHAT_WIDGET);
            emit sigChatTo(APP_CHAT_WIDGET, uid);
        }
        break;
    default:
        break;
    }
}
