#include "workplace/MailPagesFills.h"

#include "app/SessionValues.h"
#include "contacts/ContactsHubHooks.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserListManager.h"
#include "im/actions/ActIMDelete.h"
#include "im/chatview/ChatViewHooks.h"
#include "im/chatwin/page/ChatPageHooks.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/store/DBChatRecord.h"
#include "im/sync/SyncHooks.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DbInBoxContact.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PagesFactory.h"
#include "storage/DBManager.h"
#include "sync/SyncInBoxManager.h"
#include "sync/SyncManager.h"
#include "task/actions/ActTaskGetDetail.h"
#include "web/WebAppModule.h"
#include "web/WebHooks.h"
#include "zul/ZulMsgManager.h"

#include <QObject>
#include <QSet>
#include <QStringList>

namespace {
AlonePageManager* pages() { return AlonePageManager::instance(); }

// Holders alive: a request's callback may come after its holder went with the manager.
QSet<const void*>& liveHolders() {
    static QSet<const void*> set;
    return set;
}

// Keeps a request that reports through a plain callback together with its completion; the
// manager deletes the holder, the holder the request.
template <typename Action, typename Result> class RequestHolder : public QObject {
public:
    using Done = std::function<void(const Result&)>;
    explicit RequestHolder(Done done) : m_done(std::move(done)) { liveHolders().insert(this); }
    ~RequestHolder() override {
        liveHolders().remove(this);
        m_action->deleteLater();
    }
    static void finishIfAlive(void* self, const Result& result) {
        if (liveHolders().contains(self))
            static_cast<RequestHolder*>(self)->finish(result);
    }
    Action* action() { return m_action; }
    void finish(const Result& result) {
        Done done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done(result);
    }

private:
    Action* m_action = new Action();
    Done m_done;
};

using MembersDone = std::function<void(const PagesGroupMembers&)>;
using PeopleDone = std::function<void(const PagesTaskPeople&)>;

void fillPagesFactory() {
    PagesFactory& f = PagesFactory::instance();
    f.fetchGroupMembers = [](const QString& groupId, MembersDone done) -> QObject* {
        auto* holder = new RequestHolder<ActGroupDetailMem, PagesGroupMembers>(std::move(done));
        holder->action()->startAsync(
            groupId, 2,
            [](const ActGroupDetailMemRsp* rsp, void* self) {
                PagesGroupMembers r;
                if (rsp) {
                    r.ok = rsp->isSucceed;
                    r.msg = rsp->msg;
                    r.groupId = rsp->groupId;
                    for (const GroupMemberInfo& m : rsp->members)
                        r.memberIds.append(m.userId);
                }
                RequestHolder<ActGroupDetailMem, PagesGroupMembers>::finishIfAlive(self, r);
            },
            holder);
        return holder;
    };
    f.fetchTaskPeople = [](const QString& taskId, PeopleDone done) -> QObject* {
        auto* holder = new RequestHolder<ActTaskGetDetail, PagesTaskPeople>(std::move(done));
        holder->action()->startAsync(
            taskId, 2,
            [](ActTaskGetDetailRsp* rsp, void* self) {
                PagesTaskPeople r;
                if (rsp) {
                    r.ok = rsp->isSucced;
                    r.taskId = rsp->taskId;
                    r.showId = rsp->detail.showId;
                    r.name = rsp->detail.name;
                    r.creatorId = rsp->detail.creatorId;
                    r.managerId = rsp->detail.managerId;
                    r.partnerIds = rsp->detail.partners.keys();
                }
                RequestHolder<ActTaskGetDetail, PagesTaskPeople>::finishIfAlive(self, r);
            },
            holder);
        return holder;
    };
    f.deleteChatOnServer = [](const QString& userId, const QString& chatObjId, int chatType,
                              std::function<void(const PagesChatDeleteResult&)> done) -> QObject* {
        auto* action = new ActIMDelete();
        ActIMDeleteAllReq req;
        req.uuid = userId;
        req.chatObjectId = chatObjId;
        req.sessionType = chatType;
        action->setParam(req);
        QObject::connect(action, &ActIMDelete::sigGetHttpResult, action,
                         [done, chatObjId, chatType](ActIMDeleteAllRsp rsp) {
                             PagesChatDeleteResult r;
                             r.ok = rsp.success;
                             // The result carries the conversation of its request.
                             r.chatObjId = rsp.chatObjectId.isEmpty() ? chatObjId : rsp.chatObjectId;
                             r.chatType = chatType;
                             done(r);
                         });
        action->start();
        return action;
    };
    f.deleteLocalChatRecords = [](int sessionType, const QString& chatObjId) {
        DBChatRecord* db = DBManager::instance()->chatRecordDb();
        return db && db->deleteChatRecords(sessionType, chatObjId);
    };
    f.startTaskSync = [](bool withComments, bool withUnread) {
        if (SyncManager* sync = SyncManager::instance())
            sync->startSync(withComments, withUnread);
    };
    f.groupManager = [](const GroupDetailInfo& group,
                        const QList<GroupMemberInfo>& members) -> StandaloneWindow* {
        auto* op = new GroupManager(group, members, GroupManager::ModeCreate, false, nullptr);
        // Opened after the manager connected to its end.
        QMetaObject::invokeMethod(
            op, [op] { op->start(); }, Qt::QueuedConnection);
        return op;
    };
    f.openProjectDetail = [](const QString& projectId, const QString& projectName) {
        WebAppModule::instance()->openProjectDetail(projectId, projectName);
    };
}

void fillFromPageManager() {
    MainWindowHooks& m = MainWindowHooks::instance();
    m.showProinfoPage = [] {
        if (pages())
            pages()->showProinfoPage();
    };
    m.showProinfoPageSetOption = [](int page) {
        if (pages())
            pages()->showProinfoPageSetOption(page);
    };
    m.showSetHeadImgWidget = [] {
        if (pages())
            pages()->showSetHeadImgWidget();
    };
    m.mainMenuEntry = [](int code) {
        AlonePageManager* p = pages();
        if (!p)
            return;
        switch (code) {
        case MainMenu::SeparationMgr:
            p->showSeparationMgr();
            break;
        case MainMenu::KpiTemplate:
            WebAppModule::instance()->openKpiTemplateEditor();
            break;
        case MainMenu::PresidentWishes:
            p->showPresidentWishes();
            break;
        case MainMenu::ProductBlog:
            p->openGuidePlat();
            break;
        case MainMenu::Advice:
            p->showAdviceWin();
            break;
        case MainMenu::About:
            p->showAboutWin();
            break;
        default:
            PagesFactory::logMissing("mainMenuEntry");
            break;
        }
    };

    ContactsHubHooks& c = ContactsHubHooks::instance();
    c.showProinfoPage = [] {
        if (pages())
            pages()->showProinfoPage();
    };
    c.showSetHeadImgWidget = [] {
        if (pages())
            pages()->showSetHeadImgWidget();
    };
    c.showOtherPersonInfo = [](const QString& id) {
        if (pages())
            pages()->showOtherPersonInfo(id);
    };
    c.showMessageManager = [](const QString& id, int type) {
        if (pages())
            pages()->showMessageManager(id, type);
    };
    c.showCreateTaskWithMembers = [](const QStringList& ids) {
        if (pages())
            pages()->showCreateTaskWithMembers(ids);
    };
    c.createTaskForGroup = [](const QString& id) {
        if (pages())
            pages()->createTaskForGroup(id);
    };
    c.deleteAllChatRecords = [](const QString& id, int type) {
        if (pages())
            pages()->deleteAllChatRecords(id, type);
    };

    WebHooks& w = WebHooks::instance();
    w.openAttachment = [](const QString& url, const QString& fileId, const QString& name, qint64 size,
                          int module) {
        if (pages())
            pages()->openAttachment(url, fileId, name, qulonglong(qMax<qint64>(0, size)),
                                    FileDownFromModule(module));
    };
    w.saveAttachmentAs = [](const QString& url, const QString& fileId, const QString& name, qint64 size,
                            int module) {
        if (pages())
            pages()->saveAttachmentAs(url, fileId, name, qulonglong(qMax<qint64>(0, size)),
                                      FileDownFromModule(module));
    };
    w.startDiscussionGroup = [](const QString& name, const QList<QPair<QString, int>>& members) {
        GroupDetailInfo group;
        group.name = name;
        QList<GroupMemberInfo> list;
        for (const auto& m : members) {
            GroupMemberInfo member;
            member.userId = m.first;
            member.role = m.second;
            list.append(member);
        }
        auto* op = new GroupManager(group, list, GroupManager::ModeCreate, false, nullptr);
        QObject::connect(op, &GroupManager::sig_groupOperateFinished, op, &QObject::deleteLater);
        QMetaObject::invokeMethod(
            op, [op] { op->start(); }, Qt::QueuedConnection);
    };
    w.showCreateNewTask = [](int origin) {
        if (pages())
            pages()->showCreateNewTask(origin);
    };
    w.showCreatePost = [](int kind) {
        if (pages())
            pages()->showCreatePost(kind);
    };
    w.showCreateColleagueCircle = [](int kind) {
        if (pages())
            pages()->showCreateColleagueCircle(kind);
    };

    ChatViewHooks& chat = ChatViewHooks::instance();
    chat.saveAttachmentAs = [](const QString& url, const QString& fileId, const QString& name, quint64 size,
                               FileDownFromModule module) {
        if (pages())
            pages()->saveAttachmentAs(url, fileId, name, size, module);
    };
    chat.showGroupMsgUnreadList = [](const QString& msgId, const QString& chatObjId, int winType) {
        if (pages())
            pages()->showGroupMsgUnreadList(msgId, chatObjId, winType);
    };
    chat.showSmsPrompt = [] {
        if (pages())
            pages()->showSmsPrompt();
    };
}
} // namespace

void fillFromMailData() {
    SyncHooks& push = SyncHooks::instance();
    if (!push.mailContactNickName)
        push.mailContactNickName = &DbInBoxContact::signedInNickName;
}

void fillFromMailClient() {
    MainWindowHooks& main = MainWindowHooks::instance();
    if (!main.makeMailPage)
        main.makeMailPage = [](QWidget* parent) -> QWidget* { return new EmailBoxForm(parent); };
    if (!main.initMailPage)
        main.initMailPage = [](QWidget* page) {
            if (auto* box = qobject_cast<EmailBoxForm*>(page))
                box->initInbox();
        };
    if (!main.startMailLogin)
        main.startMailLogin = [](ZulMsgManager* engine) {
            if (engine)
                QObject::connect(engine, &ZulMsgManager::sigLogin, EmailCtrlModel::instance(),
                                 &EmailCtrlModel::on_userLogin, Qt::UniqueConnection);
        };
    if (!main.syncInBox)
        main.syncInBox = [] {
            if (SyncInBoxManager* sync = SyncInBoxManager::instance())
                sync->syncInBox();
        };

    SyncHooks& push = SyncHooks::instance();
    if (!push.openMailDetail)
        push.openMailDetail = [](const QString& mailId, const QString& title) {
            EmailCtrlModel::instance()->openMailDetail(mailId, title);
        };

    ChatPageHooks& chat = ChatPageHooks::instance();
    if (!chat.composeMail)
        chat.composeMail = [](const QStringList& receivers) {
            EmailCtrlModel::instance()->openCreateNewMailWidTo(receivers);
        };
}

void fillFromPages() {
    fillPagesFactory();
    fillFromPageManager();
}

void fillFromPanel() {
    MainWindowHooks& h = MainWindowHooks::instance();
    h.startAuthorityLoad = [] {
        AuthorityManager* auth = AuthorityManager::instance();
        if (!auth)
            return;
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            QObject::connect(auth, &AuthorityManager::adminsGetFinish, hub,
                             [hub](QStringList& admins) { hub->createIsManager(admins); });
        auth->startQueries();
    };
    h.hasAuthorityType = [](int code) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->hasAuthorityType(code);
    };
    h.startPanels = [] {
        if (CollapseOperatePanelWidget* collapsed = CollapseOperatePanelWidget::instance())
            collapsed->initDragDropWidget();
        if (OperatePanelWidget* panel = OperatePanelWidget::instance())
            panel->initFunctionTree();
    };
    h.setUnreadFlagVisible = [](int checkType, bool visible) {
        if (OperatePanelWidget* panel = OperatePanelWidget::instance())
            panel->setUnreadFlagVisible(CheckType(checkType), visible);
    };

    ContactsHubHooks& c = ContactsHubHooks::instance();
    c.isAdminUser = [](const QString& userId) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->isAdmin(userId);
    };
    c.hasAuthority = [](const QString& userId) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->hasAuthority(userId);
    };
    c.isManagerOf = [](const QString& userId, const QString& candidateId) {
        const AuthorityManager* auth = AuthorityManager::instance();
        return auth && auth->isManagerOf(userId, candidateId);
    };
}
