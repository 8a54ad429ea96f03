#include "workplace/WorkplacePushOps.h"

#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/sync/PushNotice.h"
#include "mail/client/EmailCtrlModel.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"

#include <QObject>

namespace {

MessageNoticeInfo infoOf(const PushNotice& n) {
    return MessageNoticeInfo{n.id, n.type, n.photo, n.title, n.firstLine, n.secondLine};
}

} // namespace

void WorkplacePushOps::startTaskSync(bool withComment, bool withUnread) {
    if (SyncManager* sync = m_syncs.taskSync())
        sync->startSync(withComment, withUnread);
}

void WorkplacePushOps::syncInBox() {
    if (SyncInBoxManager* sync = m_syncs.mailSync())
        sync->syncInBox();
}

bool WorkplacePushOps::findUser(const QString& userId, DirectoryItem* out) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const Im_UserItemData* user = hub ? hub->findUserItem(userId) : nullptr;
    if (!user)
        return false;
    if (out)
        *out = DirectoryItem{userId, user->name(), user->headImage()};
    return true;
}

void WorkplacePushOps::whenContactsLoaded(QObject* context, std::function<void()> onLoaded) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        QObject::connect(hub, &Im_UserListManager::sigInitFinish, context, [onLoaded] { onLoaded(); });
    else // no hub to wait for
        QMetaObject::invokeMethod(
            context, [onLoaded] { onLoaded(); }, Qt::QueuedConnection);
}

NoticePopup* WorkplacePushOps::showNotice(const PushNotice& notice, int disappearMs) {
    auto* w = new MessageNoticeWidget(nullptr);
    w->setNoticeInfo(infoOf(notice));
    if (disappearMs > 0)
        w->startDisappearTimer(disappearMs);
    w->show();
    return w;
}

void WorkplacePushOps::updateNotice(NoticePopup* shown, const PushNotice& notice, int disappearMs) {
    auto* w = qobject_cast<MessageNoticeWidget*>(shown);
    if (!w)
        return;
    w->setNoticeInfo(infoOf(notice));
    w->keepShown(disappearMs);
}

void WorkplacePushOps::openMailDetail(const QString& mailId, const QString& title) {
    if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
        ctrl->openMailDetail(mailId, title);
}
