/*
 * Builds a check list of staff with a search box and reports the ids of the ticked rows. The rows
 * come from fillStaff, which has to run before a search pick or the select-all box has anything to
 * tick. A search pick only ticks the matching row, so the row check boxes alone decide the result.
 * Confirming emits the ids first and closes afterwards, and closeEvent then emits sig_releaseSelf.
 */
#include "task/selectors/Dia_SelectStaff.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "task/selectors/SelectStaff_checkbox.h"
#include "task/selectors/UserListEditBox.h"
#include "ui_Dia_SelectStaff.h"

#include <QCloseEvent>

Dia_SelectStaff::Dia_SelectStaff(QWidget* parent) : ComWinDialog(parent), ui(new Ui::Dia_SelectStaff) {
    ui->setupUi(centralWidget());
    // setupUi is given the central widget, so Qt's connecting by slot name looks for slots there
    // and not on this dialog; the explicit connects are what make these slots run.
    connect(ui->dss_makesure_pushButton, &QPushButton::clicked, this,
            &Dia_SelectStaff::on_dss_makesure_pushButton_clicked);
    connect(ui->alltrue_checkBox, &QCheckBox::clicked, this, &Dia_SelectStaff::on_alltrue_checkBox_clicked);
    setFixedSize(horizontalFrameExtent() + 301, verticalFrameExtent() + 451);
    setWinTitle(tr("人员选择"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    m_search = new UserListEditBox(ui->dss_addredit_widget);
    m_search->setFixedHeight(26);
    m_search->setItemHeight(26);
    m_search->setSingleUser(true);
    m_search->setFrameShape(QFrame::NoFrame);
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        m_search->setUserMap(hub->allUserItems());
    connect(m_search, &UserListEditBox::availableMailAdd, this, &Dia_SelectStaff::setSelectAttn);
    ui->dss_addredit_widget->setFocus(Qt::OtherFocusReason);
    ui->searchLayout->insertWidget(0, m_search);
    m_search->focusLastEdit();
}

Dia_SelectStaff::~Dia_SelectStaff() { delete ui; }

// Any mode but 0 leaves the list as it is. Rows are appended without clearing, so call this once
// per dialog.
void Dia_SelectStaff::fillStaff(int mode) {
    if (mode != 0)
        return;
    QList<Im_UserItemData*> users;
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        hub->collectUsersByMode(users, 0);
    for (const Im_UserItemData* u : qAsConst(users)) {
        if (!u)
            continue;
        auto* row = new SelectStaff_checkbox(u->id(), ui->dss_scrollAreaWidgetContents);
        row->setText(u->name());
        row->setStyleSheet(SelectStaff_checkbox::rowStyle());
        row->setMinimumHeight(20);
        ui->staff_verticalLayout->addWidget(row);
        m_rows << row;
    }
}

void Dia_SelectStaff::setSelectAttn(QString name, QString mail, QString user_id) {
    Q_UNUSED(name)
    Q_UNUSED(mail)
    for (SelectStaff_checkbox* row : qAsConst(m_rows))
        if (row->userId() == user_id)
            row->setChecked(true);
    // The pick now shows as a tick, so its entry leaves the search box; this happens even when no
    // row has that id.
    m_search->removeUserIds({user_id});
}

void Dia_SelectStaff::on_alltrue_checkBox_clicked(bool checked) {
    for (SelectStaff_checkbox* row : qAsConst(m_rows))
        row->setChecked(checked);
}

void Dia_SelectStaff::on_dss_makesure_pushButton_clicked() {
    // A false return keeps the dialog open, with nothing collected or emitted.
    if (!m_search->settleTypedNames(QStringLiteral("提示")))
        return;
    for (const SelectStaff_checkbox* row : qAsConst(m_rows))
        if (row->isChecked())
            m_chosen << row->userId();
    emit sig_getStaffSelected(m_chosen);
    close();
}

void Dia_SelectStaff::closeEvent(QCloseEvent* e) {
    emit sig_releaseSelf();
    ComWinDialog::closeEvent(e);
}
