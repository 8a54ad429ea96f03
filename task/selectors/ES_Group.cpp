#include "task/selectors/ES_Group.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserListManager.h"
#include "task/selectors/ES_GroupItem.h"
#include "ui_ES_Group.h"

ES_Group::ES_Group(QWidget* parent) : QWidget(parent), ui(new Ui::ES_Group) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    connect(ui->esg_listWidget, &QListWidget::itemClicked, this, &ES_Group::slotItemClicked);
    fill();
}

ES_Group::~ES_Group() { delete ui; }

QListWidget* ES_Group::listWidget() const { return ui->esg_listWidget; }

void ES_Group::addRow(const QString& headImage, const QString& name, const QString& id,
                      ES_EmployeeType empType) {
    auto* row = new ES_GroupItem(this);
    row->setItemData(headImage, name, id, empType);
    auto* item = new QListWidgetItem;
    item->setData(Qt::SizeHintRole, QSize(104, 34));
    ui->esg_listWidget->addItem(item);
    ui->esg_listWidget->setItemWidget(item, row);
}

void ES_Group::fill() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return;
    if (const Im_DirItem* company = hub->companyRootItem())
        addRow(getCompanyLogo(), company->name(), company->id(), ES_TypeCompany);
    const QString me = getUserId();
    const QMap<QString, Im_DirItem*>& depts = hub->allDeptItems();
    for (auto it = depts.cbegin(); it != depts.cend(); ++it)
        if (it.value() && hub->isUserInDept(it.key(), me))
            addRow(QStringLiteral(":/defaultHeadImg/DeptGroup.png"), it.value()->name(), it.key(),
                   ES_TypeDepartment);
    const QMap<QString, Im_GroupItem*>& retired = hub->retiredGroupItems();
    const QMap<QString, Im_GroupItem*>& groups = hub->allGroupItems();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const Im_GroupItem* g = it.value();
        if (g && g->groupType() == 1 && !retired.contains(it.key()))
            addRow(g->headImage(), g->name(), g->id(), ES_TypeGroup);
    }
}

void ES_Group::slotItemClicked(QListWidgetItem* item) {
    if (auto* row = qobject_cast<ES_GroupItem*>(ui->esg_listWidget->itemWidget(item)))
        emit sigEmployeeChoose(row->empType(), row->id());
}
