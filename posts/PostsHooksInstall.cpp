#include "posts/PostsHooksInstall.h"

#include <QPointer>

#include "app/FileLogger.h"
#include "contacts/ContactsHubHooks.h"
#include "contacts/Im_UserListManager.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/PagesFactory.h"
#include "posts/ActGetAppInfoList.h"
#include "posts/ActGetAppUpdateInfo.h"
#include "posts/ActGetNotice.h"
#include "posts/ActGetProjectDetail.h"
#include "posts/ActHopeWordGet.h"
#include "posts/CreateColleagueCircle.h"
#include "posts/CreateNewPost.h"
#include "posts/PostGroupEditor.h"
#include "posts/PostGroupLabel.h"
#include "posts/PostPersonSearch.h"
#include "posts/PostStaffTree.h"
#include "posts/PostsHooks.h"
#include "task/dialogs/Gbs_Label.h"
#include "task/selectors/Dia_SelectStaff.h" // the group editor's header names it by a guarded pointer
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"
#include "transfer/Downloader.h"

namespace {

// The windows of the neighbours behind the small interfaces the post windows use. Each adapter
// owns its window: deleting the adapter deletes the window later.

class StaffTreeAdapter : public PostStaffTree {
public:
    explicit StaffTreeAdapter(QWidget* parent) : PostStaffTree(parent), m_tree(new Wid_StaffSelect(parent)) {}
    QWidget* widget() const override { return m_tree; }
    void addGroup(const QString& name, const QString& id, const QStringList& ids) override
    {
        m_tree->addGroup(WSSGroupData{name, id, ids});
    }
    void updateGroup(const QString& name, const QString& id, const QStringList& ids) override
    {
        m_tree->updateGroup(WSSGroupData{name, id, ids});
    }
    void removeGroup(const QString& id) override { m_tree->removeGroup(id); }
    void expandToUser(const QString& userId) override { m_tree->expandToUser(userId); }
    QStringList checkedIds() const override
    {
        QStringList ids;
        m_tree->getCheckedIds(ids);
        return ids;
    }

private:
    Wid_StaffSelect* m_tree;
};

class PersonSearchAdapter : public PostPersonSearch {
public:
    explicit PersonSearchAdapter(QWidget* parent) : PostPersonSearch(parent), m_box(new UserListEditBox(parent))
    {
        QObject::connect(m_box, &UserListEditBox::availableMailAdd, this, &PostPersonSearch::personChosen);
    }
    QWidget* widget() const override { return m_box; }
    void setItemHeight(int height) override { m_box->setItemHeight(height); }
    void setSingleUser(bool single) override { m_box->setSingleUser(single); }
    void useDirectory() override
    {
        if (const Im_UserListManager* hub = Im_UserListManager::instance())
            m_box->setUserMap(hub->allUserItems());
    }
    void removeUserIds(const QStringList& ids) override { m_box->removeUserIds(ids); }
    void focusLastEdit() override { m_box->focusLastEdit(); }

private:
    UserListEditBox* m_box;
};

class GroupEditorAdapter : public PostGroupEditor {
public:
    GroupEditorAdapter(int mode, const QString& groupId) : m_editor(new Widget_GroupBuildSelf_Manager(mode, groupId))
    {
        QObject::connect(m_editor, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
                         [this](QString& id, QString& name, QList<QString>& ids) { emit finished(id, name, ids); });
        QObject::connect(m_editor, &Widget_GroupBuildSelf_Manager::sig_delGroup, this,
                         [this](QString& id) { emit deleted(id); });
        QObject::connect(m_editor, &Widget_GroupBuildSelf_Manager::sig_release, this, &PostGroupEditor::released);
    }
    ~GroupEditorAdapter() override { m_editor->deleteLater(); }
    QWidget* window() const override { return m_editor; }
    void setGroupName(const QString& name) override { m_editor->setGroupName(name); }
    void setMemberIds(const QStringList& ids) override { m_editor->setMemberIds(ids); }
    void exec() override { m_editor->exec(); }
    void open() override { m_editor->open(); }

private:
    Widget_GroupBuildSelf_Manager* m_editor;
};

class GroupLabelAdapter : public PostGroupLabel {
public:
    explicit GroupLabelAdapter(QWidget* parent) : PostGroupLabel(parent), m_label(new Gbs_Label(parent))
    {
        QObject::connect(m_label, &Gbs_Label::sig_gbsClicked, this,
                         [this](QString& id, QString& name, QList<QString>& ids, StaffGroupType type, bool editable) {
                             emit clicked(id, name, ids, int(type), editable);
                         });
    }
    QWidget* widget() const override { return m_label; }
    void setGroup(const QString& id, const QString& name, const QStringList& ids) override
    {
        m_label->groupId = id;
        m_label->groupName = name;
        m_label->memberIds = ids;
        m_label->setText(name);
    }
    QString groupId() const override { return m_label->groupId; }
    QString groupName() const override { return m_label->groupName; }
    QStringList memberIds() const override { return m_label->memberIds; }
    void setEditable(bool editable) override { m_label->setEditable(editable); }
    void setGroupType(int kind) override { m_label->setGroupType(kind); }
    int groupType() const override { return int(m_label->groupType()); }

private:
    Gbs_Label* m_label;
};

void installNeighbourWindows()
{
    PostsHooks& h = PostsHooks::instance();
    if (!h.makeStaffTree)
        h.makeStaffTree = [](QWidget* parent) -> PostStaffTree* { return new StaffTreeAdapter(parent); };
    if (!h.makePersonSearch)
        h.makePersonSearch = [](QWidget* parent) -> PostPersonSearch* { return new PersonSearchAdapter(parent); };
    if (!h.makeGroupEditor)
        h.makeGroupEditor = [](int mode, const QString& groupId) -> PostGroupEditor* {
            return new GroupEditorAdapter(mode, groupId);
        };
    if (!h.makeGroupLabel)
        h.makeGroupLabel = [](QWidget* parent) -> PostGroupLabel* { return new GroupLabelAdapter(parent); };
}

PagesProjectDetail projectDetailOf(const ActGetProjectDetailRsp& rsp)
{
    PagesProjectDetail d;
    d.ok = rsp.isSucced;
    d.msg = rsp.msg;
    d.uuid = rsp.project.uuid;
    d.name = rsp.project.name;
    d.creatorId = rsp.project.creatorId;
    for (const ProjectPartner& p : rsp.project.partners)
        d.partnerIds << p.userId;
    return d;
}

// A finished icon download reaches the application entry of the hub that asked for the list.
void linkIconDownloads()
{
    static QPointer<Im_UserListManager> linked;
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub || linked == hub)
        return;
    linked = hub;
    QObject::connect(Downloader::instance(), &Downloader::OAAppIconDlFinish, hub,
                     [hub](const QString& id, const DownloadRsp& rsp) {
                         const QString path = rsp.realPath.isEmpty() ? rsp.savePath : rsp.realPath;
                         hub->slotUpdateAppHeadImgLocalPath(id, rsp.isSucceed && !rsp.isCancel, path);
                     });
}

void installPageMakers()
{
    PagesFactory& f = PagesFactory::instance();
    if (!f.createPost)
        f.createPost = [](int kind) -> QWidget* { return new CreateNewPost(kind); };
    if (!f.createColleagueCircle)
        f.createColleagueCircle = [](int kind) -> QWidget* { return new CreateColleagueCircle(kind); };
    if (!f.fetchProjectDetail)
        f.fetchProjectDetail = [](const QString& projectId, std::function<void(const PagesProjectDetail&)> done) -> QObject* {
            auto* act = new ActGetProjectDetail;
            QObject::connect(act, &ActGetProjectDetail::sigGetHttpResult,
                             [done](const ActGetProjectDetailRsp& rsp) { done(projectDetailOf(rsp)); });
            act->setAutoDelete(true);
            act->startWithId(projectId);
            return act;
        };
}

void installMainWindowRequests()
{
    MainWindowHooks& h = MainWindowHooks::instance();
    if (!h.requestHopeWords)
        h.requestHopeWords = [](QObject* context, std::function<void(int, const QList<HopeWord>&)> done) {
            auto* act = new ActHopeWordGet(1);
            QObject::connect(act, &ActHopeWordGet::sigGetHttpResult, context, [done](const ActHopeWordGetRsp& rsp) {
                QList<HopeWord> words;
                for (const HopeWordItem& w : rsp.list)
                    words.append(HopeWord{w.uuid, w.content, w.speakerName, w.jobName});
                done(rsp.error, words);
            });
            act->setAutoDelete(true);
            act->start();
        };
    if (!h.requestNotice)
        h.requestNotice = [](int appType, QObject* context,
                             std::function<void(bool, int, const QHash<int, bool>&)> done) {
            auto* act = new ActGetNotice;
            QObject::connect(act, &ActGetNotice::sigGetHttpResult, context, [done](const ActGetNoticeRsp& rsp) {
                QHash<int, bool> flags;
                for (auto it = rsp.reminders.cbegin(); it != rsp.reminders.cend(); ++it)
                    flags.insert(it.key(), it.value());
                done(rsp.isSucced, rsp.type, flags);
            });
            act->setAutoDelete(true);
            act->setNoticeType(appType);
            act->start();
        };
    if (!h.requestAppUpdate)
        h.requestAppUpdate = [](QObject* context, std::function<void(int, bool)> done) {
            auto* act = new ActGetAppUpdateInfo;
            QObject::connect(act, &ActGetAppUpdateInfo::sigGetHttpResult, context,
                             [done](const ActGetAppUpdateInfoRsp& rsp) { done(rsp.error, rsp.hasNewVersion); });
            act->setAutoDelete(true);
            act->start();
        };
}

void installContactsRequests()
{
    ContactsHubHooks& h = ContactsHubHooks::instance();
    if (!h.requestAppList)
        h.requestAppList = [](std::function<void(const QList<HubAppEntry>&)> done) -> QObject* {
            linkIconDownloads();
            // The hub releases the action once it has the list.
            auto* act = new ActGetAppInfoList;
            QObject::connect(act, &ActGetAppInfoList::sigGetHttpResult, [done](const ActGetAppInfoListRsp& rsp) {
                QList<HubAppEntry> apps;
                for (const AppInfo& a : ActGetAppInfoList::appsToShow(rsp))
                    apps.append(HubAppEntry{a.ico, a.appId, a.name, a.iconPath});
                done(apps);
            });
            act->start();
            return act;
        };
}

} // namespace

void installPostsHooks()
{
    installPageMakers();
    installMainWindowRequests();
    installContactsRequests();
    installNeighbourWindows();
    const QStringList empty = PostsHooks::emptyMakers();
    if (!empty.isEmpty())
        qvLog(LogName::Info)->print(3, "[Posts] windows not available: %s", empty.join(QLatin1Char(' ')).toUtf8().constData());
}
