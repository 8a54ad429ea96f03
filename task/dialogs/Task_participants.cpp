#include "task/dialogs/Task_participants.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_UserListManager.h"
#include "im/groupacts/ActGroupDetailMem.h"
#include "im/groupacts/ActGroupGetAll.h"
#include "org/SelfGroupFile.h"
#include "storage/UserStoreSource.h"
#include "task/dialogs/Gbs_Label.h"
// Its header returns the chooser through an inline conversion that needs the whole class.
#include "task/selectors/Dia_SelectStaff.h"
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_Task_participants.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>

// One group request of the dialog. Its callback reaches the dialog only while the dialog lives;
// the request and its action go together once the dialog has let it go.
class Task_participants::Request : public QObject {
public:
    QPointer<Task_participants> dialog;
    QPointer<Gbs_Label> label;

    static void listArrived(const ActGroupGetAllRsp* rsp, void* self) {
        auto* r = static_cast<Request*>(self);
        if (!r || !rsp || !r->dialog)
            return;
        QList<QPair<QString, QString>> groups;
        for (const GroupListItem& g : rsp->groups)
            groups.append(qMakePair(g.id, g.name));
        r->dialog->groupListArrived(rsp->isSucceed, groups);
    }
    static void labelArrived(const ActGroupDetailMemRsp* rsp, void* self) {
        auto* r = static_cast<Request*>(self);
        if (r && rsp && r->dialog && r->label)
            r->dialog->labelMembersArrived(r->label, *rsp);
    }
    static void clickArrived(const ActGroupDetailMemRsp* rsp, void* self) {
        auto* r = static_cast<Request*>(self);
        if (r && rsp && r->dialog)
            r->dialog->clickedMembersArrived(*rsp);
    }
};

namespace {
QList<QString> memberIdsOf(const ActGroupDetailMemRsp& rsp) {
    QList<QString> ids;
    for (const GroupMemberInfo& m : rsp.members)
        ids << m.userId;
    return ids;
}

WSSGroupData groupData(const QString& name, const QString& id, const QList<QString>& ids) {
    return {name, id, ids};
}
} // namespace

Task_participants::Task_participants(UserStoreSource& stores, QWidget* parent)
    : ComWinDialog(parent), m_stores(stores), m_ui(new Ui::Task_participants) {
    m_ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setFixedSize(horizontalFrameExtent() + 301, verticalFrameExtent() + 461);

    m_search = new UserListEditBox(m_ui->tp_addredit_widget);
    m_search->setObjectName(QStringLiteral("selectpersoneditbox"));
    m_ui->searchLayout->addWidget(m_search);
    m_search->setFixedHeight(26);
    m_search->setItemHeight(26);
    m_search->setSingleUser(true);
    m_search->setFrameShape(QFrame::NoFrame);
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        m_search->setUserMap(hub->allUserItems());
    connect(m_search, &UserListEditBox::availableMailAdd, this, &Task_participants::slotSelectAttn);
    connect(m_search, &UserListEditBox::sigAcceptEscKeyPress, this,
            &Task_participants::slotAcceptEscKeyPress);
    m_ui->tp_addredit_widget->setFocus();
    m_search->focusLastEdit();

    m_officerTree = new Wid_StaffSelect(m_stores, this);
    m_ui->officerstaff_Layout->addWidget(m_officerTree);
    m_focusTree = new Wid_StaffSelect(m_stores, this);
    m_ui->focusmanstaff_Layout->addWidget(m_focusTree);
    QTimer::singleShot(0, this, &Task_participants::initialGbs);
    m_buttonStyle = new ResultPbStyle(m_ui->tp_makesure_pushButton, nullptr);
    // The groups tab is kept only as the record of the groups: the trees show them.
    m_ui->tp_tabWidget->removeTab(2);
}

Task_participants::~Task_participants() {
    for (const QPointer<Request>& r : qAsConst(m_requests))
        if (r)
            r->deleteLater();
    if (m_clickedRequest)
        m_clickedRequest->deleteLater();
    if (m_groupManager)
        m_groupManager->deleteLater();
    delete m_buttonStyle;
    delete m_ui;
}

Widget_GroupBuildSelf_Manager* Task_participants::openGroupEditor() const { return m_oldEditor; }
GroupManager* Task_participants::openGroupManager() const { return m_groupManager; }

int Task_participants::tabCount() const { return m_ui->tp_tabWidget->count(); }

void Task_participants::selectTab(int index) {
    if (index >= 3)
        return;
    m_ui->tp_tabWidget->setTabEnabled(index, true);
    m_ui->tp_tabWidget->setCurrentIndex(index);
}

void Task_participants::setTabBarHidden(bool hidden) { m_ui->tp_tabWidget->tabBar()->setHidden(hidden); }

void Task_participants::checkUser(const QString& userId, int tab) {
    if (Wid_StaffSelect* t = tree(tab))
        t->expandToUser(userId);
}

void Task_participants::checkUsers(const QStringList& userIds, int tab) {
    for (const QString& id : userIds)
        checkUser(id, tab);
}

void Task_participants::setTabEnabled(int index, bool enabled) {
    if (index < 3)
        m_ui->tp_tabWidget->setTabEnabled(index, enabled);
}

Gbs_Label* Task_participants::makeLabel(const QString& id, const QString& name,
                                        const QList<QString>& memberIds, StaffGroupType type) {
    auto* label = new Gbs_Label;
    label->setStyleSheet(QStringLiteral("font: 16px Microsoft YaHei;"));
    connect(label, &Gbs_Label::sig_gbsClicked, this, &Task_participants::slotGroupLabelClicked);
    label->groupId = id;
    label->groupName = name;
    label->setText(name);
    label->memberIds = memberIds;
    label->setEditable(true);
    label->setGroupType(type);
    label->setStyleSheet(
        QStringLiteral("QLabel{font: 13px Microsoft YaHei;}QLabel:hover{text-decoration: underline;}"));
    m_ui->gbs_verticalLayout->addWidget(label);
    m_labels.append(label);
    return label;
}

Gbs_Label* Task_participants::findLabel(const QString& groupId) const {
    for (Gbs_Label* l : m_labels)
        if (l->groupId == groupId)
            return l;
    return nullptr;
}

void Task_participants::initialGbs() {
    SelfGroupFile* file = m_stores.groupsFile();
    QList<QPair<QString, QString>> groups;
    if (file)
        file->listGroups(groups);
    for (const auto& g : qAsConst(groups)) {
        QList<PersonInfo> persons;
        file->groupMembers(g.first, persons);
        QList<QString> ids;
        for (const PersonInfo& p : qAsConst(persons))
            if (!p.id.isEmpty())
                ids << p.id;
        makeLabel(g.first, g.second, ids, BuildSelfGroup);
    }
    auto* request = new Request;
    request->dialog = this;
    auto* list = new ActGroupGetAll;
    list->setParent(request);
    m_requests << request;
    list->startAsync(&Request::listArrived, request);
}

void Task_participants::groupListArrived(bool ok, const QList<QPair<QString, QString>>& groups) {
    if (ok)
        for (const auto& g : groups) {
            makeLabel(g.first, g.second, {}, ImGroup);
            m_officerTree->addGroup(groupData(g.second, g.first, {}));
            m_focusTree->addGroup(groupData(g.second, g.first, {}));
        }
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sig_getPushGroupChange, this, &Task_participants::slotPushGroupChange,
                Qt::UniqueConnection);
    const QList<Gbs_Label*> labels = m_labels;
    for (Gbs_Label* label : labels) {
        if (label->groupType() != ImGroup)
            continue;
        auto* request = new Request;
        request->dialog = this;
        request->label = label;
        auto* members = new ActGroupDetailMem;
        members->setParent(request);
        m_requests << request;
        members->startAsync(label->groupId, 2, &Request::labelArrived, request);
    }
    emit sig_inited();
}

void Task_participants::labelMembersArrived(Gbs_Label* label, const ActGroupDetailMemRsp& rsp) {
    if (!rsp.isSucceed || !m_labels.contains(label))
        return;
    label->memberIds = memberIdsOf(rsp);
    m_officerTree->updateGroup(groupData(label->groupName, label->groupId, label->memberIds));
    m_focusTree->updateGroup(groupData(label->groupName, label->groupId, label->memberIds));
}

void Task_participants::slotSelectAttn(QString, QString, QString id) {
    checkUser(id, m_ui->tp_tabWidget->currentIndex());
    m_search->removeUserIds({id});
}

void Task_participants::on_tp_makesure_pushButton_clicked() {
    if (!m_search->settleTypedNames(QStringLiteral("提示")))
        return;
    CheckedUserID ids;
    QStringList officers, focusmen;
    m_officerTree->getCheckedIds(officers);
    m_focusTree->getCheckedIds(focusmen);
    ids.officerIds = officers;
    ids.focusmanIds = focusmen;
    emit sig_tpDeleteSelf(ids);
    close();
}

void Task_participants::storeFailed() {
    execOneButtonBox(this, QStringLiteral("提示"), QStringLiteral("自建组保存失败，请稍后重试。"),
                     QStringLiteral("确定"), 0);
}

void Task_participants::on_tp_addbgs_pushButton_clicked() {
    const QString provisional = QDateTime::currentDateTime().toString(QStringLiteral("MMddhhmmss"));
    if (m_newEditor)
        return;
    m_newEditor = new Widget_GroupBuildSelf_Manager(1, provisional, nullptr);
    connect(m_newEditor, &Widget_GroupBuildSelf_Manager::sig_release, this,
            &Task_participants::slotNewGroupReleased);
    connect(m_newEditor, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
            &Task_participants::slotNewGroupFinished);
    m_newEditor->exec();
}

void Task_participants::slotNewGroupFinished(QString&, QString& groupname, QList<QString>& ids) {
    // One write: a group and its members land together or not at all.
    QString id;
    SelfGroupFile* file = m_stores.groupsFile();
    if (!file || !file->addGroupWithMembers(groupname, ids, id)) {
        storeFailed();
        return;
    }
    makeLabel(id, groupname, ids, BuildSelfGroup);
    m_officerTree->addGroup(groupData(groupname, id, ids));
    m_focusTree->addGroup(groupData(groupname, id, ids));
}

void Task_participants::slotNewGroupReleased() {
    if (m_newEditor)
        m_newEditor->deleteLater();
    m_newEditor = nullptr;
}

void Task_participants::slotGroupLabelClicked(QString& groupid, QString& groupname, QList<QString>& ids,
                                              StaffGroupType type, bool) {
    if (m_oldEditor)
        return;
    if (type == BuildSelfGroup) {
        m_oldEditor = new Widget_GroupBuildSelf_Manager(0, groupid, nullptr);
        m_oldEditor->setGroupName(groupname);
        m_oldEditor->setMemberIds(ids);
        connect(m_oldEditor, &Widget_GroupBuildSelf_Manager::sig_release, this,
                &Task_participants::slotOldGroupReleased);
        connect(m_oldEditor, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
                &Task_participants::slotOldGroupFinished);
        connect(m_oldEditor, &Widget_GroupBuildSelf_Manager::sig_delGroup, this,
                &Task_participants::slotOldGroupDelete);
        m_oldEditor->open();
        return;
    }
    if (m_clickedRequest)
        return;
    m_clickedRequest = new Request;
    m_clickedRequest->dialog = this;
    auto* members = new ActGroupDetailMem;
    members->setParent(m_clickedRequest);
    members->startAsync(groupid, 2, &Request::clickArrived, m_clickedRequest.data());
}

void Task_participants::clickedMembersArrived(const ActGroupDetailMemRsp& rsp) {
    if (m_clickedRequest)
        m_clickedRequest->deleteLater();
    m_clickedRequest = nullptr;
    if (!rsp.isSucceed) {
        execOneButtonBox(this, QStringLiteral("提示"), QStringLiteral("获取群成员失败！"),
                         QStringLiteral("确定"), 0);
        return;
    }
    if (m_groupManager)
        return;
    for (Gbs_Label* l : qAsConst(m_labels))
        if (l->groupId == rsp.groupId)
            l->memberIds = memberIdsOf(rsp);
    m_groupManager = new GroupManager(rsp.detail, rsp.members, GroupManager::ModeManage, true, nullptr);
    connect(m_groupManager, &GroupManager::sig_groupOperateFinished, this,
            &Task_participants::slotGroupOperateFinished);
    m_groupManager->start();
}

void Task_participants::slotGroupOperateFinished(bool, QString) {
    if (m_groupManager)
        m_groupManager->deleteLater();
    m_groupManager = nullptr;
}

void Task_participants::slotOldGroupReleased() {
    if (m_oldEditor)
        m_oldEditor->deleteLater();
    m_oldEditor = nullptr;
}

void Task_participants::slotOldGroupFinished(QString& groupid, QString& groupname, QList<QString>& ids) {
    Gbs_Label* label = findLabel(groupid);
    if (!label)
        return;
    SelfGroupFile* file = m_stores.groupsFile();
    if (label->groupType() == BuildSelfGroup && (!file || !file->updateGroup(groupid, groupname, ids))) {
        storeFailed();
        return;
    }
    label->groupName = groupname;
    label->setText(groupname);
    label->memberIds = ids;
    m_officerTree->updateGroup(groupData(groupname, groupid, ids));
    m_focusTree->updateGroup(groupData(groupname, groupid, ids));
}

void Task_participants::slotOldGroupDelete(QString& groupid) {
    Gbs_Label* label = findLabel(groupid);
    if (!label)
        return;
    SelfGroupFile* file = m_stores.groupsFile();
    if (label->groupType() == BuildSelfGroup && (!file || !file->deleteGroup(groupid))) {
        storeFailed();
        return;
    }
    label->hide();
    m_labels.removeOne(label);
    label->deleteLater();
    m_officerTree->removeGroup(groupid);
    m_focusTree->removeGroup(groupid);
}

void Task_participants::slotPushGroupChange(const ActGroupDetailMemRsp& rsp) {
    if (!rsp.isSucceed)
        return;
    QString id = rsp.groupId.isEmpty() ? rsp.detail.id : rsp.groupId;
    QString name = rsp.detail.name;
    QList<QString> ids = memberIdsOf(rsp);
    if (!findLabel(id)) {
        if (rsp.detail.isDelete)
            return;
        makeLabel(id, name, ids, ImGroup);
        m_officerTree->addGroup(groupData(name, id, ids));
        m_focusTree->addGroup(groupData(name, id, ids));
        return;
    }
    if (rsp.detail.isDelete) {
        int labels = 0;
        for (Gbs_Label* l : qAsConst(m_labels))
            labels += l->groupId == id;
        for (int i = 0; i < labels; ++i)
            slotOldGroupDelete(id);
        return;
    }
    slotOldGroupFinished(id, name, ids);
}

void Task_participants::slotAcceptEscKeyPress() { close(); }

void Task_participants::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    ComWinDialog::keyPressEvent(event);
}

void Task_participants::closeEvent(QCloseEvent* event) {
    ComWinDialog::closeEvent(event);
    emit sigCloseWin();
}
