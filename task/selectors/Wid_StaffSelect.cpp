/*
 * Builds a check tree with two top branches and turns its ticks into a flat list of user ids. Rows
 * made here carry a kind and an id under DataRole, and both reading the ticks and finding a user
 * rely on that pair, not on the shown text. The constructor loads the self-built groups into
 * m_groups, fills row 0 from them and row 1 from the organisation. A group row holds only the
 * group's id, so m_groups has to stay in step with row 0 for a ticked group to yield its members.
 */
#include "task/selectors/Wid_StaffSelect.h"

#include "app/CommonUtils.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_UserListManager.h"
#include "org/SelfGroupFile.h"
#include "storage/UserStoreSource.h"
#include "task/selectors/OrgTreeRows.h"
#include "ui_Wid_StaffSelect.h"

#include <QStandardItemModel>

namespace {

// The value under CheckStateRole is what makes the view draw a check box; a row without one shows
// none.
QStandardItem* staffRow(const QString& text, int kind, const QString& id, bool folderFont) {
    auto* row = new QStandardItem(text);
    row->setData(Qt::Unchecked, Qt::CheckStateRole);
    row->setEditable(false);
    row->setData(QVariant::fromValue(WSSItemData{kind, id}), Wid_StaffSelect::DataRole);
    if (folderFont)
        row->setData(QFont(QStringLiteral("Microsoft YaHei"), 10), Qt::FontRole);
    return row;
}

// A row without stored data gives a default WSSItemData, kind 1 with an empty id, which collect
// passes over.
WSSItemData staffDataOf(const QStandardItem* row) {
    return row->data(Wid_StaffSelect::DataRole).value<WSSItemData>();
}

} // namespace

Wid_StaffSelect::Wid_StaffSelect(UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), ui(new Ui::Wid_StaffSelect) {
    qRegisterMetaType<WSSItemData>("WSSItemData");
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    ui->wss_treeView->setSelectionMode(QAbstractItemView::NoSelection);
    ui->wss_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->wss_treeView->setHeaderHidden(true);
    ui->wss_treeView->setFocusPolicy(Qt::NoFocus);
    m_model = new QStandardItemModel(this);
    ui->wss_treeView->setModel(m_model);
    // Without a hub there is no reload signal, and the company branch stays as built below unless
    // the owner calls on_orgGetFinished.
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        connect(hub, &Im_UserListManager::sigInitFinish, this, &Wid_StaffSelect::on_orgGetFinished);
    // The order matters: buildGroupRow reads m_groups, and setExpansion walks the rows that exist
    // by then.
    loadGroups(stores);
    buildGroupRow();
    buildCompanyRow();
    setExpansion();
}

Wid_StaffSelect::~Wid_StaffSelect() { delete ui; }

QTreeView* Wid_StaffSelect::treeView() const { return ui->wss_treeView; }

void Wid_StaffSelect::loadGroups(UserStoreSource& stores) {
    SelfGroupFile* file = stores.groupsFile();
    QList<QPair<QString, QString>> pairs;
    if (!file || !file->listGroups(pairs))
        return;
    for (const auto& pair : qAsConst(pairs)) {
        WSSGroupData g;
        g.id = pair.first;
        g.name = pair.second;
        QList<PersonInfo> persons;
        // A group whose members cannot be read is still listed, with no ids behind it.
        if (file->groupMembers(g.id, persons))
            for (const PersonInfo& p : qAsConst(persons))
                g.ids << p.id;
        m_groups << g;
    }
}

void Wid_StaffSelect::buildGroupRow() {
    QStandardItem* groups = staffRow(tr("我的群组"), 1, QString(), true);
    for (const WSSGroupData& g : qAsConst(m_groups))
        groups->appendRow(staffRow(g.name, 0, g.id, false));
    m_model->setItem(0, 0, groups);
}

void Wid_StaffSelect::buildCompanyRow() {
    const auto make = [](const Im_Item* item, bool folder) {
        return folder ? staffRow(item->name(), 1, QString(), true)
                      : staffRow(item->name(), 2, item->id(), false);
    };
    // On null the branch already shown stays. Otherwise setItem deletes the old row 1 with all its
    // children, so no pointer to them may be kept.
    if (QStandardItem* company = OrgTreeRows::companyRow(make))
        m_model->setItem(1, 0, company);
}

void Wid_StaffSelect::setExpansion() {
    // Row 0 is collapsed and the rows after it are opened, also after each reload.
    for (int r = 0; r < m_model->rowCount(); ++r)
        ui->wss_treeView->setExpanded(m_model->index(r, 0), r != 0);
}

void Wid_StaffSelect::on_orgGetFinished() {
    buildCompanyRow();
    setExpansion();
}

void Wid_StaffSelect::addGroup(const WSSGroupData& group) {
    QStandardItem* groups = m_model->item(0, 0);
    if (!groups)
        return;
    groups->appendRow(staffRow(group.name, 0, group.id, false));
    m_groups << group;
}

void Wid_StaffSelect::updateGroup(const WSSGroupData& group) {
    QStandardItem* groups = m_model->item(0, 0);
    if (!groups)
        return;
    for (int i = 0; i < groups->rowCount(); ++i) {
        QStandardItem* row = groups->child(i);
        if (!row || staffDataOf(row).id != group.id)
            continue;
        // Only the text changes, so a ticked group stays ticked when it is renamed.
        row->setText(group.name);
        for (WSSGroupData& g : m_groups)
            if (g.id == group.id) {
                g.ids = group.ids;
                break;
            }
    }
}

void Wid_StaffSelect::removeGroup(const QString& groupId) {
    QStandardItem* groups = m_model->item(0, 0);
    if (!groups)
        return;
    for (int i = 0; i < groups->rowCount(); ++i) {
        QStandardItem* row = groups->child(i);
        if (row && staffDataOf(row).id == groupId) {
            // This deletes the item, so `row` is dead afterwards.
            m_model->removeRows(i, 1, groups->index());
            break;
        }
    }
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups.at(i).id == groupId) {
            m_groups.removeAt(i);
            break;
        }
}

void Wid_StaffSelect::on_wss_treeView_clicked(const QModelIndex& index) {
    if (QStandardItem* item = m_model->itemFromIndex(index))
        OrgTreeRows::toggleBranch(ui->wss_treeView, item);
}

void Wid_StaffSelect::collect(QStandardItem* item, QStringList& ids) const {
    // A row with children is judged by its leaves alone and its own tick is ignored. An empty
    // folder is a leaf too, but its kind 1 adds nothing.
    if (item->hasChildren()) {
        for (int i = 0; i < item->rowCount(); ++i)
            if (QStandardItem* child = item->child(i))
                collect(child, ids);
        return;
    }
    if (item->data(Qt::CheckStateRole).toInt() != Qt::Checked)
        return;
    const WSSItemData d = staffDataOf(item);
    if (d.kind == 2) {
        ids << d.id;
    } else if (d.kind == 0) {
        for (const WSSGroupData& g : m_groups)
            if (g.id == d.id) {
                // Ids are appended as they come: a person ticked in the company branch who also
                // belongs to a ticked group appears twice.
                ids << g.ids;
                break;
            }
    }
}

void Wid_StaffSelect::getCheckedIds(QStringList& ids) const {
    ids.clear();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (QStandardItem* top = m_model->item(r, 0))
            collect(top, ids);
}

void Wid_StaffSelect::expandToUser(const QString& userId) {
    // Compares the stored id without looking at the kind; the branches are searched from row 0 on
    // and the first hit ends the search.
    const auto byId = [&userId](const QStandardItem* row) { return staffDataOf(row).id == userId; };
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStandardItem* top = m_model->item(r, 0);
        if (QStandardItem* hit = top ? OrgTreeRows::findLeaf(top, byId) : nullptr) {
            OrgTreeRows::revealChecked(ui->wss_treeView, hit);
            return;
        }
    }
}
