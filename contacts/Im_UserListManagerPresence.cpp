// Presence: the user items, their wrappers, the online counters and the tree order follow every
// presence report; a colleague coming online may raise a notice and a sound.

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

#include "app/CustomerService.h"
#include "app/FileLogger.h"
#include "contacts/Im_DepartmentDataManager.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemWrapper.h"

namespace {
void presenceLine(const char* what, const QString& uid) {
    if (FileLogger* log = qvLog(LogName::Info))
        log->print(1, "changeUserOnline: uid=%s, %s", uid.toUtf8().constData(), what);
}

// Only a directory or company parent on view 0 is returned, which makes the cast valid. A row with
// no parent, or with one of another kind, gives null, and the callers then skip its position and
// counters.
Im_DirItem* placedIn(Im_Item* row) {
    Im_Item* p = row->parentItem(0);
    return p && (p->kind() == IM_KIND_DIR || p->kind() == IM_KIND_COMPANY) ? static_cast<Im_DirItem*>(p)
                                                                           : nullptr;
}
} // namespace

// Moves a row to the place its current state calls for. The callers store the new presence first,
// because the insert has to work from the new state, not the old one.
void Im_UserListManager::repositionRow(Im_UserItem* row, const QString& oldKey) {
    Q_UNUSED(oldKey)
    Im_DirItem* parent = placedIn(row);
    if (!parent)
        return; // an unplaced row has no position to keep
    // A negative index means the parent does not list this row. Going on would insert a row that
    // was not there before.
    const int oldRow = parent->indexOfChild(row);
    if (oldRow < 0)
        return;
    // Take it out first, then find its new place among the others.
    removeChildRow(parent, row, 0);
    insertChildRow(parent, row, 0);
    // The change is announced after the insert, when the row already sits at its final index.
    Im_DirTreeModel::changed(0, row);
}

// Sorts a report into no change, offline to offline, online to online, or a crossing between zero
// and non-zero. Only a crossing touches counters and order: presence 0 with a report of 1 gives
// +1, 1 with a report of 0 gives -1, while 1 to 2 only repaints.
void Im_UserListManager::changeUserOnline(QString uid, int online, int dev, bool notice) {
    Im_UserItemData* user = findUserItem(uid);
    if (!user) {
        user = m_userStore->findPlaceholderUser(uid);
        if (!user)
            return;
        notice = false;
    }
    // Presence and device must both match. If an online user changes only the device, the report
    // goes on to the online-to-online branch.
    if (user->presence() == online && user->presenceDevice() == dev) {
        presenceLine("no change", uid);
        return;
    }
    // Reached when only the device differs; that device is not stored.
    if (user->presence() == 0 && online == 0) {
        presenceLine("offline to offline", uid);
        return;
    }
    if (user->presence() != 0 && online != 0) {
        presenceLine("online to online", uid);
        user->setPresence(online);
        user->setPresenceDevice(dev);
        Im_DirTreeModel::changed(0, user);
        for (Im_UserItemWrapper* w : user->wrappers())
            Im_DirTreeModel::changed(0, w);
        refreshLatelyRows(user);
        return;
    }
    // Must be read before setPresence overwrites the old value, since the notice and the sign of
    // the delta both depend on it.
    const bool comingOnline = user->presence() == 0;
    // The pointer may have come from either lookup, so membership is asked for again here.
    const bool member = findUserItem(uid) != nullptr;
    // The notice window and the sound have separate settings, so either can appear without the
    // other.
    if (comingOnline && notice && member) {
        if (getAttnOnlineNotice() && m_ops) {
            HubOnlineNotice info;
            info.id = user->id();
            info.type = USER_CHAT_WIDGET;
            info.photo = user->headImage();
            info.title = user->name();
            info.firstLine = QStringLiteral("上线了");
            m_ops->showOnlineNotice(info);
        }
        if (getHintVoiceNotice() && m_ops)
            m_ops->playSound(QStringLiteral(":/sound/system.wav"));
    }
    const int delta = comingOnline ? 1 : -1;
    presenceLine(comingOnline ? "offline to online" : "online to offline", uid);
    const QString oldKey = user->sortKey();
    user->setPresence(online);
    user->setPresenceDevice(dev);
    // Done before the placeholder return, so that a placeholder's recent-chat rows show the new
    // state too.
    refreshLatelyRows(user);
    if (!member)
        return; // a placeholder (the customer-service entry among them) counts nowhere
    // The user's own row and each wrapper are handled alike. With the own row and two wrappers all
    // placed, addOnlineDelta runs three times, once for each parent.
    QList<Im_UserItem*> rows{user};
    for (Im_UserItemWrapper* w : user->wrappers())
        rows.append(w);
    for (Im_UserItem* row : qAsConst(rows)) {
        Im_DirItem* parent = placedIn(row);
        if (!parent)
            continue;
        addOnlineDelta(parent, delta);
        repositionRow(row, oldKey);
    }
    emit sigcompanyTotalAndOnlineNum(m_orgRoot);
}

// The account's own status. Any online state updates just the own user, with device 1 and no
// notice; going offline sets everyone to 0, as no presence is then known.
void Im_UserListManager::on_changeOnline(UserStatus stat) {
    if (stat != OFFLINE) {
        changeUserOnline(getUserId(), stat, 1, false);
    } else {
        const QList<Im_UserItemData*> users = m_userStore->allUsers().values();
        for (Im_UserItemData* user : users) {
            if (user->presence() == 0)
                continue;
            const QString oldKey = user->sortKey();
            user->setPresence(0);
            repositionRow(user, oldKey);
            for (Im_UserItemWrapper* w : user->wrappers())
                repositionRow(w, oldKey);
            refreshLatelyRows(user);
        }
        // Placeholders have no counted place in the tree, so only their presence and recent-chat
        // rows change.
        for (Im_UserItemData* user : m_userStore->placeholderUsers()) {
            if (user->presence() == 0)
                continue;
            user->setPresence(0);
            refreshLatelyRows(user);
        }
        // The counters are reset in one step, which is why the loop above moves rows without
        // calling addOnlineDelta.
        m_deptStore->resetOnlineCounts();
        relayoutLatelyViews();
    }
    // After an online report changeUserOnline may have emitted this already, but it returns early
    // when nothing crossed; this emit covers those cases.
    emit sigcompanyTotalAndOnlineNum(m_orgRoot);
}
