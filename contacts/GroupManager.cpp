/*
 * Runs one group operation from the editor window to the server and reports its end once through
 * sig_groupOperateFinished. start makes the window and hooks up its two outcomes: OK leads to
 * create or update, cancel to finish. Both paths chain requests whose answers come back through
 * callbacks; each callback holds a QPointer and gives up when the manager is gone or m_finished is
 * set. Errors go through fail, which shows a message and ends the operation.
 */
#include "contacts/GroupManager.h"
#include "contacts/Im_Item.h"

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/DiscussGroupOperate.h"
#include "contacts/GroupOperateWindow.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "ui/frame/MessageBoxes.h"

#include <QMap>

namespace {
// The hub's requests; without a hub the group actions are not there.
HubRequests* hubRequests() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    return hub ? hub->requests() : nullptr;
}

QString actionsMissingText() { return QStringLiteral("群组操作暂不可用"); }
} // namespace

GroupManager::GroupManager(const GroupDetailInfo& record, const QList<GroupMemberInfo>& members, int mode,
                           bool modal, QObject* parent)
    : QObject(parent), m_record(record), m_members(members), m_mode(mode), m_modal(modal),
      m_groupId(record.id) {
    // The end of the operation also tells the window notifier that this window is closed.
    connect(this, &GroupManager::sig_groupOperateFinished, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    // Each id once, by the pinyin of the name and then the id; unknown users drop out.
    QMap<QString, QString> byKey;
    // The map sorts by its key, so pinyin "an" with id 7 ("an7") comes before "bo" with id 3
    // ("bo3"). The id in the key keeps two people of the same name apart. The resulting list is
    // the starting membership that update later sends along with the new one.
    Im_UserListManager* hub = Im_UserListManager::instance();
    for (const GroupMemberInfo& m : members) {
        Im_UserItemData* user = hub ? hub->getUserItem(m.userId) : nullptr;
        if (!user || m_initialIds.contains(m.userId) || byKey.values().contains(m.userId))
            continue;
        byKey.insert(user->namePinyin() + m.userId, m.userId);
    }
    m_initialIds = byKey.values();
}

GroupManager::~GroupManager() {
    // Released later rather than deleted on the spot, because the manager may be destroyed while
    // one of the window's events is still being handled.
    if (m_window)
        m_window->releaseLater();
}

// One factory for the whole process. Empty, start makes a DiscussGroupOperate; a replacement has
// to be set before start is called.
GroupManager::WindowFactory& GroupManager::windowFactory() {
    static WindowFactory factory;
    return factory;
}

void GroupManager::start() {
    // A manager has one window for its lifetime; a second start changes nothing.
    if (m_window)
        return;
    if (windowFactory())
        m_window = windowFactory()(m_record, m_members, m_mode, m_modal);
    else
        m_window = new DiscussGroupOperate(m_record, m_members, m_mode, m_modal, nullptr);
    if (!m_window)
        return;
    // The window is released with a delay and can outlive the manager, so its outcomes must not
    // hold a bare pointer. They are set before the window is shown, so that no outcome is missed.
    QPointer<GroupManager> self(this);
    m_window->setOutcomes(
        [self] {
            if (self)
                self->handleOperateStarted();
        },
        [self] {
            if (self)
                self->handleOperateCanceled();
        });
    m_window->showWindow();
}

void GroupManager::showOperateWindow() {
    if (m_window)
        m_window->showWindow();
}

void GroupManager::handleOperateStarted() {
    // create and update use m_window without a check of their own and rely on this one.
    if (m_finished || !m_window)
        return;
    if (m_mode == ModeCreate)
        create();
    else
        update();
}

void GroupManager::handleOperateCanceled() { finish(false); }

// Ends the operation once; a cancel that arrives after success, for instance, is dropped. The flag
// is set before the signal so that a receiver calling back in changes nothing, and no member is
// touched after the emit, as a receiver may let the manager go.
void GroupManager::finish(bool ok) {
    if (m_finished)
        return;
    m_finished = true;
    emit sig_groupOperateFinished(ok, m_groupId);
}

void GroupManager::fail(const QString& prefix, const QString& msg) {
    if (m_finished)
        return;
    execOneButtonBox(m_window ? m_window->widget() : nullptr, QStringLiteral("提示"), prefix + msg,
                     QStringLiteral("确定"), 1);
    finish(false);
}

// Two requests in a row: the group is made first, because the members can only be added under the
// id the first answer brings. The window is hidden meanwhile but kept, as its chosen ids are read
// in that answer.
void GroupManager::create() {
    m_window->hideWindow();
    HubRequests* requests = hubRequests();
    if (!requests) {
        fail(QStringLiteral("添加组错误 "), actionsMissingText());
        return;
    }
    QPointer<GroupManager> self(this);
    requests->groupNew(m_window->nameText(), QString(), QString(), m_record.type,
                       [self](bool ok, const QString& msg, const QString& newId) {
                           if (!self || self->m_finished)
                               return;
                           if (!ok) {
                               self->fail(QStringLiteral("添加组错误 "), msg);
                               return;
                           }
                           // Stored before the members are added, so if that step fails the
                           // finished signal reports false together with the id of the group that
                           // now exists.
                           self->m_groupId = newId;
                           QStringList ids = self->m_window ? self->m_window->chosenIds() : QStringList();
                           // The user's own id is left out of the add request, although it may be
                           // among the chosen.
                           ids.removeAll(getUserId());
                           // Fetched again because the hub may have gone while the first request
                           // was running.
                           HubRequests* requests = hubRequests();
                           if (!requests) {
                               self->fail(QStringLiteral("添加组成员错误 "), actionsMissingText());
                               return;
                           }
                           requests->groupAddMembers(
                               newId, ids, [self](bool ok2, const QString& msg2, const QString&) {
                                   if (!self || self->m_finished)
                                       return;
                                   if (!ok2) {
                                       self->fail(QStringLiteral("添加组成员错误 "), msg2);
                                       return;
                                   }
                                   if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
                                       // The group list is told of the new group before its chat
                                       // window is opened.
                                       emit hub->sigGroupChangeToUserListMgr(self->m_groupId);
                                       hub->slotOpenChatWin(GROUP_CHAT_WIDGET, self->m_groupId);
                                   }
                                   self->finish(true);
                               });
                       });
}

// Renames first if needed, then updates the members; a failed rename ends the operation with the
// members unchanged. The window is not hidden here, unlike in create.
void GroupManager::update() {
    HubRequests* requests = hubRequests();
    if (!requests) {
        fail(QStringLiteral("修改组错误 "), actionsMissingText());
        return;
    }
    QPointer<GroupManager> self(this);
    // Shared by both paths below. It captures by value because the rename's answer runs it after
    // update has returned.
    const auto updateMembers = [self] {
        if (!self || self->m_finished)
            return;
        const QStringList now = self->m_window ? self->m_window->chosenIds() : QStringList();
        HubRequests* requests = hubRequests();
        if (!requests) {
            self->fail(QStringLiteral("修改组成员错误 "), actionsMissingText());
            return;
        }
        // Sends the present ids with those from the start. The user's own id is not taken out
        // here, as it is when a group is created.
        requests->groupUpdateMembers(self->m_groupId, now, self->m_initialIds,
                                     [self](bool ok, const QString& msg, const QString&) {
                                         if (!self || self->m_finished)
                                             return;
                                         if (!ok) {
                                             self->fail(QStringLiteral("修改组成员错误 "), msg);
                                             return;
                                         }
                                         if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                                             emit hub->sigGroupChangeToUserListMgr(self->m_groupId);
                                         self->finish(true);
                                     });
    };
    const QString name = m_window->nameText();
    // With the name unchanged the rename request is skipped, so "Team" left as "Team" goes
    // straight to the members.
    if (name == m_record.name) {
        updateMembers();
        return;
    }
    // Picture, summary and type are passed on from the record as they were; only the name is new.
    requests->groupUpdate(m_groupId, name, m_record.ico, m_record.summary, m_record.type,
                          [self, updateMembers](bool ok, const QString& msg, const QString&) {
                              if (!self || self->m_finished)
                                  return;
                              if (!ok) {
                                  self->fail(QStringLiteral("修改组错误 "), msg);
                                  return;
                              }
                              updateMembers();
                          });
}

// Has no effect before start has made the window.
void GroupManager::raiseWindow() { showOperateWindow(); }
