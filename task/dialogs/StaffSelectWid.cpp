#include "task/dialogs/StaffSelectWid.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "task/dialogs/Task_participants.h"
#include "task/selectors/TaskPersonSingleSelectWin.h"
#include "task/selectors/UserListEditBox.h"
#include "ui_StaffSelectWid.h"

StaffSelectWid::StaffSelectWid(UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), m_stores(stores), m_ui(new Ui::StaffSelectWid) {
    m_ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    const Im_UserListManager* hub = Im_UserListManager::instance();

    m_managerBox = new UserListEditBox(this);
    if (hub)
        m_managerBox->setUserMap(hub->allUserItems());
    m_ui->ssw_mgrspri_scroll->addWidget(m_managerBox);
    m_managerBox->setPlaceholder(QStringLiteral("添加负责人"));
    m_managerBox->setSingleUser(true);
    m_managerBox->setItemHeight(20);
    m_managerBox->setFixedHeight(m_ui->ssw_staffpriselect_pb->height() + 2);
    m_ui->ssw_staffpriselect_pb->setIcon(QIcon(QStringLiteral(":/task/managers.png")));
    m_ui->ssw_staffpriselect_pb->setIconSize(QSize(16, 16));

    m_followerBox = new UserListEditBox(this);
    if (hub)
        m_followerBox->setUserMap(hub->allUserItems());
    m_ui->ssw_mgrspar_scroll->addWidget(m_followerBox);
    m_followerBox->setPlaceholder(QStringLiteral("添加抄送人……"));
    m_followerBox->setItemHeight(20);
    m_followerBox->setFixedHeight(m_ui->ssw_staffparselect_pb->height() + 2);
    m_ui->ssw_staffparselect_pb->setIcon(QIcon(QStringLiteral(":/task/paticipates.png")));
    m_ui->ssw_staffparselect_pb->setIconSize(QSize(20, 16));
}

StaffSelectWid::~StaffSelectWid() {
    m_managerBox->deleteLater();
    m_followerBox->deleteLater();
    delete m_ui;
}

bool StaffSelectWid::settleTypedPeople(const QString& title) {
    return m_managerBox->settleTypedNames(title) && m_followerBox->settleTypedNames(title);
}

StaffSelectStru StaffSelectWid::getStaff() const {
    StaffSelectStru s;
    QStringList managers, followers;
    m_managerBox->getUserIds(managers);
    m_followerBox->getUserIds(followers);
    s.managerId = managers.value(0);
    s.followers = followers;
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        if (const Im_UserItemData* user = s.managerId.isEmpty() ? nullptr : hub->findUserItem(s.managerId))
            s.managerName = user->name();
    return s;
}

void StaffSelectWid::setStaff(const StaffSelectStru& staff) {
    m_managerBox->setUserIds({staff.managerId});
    m_followerBox->setUserIds(staff.followers);
}

void StaffSelectWid::on_ssw_staffpriselect_pb_clicked() {
    auto* picker = new TaskPersonSingleSelectWin(nullptr);
    picker->setExcludedUsers(QStringList());
    picker->setWinTitle(QStringLiteral("负责人"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &TaskPersonSingleSelectWin::sigSelectPersonChange, this, &StaffSelectWid::slotMgrChange);
    QStringList ids;
    m_managerBox->getUserIds(ids);
    if (!ids.isEmpty())
        picker->setSelectedUserId(ids.first());
    picker->show();
}

void StaffSelectWid::slotMgrChange() {
    auto* picker = qobject_cast<TaskPersonSingleSelectWin*>(sender());
    if (!picker)
        return;
    const QString id = picker->getSelectedUserId();
    m_managerBox->setUserIds(id.isEmpty() ? QStringList() : QStringList{id});
    picker->deleteLater();
}

void StaffSelectWid::on_ssw_staffparselect_pb_clicked() {
    m_chooser = new Task_participants(m_stores, nullptr);
    m_chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_chooser, &Task_participants::sig_inited, this, &StaffSelectWid::slotTpInited);
}

void StaffSelectWid::slotTpInited() {
    auto* chooser = qobject_cast<Task_participants*>(sender());
    if (!chooser)
        return;
    chooser->setWinTitle(QStringLiteral("抄送人"));
    chooser->selectTab(1);
    chooser->setTabBarHidden(true);
    QStringList ids;
    m_followerBox->getUserIds(ids);
    chooser->checkUsers(ids, 1);
    connect(chooser, &Task_participants::sig_tpDeleteSelf, this, &StaffSelectWid::slotSelectMemsId,
            Qt::UniqueConnection);
    chooser->show();
}

void StaffSelectWid::slotSelectMemsId(CheckedUserID ids) {
    m_followerBox->setUserIds(ids.focusmanIds);
    if (QObject* chooser = sender())
        chooser->deleteLater();
}
