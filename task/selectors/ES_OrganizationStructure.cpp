#include "task/selectors/ES_OrganizationStructure.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_UserListManager.h"
#include "task/selectors/OrgTreeRows.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui_ES_OrganizationStructure.h"

#include <QStandardItemModel>

namespace {

constexpr int kOrgDataRole = Qt::UserRole + 1;

QFont folderFont() { return QFont(QStringLiteral("Microsoft YaHei"), 10); }

} // namespace

ES_OrganizationStructure::ES_OrganizationStructure(int mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), ui(new Ui::ES_OrganizationStructure) {
    qRegisterMetaType<ESOSItemData>("ESOSItemData");
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    m_model = new QStandardItemModel(this);
    ui->esos_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->esos_treeView->setHeaderHidden(true);
    ui->esos_treeView->setFocusPolicy(Qt::NoFocus);
    ui->esos_treeView->setModel(m_model);
    m_clicks = new DistinguishClickForTreeView;
    connect(ui->esos_treeView, &QTreeView::clicked, m_clicks, &DistinguishClickForTreeView::slotClicked);
    connect(ui->esos_treeView, &QTreeView::doubleClicked, m_clicks,
            &DistinguishClickForTreeView::slotDoubleClicked);
    connect(m_clicks, &DistinguishClickForTreeView::sigClicked, this, &ES_OrganizationStructure::slotClicked);
    connect(m_clicks, &DistinguishClickForTreeView::sigDoubleClicked, this,
            &ES_OrganizationStructure::slotDoubleClicked);
    buildTree();
    if (QStandardItem* company = m_model->item(0, 0))
        ui->esos_treeView->expand(company->index());
}

ES_OrganizationStructure::~ES_OrganizationStructure() {
    m_clicks->deleteLater();
    delete ui;
}

QTreeView* ES_OrganizationStructure::treeView() const { return ui->esos_treeView; }

QVariant ES_OrganizationStructure::makeItemData(int kind, const QString& id) {
    return QVariant::fromValue(ESOSItemData{kind, id});
}

void ES_OrganizationStructure::buildTree() {
    const auto make = [](const Im_Item* item, bool folder) {
        auto* row = new QStandardItem(item->name());
        const bool company = item == OrgTreeRows::hubCompany();
        row->setData(makeItemData(company  ? ES_TypeCompany
                                  : folder ? ES_TypeDepartment
                                           : ES_TypePerson,
                                  item->id()),
                     kOrgDataRole);
        if (folder)
            row->setData(folderFont(), Qt::FontRole);
        return row;
    };
    if (QStandardItem* company = OrgTreeRows::companyRow(make))
        m_model->setItem(0, 0, company);
}

ESOSItemData ES_OrganizationStructure::itemDataAt(const QModelIndex& index) const {
    const QVariant v = index.data(kOrgDataRole);
    return v.canConvert<ESOSItemData>() ? v.value<ESOSItemData>() : ESOSItemData();
}

void ES_OrganizationStructure::slotClicked(QModelIndex index) {
    if (!m_model->itemFromIndex(index))
        return;
    const ESOSItemData d = itemDataAt(index);
    if (d.kind == ES_TypeDepartment && m_mode == ES_ModeTransferObject) {
        if (const Im_UserListManager* hub = Im_UserListManager::instance()) {
            QStringList ids;
            hub->collectDeptUserIds(d.id, ids);
            if (!ids.contains(getUserId()))
                return;
        }
    }
    emit sigEmployeeChoose(ES_EmployeeType(d.kind), d.id);
}

void ES_OrganizationStructure::slotDoubleClicked(QModelIndex index) {
    if (!m_model->itemFromIndex(index))
        return;
    const ESOSItemData d = itemDataAt(index);
    if (d.kind == ES_TypePerson)
        emit sigEmployeeChoose(ES_TypePerson, d.id);
}
