/*
 * Edits the name and members of one self-built group and reports the outcome by signal. Saving
 * checks the name, settles typed names and then the member list before it emits; deleting asks
 * first. Both finish with close(), so the result signal goes out ahead of the sig_release that
 * closeEvent emits. The staff chooser is a separate window, one at a time, whose selection is
 * handed to the member box.
 */
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserListManager.h"
#include "task/selectors/Dia_SelectStaff.h"
#include "task/selectors/UserListEditBox.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_Widget_GroupBuildSelf_Manager.h"

#include <QCloseEvent>

Widget_GroupBuildSelf_Manager::Widget_GroupBuildSelf_Manager(int mode, const QString& groupId,
                                                             QWidget* parent)
    : ComWinDialog(parent), ui(new Ui::Widget_GroupBuildSelf_Manager), m_groupId(groupId) {
    ui->setupUi(centralWidget());
    // setupUi is given the central widget, so its connection by name looks for slots there and not
    // on this dialog; the buttons have to be connected by hand.
    connect(ui->wgbsm_save_pushButton, &QPushButton::clicked, this,
            &Widget_GroupBuildSelf_Manager::on_wgbsm_save_pushButton_clicked);
    connect(ui->wgbsm_delete_pushButton, &QPushButton::clicked, this,
            &Widget_GroupBuildSelf_Manager::on_wgbsm_delete_pushButton_clicked);
    connect(ui->wgbsm_getstaff_pushButton, &QPushButton::clicked, this,
            &Widget_GroupBuildSelf_Manager::on_wgbsm_getstaff_pushButton_clicked);
    setFixedSize(horizontalFrameExtent() + 469, verticalFrameExtent() + 253);
    setWinTitle(tr("管理自建组"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    m_members = new UserListEditBox(this);
    m_members->setSingleUser(false);
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        m_members->setUserMap(hub->allUserItems());
    ui->mgrs_scroll->addWidget(m_members);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    ui->wgbsm_delete_pushButton->setVisible(mode == 0);
    ui->groupname_lineEdit->setFocus(Qt::OtherFocusReason);
}

Widget_GroupBuildSelf_Manager::~Widget_GroupBuildSelf_Manager() {
    // The chooser has no parent that would delete it along with the editor.
    if (m_chooser)
        m_chooser->deleteLater();
    delete ui;
}

void Widget_GroupBuildSelf_Manager::setGroupName(const QString& name) {
    ui->groupname_lineEdit->setText(name);
}

void Widget_GroupBuildSelf_Manager::setMemberIds(const QStringList& ids) { m_members->setUserIds(ids); }

QString Widget_GroupBuildSelf_Manager::groupName() const { return ui->groupname_lineEdit->text(); }

void Widget_GroupBuildSelf_Manager::on_wgbsm_save_pushButton_clicked() {
    QString name = ui->groupname_lineEdit->text();
    if (name.isEmpty()) {
        execOneButtonBox(this, tr("错误"), tr("自建组名不能为空"), tr("确定"), 1);
        return;
    }
    // Typed text has to be settled before the ids are read below; on false the editor stays open
    // with nothing emitted.
    if (!m_members->settleTypedNames(tr("提示")))
        return;
    QStringList ids;
    m_members->getUserIds(ids);
    if (ids.isEmpty()) {
        execOneButtonBox(this, tr("错误"), tr("自建组人员不能为空"), tr("确定"), 1);
        return;
    }
    // The signal takes non-const references and so needs named variables. Name and members are
    // local copies, while m_groupId is passed itself.
    QList<QString> members = ids;
    emit sig_bgsFinished(m_groupId, name, members);
    close();
}

void Widget_GroupBuildSelf_Manager::on_wgbsm_delete_pushButton_clicked() {
    const QString name = ui->groupname_lineEdit->text();
    if (name.isEmpty()) {
        execOneButtonBox(this, tr("错误"), tr("自建组名不能为空！"), tr("确定"), 1);
        return;
    }
    // A true answer means cancel here; only a zero result goes on to the deletion.
    if (askYesNoBox(this, tr("提示"), tr("即将删除自建组") + name, tr("确定"), tr("取消"), 3))
        return;
    emit sig_delGroup(m_groupId);
    close();
}

void Widget_GroupBuildSelf_Manager::on_wgbsm_getstaff_pushButton_clicked() {
    if (m_chooser)
        return;
    m_chooser = new Dia_SelectStaff(nullptr);
    m_chooser->fillStaff(0);
    connect(m_chooser, &Dia_SelectStaff::sig_releaseSelf, this,
            &Widget_GroupBuildSelf_Manager::on_releaseStaffSelectSig);
    connect(m_chooser, &Dia_SelectStaff::sig_getStaffSelected, this,
            &Widget_GroupBuildSelf_Manager::on_getStaffSelectedSig);
    // Modal without a nested loop, so that the editor's own callers are not re-entered.
    m_chooser->setWindowModality(Qt::ApplicationModal);
    m_chooser->show();
}

void Widget_GroupBuildSelf_Manager::on_releaseStaffSelectSig() {
    // This runs inside a signal of the chooser, so the deletion has to wait for the event loop.
    if (m_chooser)
        m_chooser->deleteLater();
    // The QPointer would stay set until that deletion, and the button would open no new chooser in
    // the meantime.
    m_chooser = nullptr;
}

void Widget_GroupBuildSelf_Manager::on_getStaffSelectedSig(QList<QString>& ids) {
    m_members->setUserIds(ids);
}

void Widget_GroupBuildSelf_Manager::closeEvent(QCloseEvent* e) {
    // The base class still works on this object after the signal, so a receiver has to defer the
    // deletion, for example with deleteLater.
    emit sig_release();
    ComWinDialog::closeEvent(e);
}
