#include "ui/frame/GroupHelpers.h"

#include "app/Qv_PublicSignal.h"

#include <QTimer>

GroupOpAction::~GroupOpAction() = default;

// After leaving a group it is as gone from the user's lists as after dissolving it.
static void announceGroupGone(const QString& groupId) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigGroupDeleteToUserListMgr(groupId);
}

DeleteGroup::DeleteGroup(const QString& groupId, GroupOpAction* action)
    : m_groupId(groupId), m_action(action) {
    if (m_action)
        m_action->startAsync(m_groupId, &DeleteGroup::onCompleted, this);
    else // nothing to send it: said on the next turn, once the creator listens
        QTimer::singleShot(0, this, [this] { emit sig_release(m_groupId, false); });
}

DeleteGroup::~DeleteGroup() { delete m_action; }

void DeleteGroup::onCompleted(const GroupOpResult& result, void* user) {
    auto* self = static_cast<DeleteGroup*>(user);
    if (!self)
        return;
    const QString groupId = self->m_groupId;
    if (result.isSucced) {
        announceGroupGone(groupId);
        emit self->sig_release(groupId, true);
    } else {
        emit self->sig_release(groupId, false);
    }
    // The receiver may have destroyed the helper: nothing of it is touched from here on.
}

ExitGroup::ExitGroup(const QString& groupId, UserChatWidgetType type, GroupOpAction* action)
    : m_groupId(groupId), m_type(type), m_action(action) {
    if (m_action)
        m_action->startAsync(m_groupId, &ExitGroup::onCompleted, this);
    else
        QTimer::singleShot(0, this, [this] { emit sig_release(m_groupId, m_type, false); });
}

ExitGroup::~ExitGroup() {
    // The action may be inside its completion call when the creator deletes the helper at once,
    // so its own deletion waits for the event loop.
    if (m_action) {
        GroupOpAction* action = m_action;
        QTimer::singleShot(0, [action] { delete action; });
    }
}

void ExitGroup::onCompleted(const GroupOpResult& result, void* user) {
    auto* self = static_cast<ExitGroup*>(user);
    if (!self)
        return;
    const QString groupId = self->m_groupId;
    const UserChatWidgetType type = self->m_type;
    if (result.isSucced)
        announceGroupGone(groupId);
    emit self->sig_release(groupId, type, result.isSucced);
}
