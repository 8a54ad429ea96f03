/*
 * Lists the company first, then the signed-in user's departments, then the chat groups, all taken
 * from the contacts hub at construction. Rows and clicks are handled by ES_HeadNamePage, which
 * calls newRow for each row. Without a hub the page stays empty.
 */
#include "task/selectors/ES_Group.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserListManager.h"
#include "task/selectors/ES_GroupItem.h"
#include "ui_ES_Group.h"

ES_Group::ES_Group(QWidget* parent) : ES_HeadNamePage(parent), ui(new Ui::ES_Group) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    // setList must come before fill, because addRow uses the list. fill is called here and not in
    // the base constructor, where the pure virtual newRow could not yet reach this class.
    setList(ui->esg_listWidget);
    fill();
}

ES_Group::~ES_Group() { delete ui; }

ES_HeadNameItem* ES_Group::newRow() { return new ES_GroupItem(this); }

void ES_Group::fill() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return;
    if (const Im_DirItem* company = hub->companyRootItem())
        addRow(getCompanyLogo(), company->name(), company->id(), ES_TypeCompany);
    const QString me = getUserId();
    const QMap<QString, Im_DirItem*>& depts = hub->allDeptItems();
    // QMap runs in key order, so departments and groups appear by id, not by name.
    for (auto it = depts.cbegin(); it != depts.cend(); ++it)
        if (it.value() && hub->isUserInDept(it.key(), me))
            addRow(QStringLiteral(":/defaultHeadImg/DeptGroup.png"), it.value()->name(), it.key(),
                   ES_TypeDepartment);
    const QMap<QString, Im_GroupItem*>& retired = hub->retiredGroupItems();
    const QMap<QString, Im_GroupItem*>& groups = hub->allGroupItems();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const Im_GroupItem* g = it.value();
        // Groups also held in the retired map are left out, as are those whose type is not 1.
        if (g && g->groupType() == 1 && !retired.contains(it.key()))
            addRow(g->headImage(), g->name(), g->id(), ES_TypeGroup);
    }
}
