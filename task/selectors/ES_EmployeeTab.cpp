/*
 * Keeps one source button checked and reports clicks as tab numbers. A tab's number is its
 * position in buttons(), which button(), setCurrentTab, currentTab and slotTabClicked all rely on.
 * The mode only hides buttons and never shifts the numbers.
 */
#include "task/selectors/ES_EmployeeTab.h"

#include "app/CommonUtils.h"
#include "ui_ES_EmployeeTab.h"

ES_EmployeeTab::ES_EmployeeTab(int mode, QWidget* parent) : QWidget(parent), ui(new Ui::ES_EmployeeTab) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    for (QPushButton* b : buttons()) {
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, &ES_EmployeeTab::slotTabClicked);
    }
    // A button goes together with the separator label beside it, or a stray line would stay in the
    // bar.
    const auto hide = [](QWidget* button, QWidget* separator) {
        button->hide();
        separator->hide();
    };
    switch (mode) {
    case ES_ModeTransferObject:
        hide(ui->est_emailPb, ui->est_emailRightLabel);
        hide(ui->est_userdefinedPb, ui->est_userdefinedRightLabel);
        break;
    case ES_ModeRelevantStaff:
        hide(ui->est_emailPb, ui->est_emailRightLabel);
        hide(ui->est_groupPb, ui->est_groupRightLabel);
        break;
    case ES_ModeECT:
        hide(ui->est_groupPb, ui->est_groupRightLabel);
        break;
    default:
        break;
    }
}

ES_EmployeeTab::~ES_EmployeeTab() { delete ui; }

// The order must match ES_TabType, as positions are cast to it: the organisation button is at 1,
// the default tab.
QList<QPushButton*> ES_EmployeeTab::buttons() const {
    return {ui->est_emailPb, ui->est_orgPb, ui->est_groupPb, ui->est_userdefinedPb, ui->est_latestContactsPb};
}

// QList::value gives a null pointer for a number outside the list.
QPushButton* ES_EmployeeTab::button(int tab) const { return buttons().value(tab); }

void ES_EmployeeTab::setCurrentTab(ES_TabType tab) {
    if (tab < ES_TabExternalContact || tab > ES_TabLatestContacts)
        return;
    const QList<QPushButton*> all = buttons();
    for (int i = 0; i < all.size(); ++i)
        all.at(i)->setChecked(i == tab);
}

ES_TabType ES_EmployeeTab::currentTab() const {
    const QList<QPushButton*> all = buttons();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i)->isChecked())
            return ES_TabType(i);
    return ES_TabOrganization;
}

// Clicking the checked button can toggle it off before this slot runs; setCurrentTab checks it
// again, so a tab stays selected. The signal is sent even when the tab has not changed.
void ES_EmployeeTab::slotTabClicked() {
    auto* sender = qobject_cast<QPushButton*>(this->sender());
    if (!sender)
        return;
    const int tab = buttons().indexOf(sender);
    if (tab < 0)
        return;
    setCurrentTab(ES_TabType(tab));
    emit sigEmployeeTabSwitch(ES_TabType(tab));
}
