/*
 * Serves the contacts hub from two managers held as guarded pointers and from services looked up
 * at the call. Each use of a held manager tests the pointer first, because it turns null when the
 * manager is destroyed. Online notices and the application list work through signals, so their
 * results arrive after the call that started them.
 */
#include "workplace/WorkplaceContactsHubOps.h"

#include "app/Qv_PublicSignal.h"
#include "im/history/HistoryWindowHost.h"
#include "mainwindow/MessageNoticeWidget.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "platform/SoundServer.h"
#include "posts/ActGetAppInfoList.h"

// Either manager may be null from the start: the later tests treat that just like one destroyed
// since.
WorkplaceContactsHubOps::WorkplaceContactsHubOps(AlonePageManager* pages, AuthorityManager* authorities,
                                                 UserStoreSource& stores)
    : m_pages(pages), m_authorities(authorities), m_stores(stores) {}

WorkplaceContactsHubOps::~WorkplaceContactsHubOps() = default;

bool WorkplaceContactsHubOps::isAdminUser(const QString& userId) const {
    // A false here also covers a missing manager, so callers cannot tell "not an administrator"
    // from "not known".
    return m_authorities && m_authorities->isAdmin(userId);
}

bool WorkplaceContactsHubOps::hasAuthority(const QString& userId) const {
    return m_authorities && m_authorities->hasAuthority(userId);
}

bool WorkplaceContactsHubOps::isManagerOf(const QString& userId, const QString& candidateId) const {
    return m_authorities && m_authorities->isManagerOf(userId, candidateId);
}

void WorkplaceContactsHubOps::showProinfoPage() {
    if (m_pages)
        m_pages->showProinfoPage();
}

void WorkplaceContactsHubOps::showSetHeadImgWidget() {
    if (m_pages)
        m_pages->showSetHeadImgWidget();
}

void WorkplaceContactsHubOps::showOtherPersonInfo(const QString& userId) {
    if (m_pages)
        m_pages->showOtherPersonInfo(userId);
}

void WorkplaceContactsHubOps::showMessageManager(const QString& chatObjId, UserChatWidgetType type) {
    if (HistoryWindowHost* host = HistoryWindowHost::instance())
        host->showMessageManager(chatObjId, type);
}

void WorkplaceContactsHubOps::showCreateTaskWithMembers(const QStringList& userIds) {
    if (m_pages)
        m_pages->showCreateTaskWithMembers(userIds);
}

void WorkplaceContactsHubOps::createTaskForGroup(const QString& groupId) {
    if (m_pages)
        m_pages->createTaskForGroup(groupId);
}

void WorkplaceContactsHubOps::deleteAllChatRecords(const QString& chatObjId, UserChatWidgetType type) {
    if (m_pages)
        m_pages->deleteAllChatRecords(chatObjId, int(type));
}

// Its click is relayed on the signal hub; it deletes itself once closed or faded out.
void WorkplaceContactsHubOps::showOnlineNotice(const HubOnlineNotice& n) {
    auto* w = new MessageNoticeWidget(nullptr);
    // The info is filled by position, so the order of these values must follow the fields of
    // MessageNoticeInfo.
    w->setNoticeInfo(MessageNoticeInfo{n.id, n.type, n.photo, n.title, n.firstLine, n.secondLine});
    w->startDisappearTimer(5000);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // Connecting after show() loses no click, since mouse events are delivered only once control
    // is back in the event loop. The hub is the receiver, so the connection ends with whichever of
    // the two goes first.
    QObject::connect(w, &MessageNoticeWidget::sig_mnWidgetClick, Qv_PublicSignal::instance(),
                     &Qv_PublicSignal::sigUserOnLine);
}

void WorkplaceContactsHubOps::playSound(const QString& resource) { SoundServer::play(resource); }

RunningRequest WorkplaceContactsHubOps::requestAppList(std::function<void(const QList<HubAppEntry>&)> done) {
    // The hub releases the action once it has the list.
    auto* act = new ActGetAppInfoList(m_stores);
    // Connected before start(), so that no result can come ahead of its handler. The lambda keeps
    // its own copy of `done` and lives as long as the connection, which ends with the action.
    QObject::connect(act, &ActGetAppInfoList::sigGetHttpResult, [act, done](const ActGetAppInfoListRsp& rsp) {
        QList<HubAppEntry> apps;
        for (const AppInfo& a : act->appsToShow(rsp))
            apps.append(HubAppEntry{a.ico, a.appId, a.name, a.iconPath});
        // Last on purpose: the receiver may release the action here, so nothing after it may touch
        // `act`. The list is a local copy and stays valid through the call; it may be empty.
        done(apps);
    });
    act->start();
    return RunningRequest(act);
}
