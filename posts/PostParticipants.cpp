#include "posts/PostParticipants.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTimer>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserListManager.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupGetAll.h"
#include "org/SelfGroupFile.h"
#include "posts/PostPrompts.h"
#include "storage/UserStoreSource.h"
#include "task/dialogs/Gbs_Label.h"
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"
#include "ui_PostParticipants.h"

struct PostParticipants::Fetch {
    QPointer<PostParticipants> dialog;
    QString groupId;
    QString groupName;
};

namespace {
// The group editor's modes.
constexpr int kExistingGroup = 0;
constexpr int kNewGroup = 1;

QStringList memberIdsOf(const ActGroupDetailMemRsp& rsp) {
    QStringList ids;
    for (const GroupMemberInfo& m : rsp.members)
        ids << m.userId;
    return ids;
}

void showGroup(Gbs_Label* label, const QString& id, const QString& name, const QStringList& memberIds) {
    label->groupId = id;
    label->groupName = name;
    label->memberIds = memberIds;
    label->setText(name);
}
} // namespace

PostParticipants::PostParticipants(UserStoreSource& stores, QWidget* parent)
    : ComDialog(parent), m_stores(stores), ui(new Ui::PostParticipants) {
    ui->setupUi(centralWidget());
    // Connected by hand: a by-name connection would also look for objects named after the
    // editor and request slots, which have none.
    connect(ui->tp_makesure_pushButton, &QPushButton::clicked, this,
            &PostParticipants::on_tp_makesure_pushButton_clicked);
    connect(ui->tp_addbgs_pushButton, &QPushButton::clicked, this,
            &PostParticipants::on_tp_addbgs_pushButton_clicked);
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss"));
    setFixedSize(301 + horizontalFrameExtent(), 461 + verticalFrameExtent());
    setStyleSheet(sheet);

    m_pEditBox = new UserListEditBox(ui->tp_addredit_widget);
    m_pEditBox->setFixedHeight(26);
    m_pEditBox->setItemHeight(26);
    m_pEditBox->setSingleUser(true);
    m_pEditBox->setFrameShape(QFrame::NoFrame);
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        m_pEditBox->setUserMap(hub->allUserItems());
    connect(m_pEditBox, &UserListEditBox::availableMailAdd, this, &PostParticipants::on_setSelectAttn);
    ui->tp_addredit_widget->setFocus(Qt::OtherFocusReason);
    ui->searchLayout->addWidget(m_pEditBox);
    m_pEditBox->focusLastEdit();

    m_pStaffSelect = new Wid_StaffSelect(m_stores, this);
    ui->focusmanstaff_Layout->addWidget(m_pStaffSelect);

    QTimer::singleShot(0, this, &PostParticipants::initialGbs);
    ui->tp_tabWidget->removeTab(1);
}

PostParticipants::~PostParticipants() {
    // Deleted now rather than later: none of them may answer into a dialog that is gone.
    delete m_pGroupDetail;
    if (m_pGroupManager)
        m_pGroupManager->deleteLater();
    delete m_pGroupList;
    qDeleteAll(m_memberFetches);
    for (Widget_GroupBuildSelf_Manager* e : {m_pNewGroupEditor, m_pGroupEditor})
        if (e)
            e->deleteLater();
    delete ui;
}

// ---- public operations -----------------------------------------------------------------------

void PostParticipants::setTabEnabled(int index, bool enabled) {
    if (index < 2)
        ui->tp_tabWidget->setTabEnabled(index, enabled);
}

void PostParticipants::showTab(int index) {
    if (index >= 2)
        return;
    ui->tp_tabWidget->setTabEnabled(index, true);
    ui->tp_tabWidget->setCurrentIndex(index);
}

void PostParticipants::setTabBarHidden(bool hidden) { ui->tp_tabWidget->tabBar()->setHidden(hidden); }

void PostParticipants::checkUsers(const QStringList& ids, int tabIndex) {
    if (tabIndex != 0)
        return;
    for (const QString& id : ids)
        m_pStaffSelect->expandToUser(id);
}

void PostParticipants::checkedUserIds(QStringList& out) const { out = m_checkedIds; }

QStringList PostParticipants::groupMemberIds(const QString& groupId) const {
    const int i = indexOfGroup(groupId);
    return i < 0 ? QStringList() : m_groups.at(i).memberIds;
}

QModelIndex PostParticipants::findItemIndex(QStandardItemModel* model, const QString& value) {
    if (!model)
        return QModelIndex();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        for (int child = 0; child < model->rowCount(top); ++child) {
            const QModelIndex at = model->index(child, 0, top);
            if (at.data(Qt::UserRole + 1) == QVariant(value))
                return at;
        }
    }
    return QModelIndex();
}

void PostParticipants::on_tp_close_pushButton_clicked() { close(); }

// ---- groups ----------------------------------------------------------------------------------

int PostParticipants::indexOfGroup(const QString& id) const {
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups.at(i).id == id)
            return i;
    return -1;
}

void PostParticipants::addGroup(const QString& id, const QString& name, const QStringList& memberIds,
                                int kind) {
    Group g{id, name, memberIds, kind, new Gbs_Label(ui->scrollAreaWidgetContents_3)};
    g.label->setCursor(Qt::PointingHandCursor);
    connect(
        g.label, &Gbs_Label::sig_gbsClicked, this,
        [this](QString& groupId, QString& groupName, QList<QString>& ids, StaffGroupType type,
               bool editable) { on_getOldGbsLabelClicked(groupId, groupName, ids, int(type), editable); });
    showGroup(g.label, id, name, memberIds);
    g.label->setEditable(true);
    g.label->setGroupType(kind);
    g.label->setStyleSheet(
        QStringLiteral("QLabel{font: 13px Microsoft YaHei;}QLabel:hover{text-decoration: underline;}"));
    ui->gbs_verticalLayout->addWidget(g.label);
    m_groups.append(g);
}

PostParticipants::Fetch* PostParticipants::newFetch(const QString& groupId, const QString& groupName) {
    m_fetches.push_back(std::make_unique<Fetch>(Fetch{this, groupId, groupName}));
    return m_fetches.back().get();
}

void PostParticipants::initialGbs() {
    SelfGroupFile* file = m_stores.groupsFile();
    QList<QPair<QString, QString>> own;
    if (file)
        file->listGroups(own);
    for (const auto& g : qAsConst(own)) {
        QList<PersonInfo> persons;
        file->groupMembers(g.first, persons);
        QStringList ids;
        for (const PersonInfo& p : qAsConst(persons))
            ids << p.id;
        addGroup(g.first, g.second, ids, 0);
    }
    m_pGroupList = new ActGroupGetAll;
    m_pGroupList->startAsync(&PostParticipants::onGroupList, newFetch(QString(), QString()));
}

void PostParticipants::onGroupList(const ActGroupGetAllRsp* rsp, void* data) {
    auto* fetch = static_cast<Fetch*>(data);
    PostParticipants* self = fetch ? fetch->dialog.data() : nullptr;
    if (!self || !rsp)
        return;
    if (rsp->isSucceed) {
        for (const GroupListItem& g : rsp->groups) {
            self->addGroup(g.id, g.name, {}, 1);
            self->m_pStaffSelect->addGroup(WSSGroupData{g.name, g.id, {}});
        }
    }
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sig_getPushGroupChange, self, &PostParticipants::on_pushGroupChange,
                Qt::UniqueConnection);
    self->fetchMembers();
    emit self->sig_inited();
}

void PostParticipants::fetchMembers() {
    const QList<Group> groups = m_groups;
    for (const Group& g : groups) {
        if (g.kind != 1)
            continue;
        auto* act = new ActGroupDetailMem;
        m_memberFetches.append(act);
        act->startAsync(g.id, 2, &PostParticipants::onGroupMembers, newFetch(g.id, g.name));
    }
}

void PostParticipants::onGroupMembers(const ActGroupDetailMemRsp* rsp, void* data) {
    auto* fetch = static_cast<Fetch*>(data);
    PostParticipants* self = fetch ? fetch->dialog.data() : nullptr;
    if (!self || !rsp || !rsp->isSucceed)
        return;
    const int i = self->indexOfGroup(fetch->groupId);
    if (i < 0)
        return;
    Group& g = self->m_groups[i];
    g.memberIds = memberIdsOf(*rsp);
    showGroup(g.label, g.id, g.name, g.memberIds);
    self->m_pStaffSelect->updateGroup(WSSGroupData{g.name, g.id, g.memberIds});
}

void PostParticipants::on_tp_addbgs_pushButton_clicked() {
    if (m_pNewGroupEditor)
        return;
    // Only the editor sees this id: the groups file gives the group its own.
    const QString provisional = QDateTime::currentDateTime().toString(QStringLiteral("MMddhhmmss"));
    m_pNewGroupEditor = new Widget_GroupBuildSelf_Manager(kNewGroup, provisional);
    connect(m_pNewGroupEditor, &Widget_GroupBuildSelf_Manager::sig_release, this,
            &PostParticipants::on_getNewGbsReleaseSig);
    connect(
        m_pNewGroupEditor, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
        [this](QString& id, QString& name, QList<QString>& ids) { on_getNewGbsFinishedSig(id, name, ids); });
    m_pNewGroupEditor->exec();
}

void PostParticipants::on_getNewGbsReleaseSig() {
    if (m_pNewGroupEditor)
        m_pNewGroupEditor->deleteLater();
    m_pNewGroupEditor = nullptr;
}

void PostParticipants::on_getNewGbsFinishedSig(const QString& groupid, const QString& groupname,
                                               const QStringList& ids) {
    SelfGroupFile* file = m_stores.groupsFile();
    QString id = groupid;
    if (!file || !file->addGroup(groupname, id))
        return;
    if (!file->addMembers(id, ids))
        return;
    addGroup(id, groupname, ids, 0);
    m_pStaffSelect->addGroup(WSSGroupData{groupname, id, ids});
}

void PostParticipants::on_getOldGbsLabelClicked(const QString& groupid, const QString& groupname,
                                                const QStringList& ids, int type, bool) {
    if (m_pGroupEditor)
        return;
    if (type == BuildSelfGroup) {
        m_pGroupEditor = new Widget_GroupBuildSelf_Manager(kExistingGroup, groupid);
        m_pGroupEditor->setGroupName(groupname);
        m_pGroupEditor->setMemberIds(ids);
        connect(m_pGroupEditor, &Widget_GroupBuildSelf_Manager::sig_release, this,
                &PostParticipants::on_getOldGbsReleaseSig);
        connect(m_pGroupEditor, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
                [this](QString& id, QString& name, QList<QString>& memberIds) {
                    on_getOldGbsFinishedSig(id, name, memberIds);
                });
        connect(m_pGroupEditor, &Widget_GroupBuildSelf_Manager::sig_delGroup, this,
                [this](QString& id) { on_getOldGbsDeleteSig(id); });
        m_pGroupEditor->open();
    } else if (type == ImGroup) {
        if (m_pGroupDetail)
            return; // the detail of an earlier click is still on its way
        m_pGroupDetail = new ActGroupDetailMem;
        m_pGroupDetail->startAsync(groupid, 2, &PostParticipants::onGroupDetail,
                                   newFetch(groupid, groupname));
    }
}

void PostParticipants::onGroupDetail(const ActGroupDetailMemRsp* rsp, void* data) {
    auto* fetch = static_cast<Fetch*>(data);
    PostParticipants* self = fetch ? fetch->dialog.data() : nullptr;
    if (!self || !rsp)
        return;
    if (!rsp->isSucceed) {
        PostPrompts::current().notice(self, tr("提示"), tr("获取群成员失败！"), tr("确定"));
    } else if (!self->m_pGroupManager) {
        const QStringList ids = memberIdsOf(*rsp);
        for (Group& g : self->m_groups) {
            if (g.id != fetch->groupId)
                continue;
            g.memberIds = ids;
            showGroup(g.label, g.id, g.name, ids);
        }
        // Changes made there come back as pushed group changes.
        self->m_pGroupManager =
            new GroupManager(rsp->detail, rsp->members, GroupManager::ModeManage, true, nullptr);
        connect(self->m_pGroupManager, &GroupManager::sig_groupOperateFinished, self,
                &PostParticipants::on_groupOperateFinished);
        self->m_pGroupManager->start();
    }
    if (self->m_pGroupDetail)
        self->m_pGroupDetail->deleteLater();
    self->m_pGroupDetail = nullptr;
}

void PostParticipants::on_getOldGbsReleaseSig() {
    if (m_pGroupEditor)
        m_pGroupEditor->deleteLater();
    m_pGroupEditor = nullptr;
}

void PostParticipants::on_groupOperateFinished(bool, QString) {
    if (m_pGroupManager)
        m_pGroupManager->deleteLater();
    m_pGroupManager = nullptr;
}

void PostParticipants::on_getOldGbsFinishedSig(const QString& groupid, const QString& groupname,
                                               const QStringList& ids) {
    const int i = indexOfGroup(groupid);
    if (i < 0)
        return;
    SelfGroupFile* file = m_stores.groupsFile();
    if (m_groups.at(i).kind == 0 &&
        (!file || !file->setMembers(groupid, ids) || !file->renameGroup(groupid, groupname)))
        return;
    Group& g = m_groups[i];
    g.name = groupname;
    g.memberIds = ids;
    showGroup(g.label, g.id, g.name, g.memberIds);
    m_pStaffSelect->updateGroup(WSSGroupData{groupname, groupid, ids});
}

void PostParticipants::on_getOldGbsDeleteSig(const QString& groupid) {
    const int i = indexOfGroup(groupid);
    if (i < 0)
        return;
    SelfGroupFile* file = m_stores.groupsFile();
    if (m_groups.at(i).kind == 0 && (!file || !file->deleteGroup(groupid)))
        return;
    const Group g = m_groups.takeAt(i);
    g.label->hide();
    g.label->deleteLater();
    m_pStaffSelect->removeGroup(groupid);
}

void PostParticipants::on_pushGroupChange(const ActGroupDetailMemRsp& resp) {
    if (!resp.isSucceed)
        return;
    const QString id = resp.detail.id.isEmpty() ? resp.groupId : resp.detail.id;
    const QStringList ids = memberIdsOf(resp);
    const int i = indexOfGroup(id);
    if (i < 0) {
        if (resp.detail.isDelete)
            return;
        addGroup(id, resp.detail.name, ids, 1);
        m_pStaffSelect->addGroup(WSSGroupData{resp.detail.name, id, ids});
        return;
    }
    // A push speaks of chat groups only: it never touches the user's own groups file.
    if (m_groups.at(i).kind != 1)
        return;
    if (resp.detail.isDelete)
        on_getOldGbsDeleteSig(id);
    else
        on_getOldGbsFinishedSig(id, resp.detail.name, ids);
}

void PostParticipants::on_setSelectAttn(const QString&, const QString&, const QString& id) {
    if (ui->tp_tabWidget->currentIndex() == 0)
        m_pStaffSelect->expandToUser(id);
    m_pEditBox->removeUserIds({id});
}

void PostParticipants::on_tp_makesure_pushButton_clicked() {
    // A name typed and not picked is checked as a pick would be, or stops the OK with a word.
    if (!m_pEditBox->settleTypedNames(tr("提示")))
        return;
    m_pStaffSelect->getCheckedIds(m_checkedIds);
    emit sig_tpDeleteSelf(m_checkedIds);
    close();
}

void PostParticipants::closeEvent(QCloseEvent* event) {
    ComDialog::closeEvent(event);
    emit sigCloseWin();
}
