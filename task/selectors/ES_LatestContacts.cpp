/*
 * Turns the hub's recent conversations into rows of groups, departments, the company and persons,
 * in the order of the root's children. An entry supplies only an id and a chat type; name and
 * image are looked up in the hub, and entries it cannot resolve are skipped. Clicks are served by
 * ES_HeadNamePage.
 */
#include "task/selectors/ES_LatestContacts.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "task/selectors/ES_LatestContactsItem.h"
#include "ui_ES_LatestContacts.h"

ES_LatestContacts::ES_LatestContacts(QWidget* parent)
    : ES_HeadNamePage(parent), ui(new Ui::ES_LatestContacts) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    setList(ui->eslc_listWidget);
    // Runs last, when the list is set and newRow already resolves to this class.
    fill();
}

ES_LatestContacts::~ES_LatestContacts() { delete ui; }

ES_HeadNameItem* ES_LatestContacts::newRow() { return new ES_LatestContactsItem(this); }

void ES_LatestContacts::fill() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    // A root can only come from a hub, so the check below covers both pointers.
    const LatelyListRoot* root = hub ? hub->latelyRoot() : nullptr;
    if (!root)
        return;
    // Counts rows added, not entries read: a retired group followed by a known person leaves it at
    // 1, so skipped entries do not use up kMaxRows.
    int rows = 0;
    for (const LatelyListBase* entry : root->children) {
        if (rows >= kMaxRows)
            break;
        const auto* node = dynamic_cast<const LatelyListNode*>(entry);
        if (!node)
            continue;
        const QString id = node->chatObjectId();
        // Inside this switch, continue moves on to the next entry without counting, while break
        // leads to the ++rows below. A new case must pick the right one.
        switch (node->chatType()) {
        case 20001: {
            const Im_GroupItem* g = hub->getGroupItem(id);
            if (!g || hub->retiredGroupItems().contains(id))
                continue;
            addRow(g->headImage(), g->name(), id, ES_TypeGroup);
            break;
        }
        // Departments and the company share this chat type, so the id decides: first a department
        // lookup, then a comparison with the company root.
        case 20002: {
            if (const Im_DirItem* d = hub->findDeptItemById(id)) {
                addRow(QStringLiteral(":/defaultHeadImg/DeptGroup.png"), d->name(), id, ES_TypeDepartment);
                break;
            }
            const Im_DirItem* company = hub->companyRootItem();
            if (!company || company->id() != id)
                continue;
            addRow(getCompanyLogo(), company->name(), id, ES_TypeCompany);
            break;
        }
        case 10001: {
            const Im_UserItemData* u = hub->findUserItem(id);
            if (!u)
                continue;
            addRow(u->headImage(), u->name(), id, ES_TypePerson);
            break;
        }
        default:
            continue;
        }
        ++rows;
    }
}
