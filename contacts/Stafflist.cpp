/*
 * Builds the panel with the search field over the organisation tree and passes clicks in the tree
 * on to the rest of the editor. The tree shows an Im_DirTreeModel on the hub's root item. Clicks
 * leave through the shared Dg_InnerSignal together with the window id, which lets a receiver tell
 * which window they came from. The same object's sigResetView brings the panel up to date through
 * slotResetView.
 */
#include "contacts/Stafflist.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/SearchUserEdit.h"
#include "contacts/TotalStaffDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyleFactory>
#include <QTreeView>
#include <QVBoxLayout>

Stafflist::Stafflist(const QString& windowId, QWidget* parent) : QWidget(parent), m_windowId(windowId) {
    setObjectName(QStringLiteral("Stafflist"));
    resize(194, 336);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("searchLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("选择范围"), this);
    label->setFont(QFont(QStringLiteral("Microsoft YaHei UI"), 10));
    label->setAlignment(Qt::AlignCenter);
    row->addWidget(label);
    row->addStretch();
    layout->addLayout(row);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/discussgroupoperate.qss")));
    // Mode 1 sets the bit SearchUserEdit tests before listing colleagues; with an even number the
    // list would stay closed.
    m_search = new SearchUserEdit(windowId, QStringLiteral("输入姓名拼音首字母快速搜索......"), 1, this);
    m_search->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Replaces the 21 px height the field's constructor has fixed, so it ends up 180 by 24.
    m_search->setFixedSize(180, 24);
    row->addWidget(m_search);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("sl_treeView"));
    layout->addWidget(m_tree);
    // A click in the tree thus leaves the keyboard focus where it was, for instance in the search
    // field.
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->hide();
    m_tree->setIndentation(16);
    m_tree->setIconSize(QSize(24, 24));
    connect(m_tree, &QTreeView::clicked, this, &Stafflist::on_ClickedItem);
    connect(m_tree, &QTreeView::doubleClicked, this, &Stafflist::on_doubleClickedItem);
    Im_UserListManager* hub = Im_UserListManager::instance();
    // The tree is the model's parent and deletes it. Without a hub the model gets a null root.
    m_model = new Im_DirTreeModel(hub ? hub->orgRootItem() : nullptr, 0, m_tree);
    m_tree->setModel(m_model);
    // Must follow setModel(), since it expands the rows of the model the view has at that moment.
    m_tree->expandAll();
    m_tree->setItemDelegate(new TotalStaffDelegate(m_tree));
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        connect(sig, &Dg_InnerSignal::sigResetView, this, &Stafflist::slotResetView);
}

// The index belongs to m_model and is good for the duration of the signal; a receiver that stores
// it could hold a stale one after a reset. A double click is preceded by this signal for its first
// click.
void Stafflist::on_ClickedItem(QModelIndex index) {
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        emit sig->sig_staffClicked(index, m_windowId);
}

void Stafflist::on_doubleClickedItem(QModelIndex index) {
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        emit sig->sig_staffDoubleClicked(index, m_windowId);
}

// Branches the user had collapsed open again, as the whole tree is expanded after the reset. No
// window id is compared, so each panel alive refreshes.
void Stafflist::slotResetView() {
    m_model->resetAll();
    m_tree->expandAll();
}
