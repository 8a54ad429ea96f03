/*
 * Shows the directory tree and gives a department a row widget once its parent is open. Widgets
 * arrive by two paths: onExpanded when a parent opens, and installDirItemWidgets when the model
 * reports changed child rows. Clicks first pass through DistinguishClickForTreeView, which reports
 * them as single or double, and then leave as signals or toggle a department. A department and the
 * view both refer to the same row widget, so the two must be kept in step when rows or the view go
 * away.
 */
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserItem.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/Im_UserOrgDelegate.h"
#include "contacts/Im_UserOrgTreeModel.h"
#include "ui/frame/InteractionHelpers.h"

#include <QHeaderView>

// The model starts with a null root, so the tree is empty until setRoot is called. The click
// helper is created without a parent and is released in the destructor.
Im_UserOrgTreeView::Im_UserOrgTreeView(QWidget* parent)
    : QTreeView(parent), m_model(new Im_UserOrgTreeModel(nullptr, this)),
      m_clicks(new DistinguishClickForTreeView) {
    setObjectName(QStringLiteral("Im_UserOrgTreeView"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/userlistmanager.qss")));
    setMouseTracking(true);
    setAutoScroll(false);
    header()->hide();
    setIndentation(0);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::NoFocus);
    setModel(m_model);
    setItemDelegate(new Im_UserOrgDelegate(this));
    connect(this, &QTreeView::clicked, m_clicks, &DistinguishClickForTreeView::slotClicked);
    connect(this, &QTreeView::doubleClicked, m_clicks, &DistinguishClickForTreeView::slotDoubleClicked);
    connect(m_clicks, &DistinguishClickForTreeView::sigClicked, this, &Im_UserOrgTreeView::on_clickedItem);
    connect(m_clicks, &DistinguishClickForTreeView::sigDoubleClicked, this,
            &Im_UserOrgTreeView::on_doubleClickedItem);
    connect(this, &QWidget::customContextMenuRequested, this, &Im_UserOrgTreeView::on_createMenu);
    // Connected to the model so that rows inserted or moved later get their widgets without the
    // caller asking.
    connect(m_model, &Im_DirTreeModel::sigChildRowsChanged, this, &Im_UserOrgTreeView::installDirItemWidgets);
    connect(this, &QTreeView::expanded, this, &Im_UserOrgTreeView::onExpanded);
}

// Only widgets whose view is this one are cleared, because a department may already carry a widget
// made for another tree.
Im_UserOrgTreeView::~Im_UserOrgTreeView() {
    // Department widgets die with the view; their departments must not keep them.
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        for (Im_DirItem* d : hub->allDeptItems())
            if (d->itemWidget() && d->itemWidget()->view() == this)
                d->setItemWidget(nullptr);
    // deleteLater puts the deletion off until control is back in the event loop, so a helper still
    // delivering a signal is not destroyed under it.
    m_clicks->deleteLater();
}

void Im_UserOrgTreeView::setRoot(Im_DirItem* root) { m_model->setRoot(root); }

QModelIndex Im_UserOrgTreeView::indexOfItem(Im_Item* item) const { return m_model->indexOfItem(item); }

bool Im_UserOrgTreeView::isItemExpanded(Im_Item* item) const { return item && isExpanded(indexOfItem(item)); }

void Im_UserOrgTreeView::expandItem(Im_Item* item) { expand(indexOfItem(item)); }

void Im_UserOrgTreeView::collapseItem(Im_Item* item) { collapse(indexOfItem(item)); }

// An item without an index leaves the view with no current row and skips the scroll.
void Im_UserOrgTreeView::selectItem(Im_Item* item) {
    const QModelIndex i = indexOfItem(item);
    setCurrentIndex(i);
    if (i.isValid())
        scrollTo(i, QAbstractItemView::EnsureVisible);
}

// setIndexWidget gives the view ownership of the widget. setView records which view that is, and
// the destructor relies on it to find its own widgets.
void Im_UserOrgTreeView::installDirItemWidget(Im_DirItem* dir) {
    const QModelIndex i = indexOfItem(dir);
    if (!i.isValid())
        return;
    Im_UserDirItemWidget* w = dir->createItemWidget();
    w->setView(this);
    setIndexWidget(i, w);
}

// The model's root counts as open without asking isExpanded; any other directory must be expanded
// in this view.
bool Im_UserOrgTreeView::showsRowsOf(Im_DirItem* dir) const {
    return dir && (dir == m_model->root() || isExpanded(indexOfItem(dir)));
}

// Makes a widget only where one is missing. A department under a closed parent gets none yet;
// opening that parent runs onExpanded, which calls this again. The widget must be both the one the
// department names and the one the view holds at that index, or a new one is installed.
void Im_UserOrgTreeView::ensureDirItemWidget(Im_DirItem* dir) {
    const QModelIndex i = indexOfItem(dir);
    if (!i.isValid() || !showsRowsOf(static_cast<Im_DirItem*>(dir->parentItem(0))))
        return;
    // A reset of the model let the view's widgets go while the department may still name one.
    if (dir->itemWidget() && indexWidget(i) == dir->itemWidget())
        return;
    installDirItemWidget(dir);
}

// The parent already counts as expanded when this signal arrives, so the check in
// ensureDirItemWidget passes for its children. Expanding a child's widget can bring the same work
// to the next level down.
void Im_UserOrgTreeView::onExpanded(const QModelIndex& index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item || (item->kind() != IM_KIND_DIR && item->kind() != IM_KIND_COMPANY))
        return;
    for (Im_Item* child : static_cast<Im_DirItem*>(item)->children()) {
        if (child->kind() != IM_KIND_DIR)
            continue;
        auto* dir = static_cast<Im_DirItem*>(child);
        ensureDirItemWidget(dir);
        // A department left open opens again with its parent.
        if (dir->isExpanded() && dir->itemWidget())
            dir->itemWidget()->expand();
    }
}

// Installs widgets for the department rows from firstRow to the end, without first checking for an
// existing one as ensureDirItemWidget does. With five children and firstRow 2, rows 2 to 4 are
// visited; a negative firstRow starts at 0.
void Im_UserOrgTreeView::installDirItemWidgets(Im_DirItem* parent, int firstRow) {
    if (!showsRowsOf(parent))
        return;
    for (int r = qMax(0, firstRow); r < parent->childCount(); ++r) {
        Im_Item* child = parent->childAt(r);
        if (child->kind() != IM_KIND_DIR)
            continue;
        auto* dir = static_cast<Im_DirItem*>(child);
        installDirItemWidget(dir);
        // The department remembers its open state, so a row that was moved or rebuilt opens again.
        if (dir->isExpanded() && dir->itemWidget())
            dir->itemWidget()->expand();
    }
}

void Im_UserOrgTreeView::refreshItem(Im_Item* item) { m_model->refresh(item); }

void Im_UserOrgTreeView::on_clickedItem(QModelIndex index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (!item || !hub)
        return;
    // The user's own row matches no branch, so clicking it sends nothing.
    if (item->kind() == IM_KIND_USER && item->id() != getUserId())
        emit hub->sigImChatObjInfo(item->id(), IM_UNIT_PERSON);
    else if (item->kind() == IM_KIND_DIR)
        emit hub->sigImChatObjInfo(item->id(), IM_UNIT_DEPT);
    else if (item->kind() == IM_KIND_COMPANY)
        emit hub->sigImChatObjInfo(item->id(), IM_UNIT_COMPANY);
}

// A person's last message is announced before the chat is requested. A department is toggled
// through its row widget, so without a widget nothing happens.
void Im_UserOrgTreeView::on_doubleClickedItem(QModelIndex index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item)
        return;
    if (item->kind() == IM_KIND_USER) {
        announceLastChatMessage(1, item->id(), USER_CHAT_WIDGET);
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            emit hub->sigChatTo(USER_CHAT_WIDGET, item->id());
    } else if (item->kind() == IM_KIND_DIR) {
        if (Im_UserDirItemWidget* w = static_cast<Im_DirItem*>(item)->itemWidget())
            w->toggleFromDoubleClick();
    }
}

void Im_UserOrgTreeView::on_createMenu(QPoint pos) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->showItemMenu(this, pos, 0);
}
