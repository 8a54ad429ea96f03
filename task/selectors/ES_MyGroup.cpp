#include "task/selectors/ES_MyGroup.h"

#include "app/CommonUtils.h"
#include "contacts/Im_Item.h"
#include "task/selectors/OrgTreeRows.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui_ES_MyGroup.h"

#include <QStandardItemModel>

namespace {

QStandardItem* myGroupRow(const Im_Item* item, bool folder) {
    auto* row = new QStandardItem(item->name());
    row->setData(item->id(), ES_MyGroup::IdRole);
    row->setData(Qt::Unchecked, Qt::CheckStateRole);
    row->setEditable(false);
    if (folder)
        row->setData(QFont(QStringLiteral("Microsoft YaHei"), 10), Qt::FontRole);
    return row;
}

void checkedLeaves(const QStandardItem* item, QStringList& ids) {
    for (int i = 0; i < item->rowCount(); ++i) {
        const QStandardItem* child = item->child(i);
        if (!child)
            continue;
        if (child->hasChildren())
            checkedLeaves(child, ids);
        else if (child->checkState() == Qt::Checked)
            ids << child->data(ES_MyGroup::IdRole).toString();
    }
}

} // namespace

ES_MyGroup::ES_MyGroup(const QString& name, const QString& id, int mode, QWidget* parent)
    : ComWidget(parent), ui(new Ui::ES_MyGroup), m_mode(mode), m_groupId(id) {
    ui->setupUi(centralWidget());
    setMinimumSize(clampToScreen(300, 400));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    ui->esmg_treeView->setSelectionMode(QAbstractItemView::NoSelection);
    ui->esmg_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->esmg_treeView->setHeaderHidden(true);
    ui->esmg_treeView->setFocusPolicy(Qt::NoFocus);
    m_model = new QStandardItemModel(this);
    ui->esmg_treeView->setModel(m_model);
    connect(ui->esmg_makeSurePb, &QPushButton::clicked, this, &ES_MyGroup::sigMyGroupOperFinished);
    connect(ui->esmg_treeView, &QTreeView::clicked, this, &ES_MyGroup::slotTreeclicked);
    buildTree();
    for (int r = 0; r < m_model->rowCount(); ++r)
        ui->esmg_treeView->setExpanded(m_model->index(r, 0), r != 1);
    ui->esmg_nameLd->setText(name);
    m_pbStyle = new ResultPbStyle(ui->esmg_makeSurePb, nullptr);
}

ES_MyGroup::~ES_MyGroup() {
    m_pbStyle->deleteLater();
    delete ui;
}

QTreeView* ES_MyGroup::treeView() const { return ui->esmg_treeView; }
QLineEdit* ES_MyGroup::nameEdit() const { return ui->esmg_nameLd; }
QPushButton* ES_MyGroup::okButton() const { return ui->esmg_makeSurePb; }

QString ES_MyGroup::groupName() const {
    const QString typed = ui->esmg_nameLd->text();
    return typed.isEmpty() ? tr("自定义名单") : typed;
}

void ES_MyGroup::buildTree() {
    if (QStandardItem* company = OrgTreeRows::companyRow(&myGroupRow))
        m_model->setItem(0, 0, company);
}

void ES_MyGroup::slotTreeclicked(QModelIndex index) {
    if (QStandardItem* item = m_model->itemFromIndex(index))
        OrgTreeRows::toggleBranch(ui->esmg_treeView, item);
}

void ES_MyGroup::checkMember(const QString& userId) {
    const auto byId = [&userId](const QStandardItem* row) { return row->data(IdRole).toString() == userId; };
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStandardItem* top = m_model->item(r, 0);
        if (QStandardItem* hit = top ? OrgTreeRows::findLeaf(top, byId) : nullptr) {
            OrgTreeRows::revealChecked(ui->esmg_treeView, hit);
            return;
        }
    }
}

QStringList ES_MyGroup::checkedMemberIds() const {
    QStringList ids;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (const QStandardItem* top = m_model->item(r, 0))
            checkedLeaves(top, ids);
    return ids;
}
