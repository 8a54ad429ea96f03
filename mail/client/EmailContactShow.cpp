/*
 * Builds a tree of the company, its departments and colleagues from the contacts hub and works in
 * two modes set by the find flag. The constructor fills the model once; searching, checking and
 * collecting then walk it through the custom roles on column 0. In find mode a click checks a row
 * with its subtree, and the checked leaves are later read into a ContactSelection. In manage mode
 * a press on the send link, reported by the delegate, opens a mail to a whole subtree.
 */
#include "mail/client/EmailContactShow.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include "app/CommonUtils.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "mail/client/EmailContactTreeDelegate.h"
#include "mail/client/EmailCtrlModel.h"

namespace {

QStandardItem* textItem(const QString& text, const QColor& colour, bool centred) {
    auto* item = new QStandardItem(text);
    item->setFont(QFont(QStringLiteral("Microsoft YaHei"), 10));
    item->setForeground(colour);
    item->setEditable(false);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

const QColor kNameColour(0x53, 0x53, 0x53);
const QColor kGreyColour(0xaf, 0xaf, 0xaf);

} // namespace

EmailContactShow::EmailContactShow(QWidget* parent, bool find) : QTreeView(parent), m_find(find) {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/emailcontacts.qss")));
    setObjectName(QStringLiteral("treeView"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // Moves without a pressed button must reach the delegate too, which changes the cursor over
    // the link in editorEvent.
    setMouseTracking(true);
    m_model = new QStandardItemModel(0, 4, this);
    m_delegate = new EmailContactTreeDelegate(this);
    connect(m_delegate, &EmailContactTreeDelegate::sigOnClickedSendEmail, this,
            &EmailContactShow::slotOnClickedSendEmail);
    m_delegate->setView(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The header gets its sections from the model, so per-column settings must come after
    // setModel; the model therefore starts with its four columns while still empty.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    header()->setSectionResizeMode(2, QHeaderView::Stretch);
    header()->hide();
    if (m_find) {
        hideColumn(3);
        // Clicks no longer select by themselves; the highlight is set in code together with the
        // check mark, so that the two agree.
        setSelectionMode(QAbstractItemView::NoSelection);
    }
    buildOrgTree();
    connect(this, &QTreeView::clicked, this, &EmailContactShow::on_treeView_clicked);
}

QList<QStandardItem*> EmailContactShow::rowItems(const QString& name, const QString& id) const {
    QStandardItem* first = textItem(name, kNameColour, false);
    first->setData(id, ContactIdRole);
    first->setData(1, SendMailMarkRole);
    // Setting a state makes the box appear, but the item is not user-checkable, so Qt does not
    // toggle it; on_treeView_clicked does, and a click changes the state once.
    if (m_find)
        first->setCheckState(Qt::Unchecked);
    return {first};
}

void EmailContactShow::buildOrgTree() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    Im_DirItem* root = hub ? hub->orgRootItem() : nullptr;
    Im_Item* company = root && root->childCount() > 0 ? root->childAt(0) : nullptr;
    if (!company)
        return;
    QList<QStandardItem*> row = rowItems(company->name(), company->id());
    m_model->appendRow(row);
    if (auto* dir = dynamic_cast<Im_DirItem*>(company))
        appendDirChildren(dir, row.first());
    expand(row.first()->index());
}

void EmailContactShow::appendDirChildren(const Im_DirItem* dir, QStandardItem* parent) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    for (int i = 0; i < dir->childCount(); ++i) {
        Im_Item* child = dir->childAt(i);
        if (!child)
            continue;
        // Kinds 2 and 3 become rows that may hold further rows, kind 0 becomes a contact, and
        // other kinds are left out. Rows have three cells in find mode and a fourth, empty one in
        // manage mode, where the send link is painted.
        if (child->kind() == 2 || child->kind() == 3) {
            QList<QStandardItem*> row = rowItems(child->name(), child->id());
            row << textItem(QString(), kGreyColour, true) << textItem(QString(), kGreyColour, true);
            if (!m_find)
                row << textItem(QString(), kGreyColour, true);
            parent->appendRow(row);
            auto* sub = dynamic_cast<Im_DirItem*>(child);
            if (sub && sub->childCount() > 0)
                appendDirChildren(sub, row.first());
        } else if (child->kind() == 0) {
            // Without a user record the row still appears, under its directory name and with empty
            // mail and mobile.
            const Im_UserItemData* user = hub ? hub->getUserItem(child->id()) : nullptr;
            const QString mail = user ? user->mailAddress() : QString();
            const QString mobile = user ? user->mobile() : QString();
            QList<QStandardItem*> row = rowItems(user ? user->name() : child->name(), child->id());
            row.first()->setData(child->name(), ContactNameRole);
            row.first()->setData(mail, ContactMailRole);
            row.first()->setData(mobile, ContactPhoneRole);
            row << textItem(mail, kGreyColour, true) << textItem(mobile, kGreyColour, true);
            if (!m_find)
                row << textItem(QString(), kGreyColour, true);
            parent->appendRow(row);
        }
    }
}

void EmailContactShow::selectContactById(const QString& id) {
    for (int i = 0;; ++i) {
        const QModelIndex top = m_model->index(i, 0);
        if (!top.isValid())
            return;
        if (findContactRow(top, id)) {
            expand(top);
            return;
        }
    }
}

// Depth-first search below parent in which a row with children is passed through and not compared
// itself. In find mode the first match is checked and true travels back up, expanding the
// ancestors on the way. In manage mode the match becomes current and the search goes on, so of
// several rows with one id the last stays current.
bool EmailContactShow::findContactRow(const QModelIndex& parent, const QString& id) {
    for (int i = 0; i < m_model->rowCount(parent); ++i) {
        const QModelIndex child = m_model->index(i, 0, parent);
        if (m_model->rowCount(child) > 0) {
            if (findContactRow(child, id)) {
                expand(child);
                return true;
            }
            continue;
        }
        if (child.data(ContactIdRole).toString() != id)
            continue;
        // EmailContactsWin answers this by switching to the tree page, so that page is in front
        // before the row is selected.
        emit sigFindIntContactDisplay();
        if (m_find) {
            m_model->itemFromIndex(child)->setCheckState(Qt::Checked);
            selectionModel()->select(child, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            scrollTo(child, QAbstractItemView::EnsureVisible);
            return true;
        }
        setCurrentIndex(child);
    }
    return false;
}

void EmailContactShow::setCheckedRecursive(QStandardItem* item, bool checked) {
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    selectionModel()->select(item->index(),
                             (checked ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
    for (int i = 0; i < item->rowCount(); ++i)
        setCheckedRecursive(item->child(i, 0), checked);
}

void EmailContactShow::on_treeView_clicked(QModelIndex index) {
    if (!m_find || !index.isValid())
        return;
    QStandardItem* item = m_model->itemFromIndex(index.sibling(index.row(), 0));
    if (!item)
        return;
    // The clicked row's own mark decides for the subtree: an unchecked department with two of five
    // colleagues checked ends with all five checked, and the next click clears all five.
    setCheckedRecursive(item, item->checkState() != Qt::Checked);
    if (item->rowCount() > 0)
        expand(item->index());
}

void EmailContactShow::collectChecked(const QModelIndex& parent, ContactSelection& out) const {
    for (int i = 0; i < m_model->rowCount(parent); ++i) {
        const QModelIndex child = m_model->index(i, 0, parent);
        // A row with children counts only through its leaves, so unchecking one colleague in a
        // checked department leaves out just that one.
        if (m_model->rowCount(child) > 0) {
            collectChecked(child, out);
            continue;
        }
        if (m_model->itemFromIndex(child)->checkState() != Qt::Checked)
            continue;
        // The four lists grow together, so one position describes one contact, and a missing mail
        // adds an empty string instead of shifting the rest.
        out.ids << child.data(ContactIdRole).toString();
        out.names << child.data(ContactNameRole).toString();
        out.mails << child.data(ContactMailRole).toString();
        out.phones << child.data(ContactPhoneRole).toString();
    }
}

void EmailContactShow::collectCheckedContacts(ContactSelection& out) const {
    // Each top-level row's subtree; a checked top-level row without children counts too.
    for (int i = 0;; ++i) {
        const QModelIndex top = m_model->index(i, 0);
        if (!top.isValid())
            return;
        if (m_model->rowCount(top) == 0 && m_model->itemFromIndex(top)->checkState() == Qt::Checked) {
            out.ids << top.data(ContactIdRole).toString();
            out.names << top.data(ContactNameRole).toString();
            out.mails << top.data(ContactMailRole).toString();
            out.phones << top.data(ContactPhoneRole).toString();
        }
        collectChecked(top, out);
    }
}

// Needs a column 0 index, as child rows hang there. The row's own column 1 text comes first, then
// its subtree in order; a row without an address, such as a department, adds an empty string.
void EmailContactShow::collectMailAddrs(const QModelIndex& index, QStringList& out) const {
    out << m_model->index(index.row(), 1, index.parent()).data().toString();
    for (int i = 0; i < m_model->rowCount(index); ++i)
        collectMailAddrs(m_model->index(i, 0, index), out);
}

void EmailContactShow::slotOnClickedSendEmail(QModelIndex index) {
    if (!index.isValid())
        return;
    const QModelIndex first = index.sibling(index.row(), 0);
    // The delegate reports presses from other columns too, so the column is checked here.
    if (first.data(SendMailMarkRole).toInt() != 1 || index.column() != 3)
        return;
    QStringList mails;
    collectMailAddrs(first, mails);
    if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
        ctrl->openCreateNewMailWidTo(mails);
}
