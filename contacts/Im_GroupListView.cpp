/*
 * Shows groups as a flat list and turns clicks on them into signals for the rest of the program.
 * Mouse clicks pass through m_clicks before they reach the handlers, which act on group items
 * alone. The model starts without a root, so the list has no groups until setRoot is called. After
 * a row has left, afterRowRemoved picks the new first group and reports it.
 */
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_GroupListDelegate.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/Im_UserOrgTreeModel.h"
#include "ui/frame/InteractionHelpers.h"

#include <QHeaderView>

Im_GroupListView::Im_GroupListView(QWidget* parent)
    : QTreeView(parent), m_model(new Im_UserOrgTreeModel(nullptr, this, 2)),
      m_clicks(new DistinguishClickForTreeView) {
    setObjectName(QStringLiteral("Im_GroupListView"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/userlistmanager.qss")));
    setAutoScroll(false);
    header()->hide();
    setIndentation(0);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    setItemDelegate(new Im_GroupListDelegate(this));
    connect(this, &QTreeView::clicked, m_clicks, &DistinguishClickForTreeView::slotClicked);
    connect(this, &QTreeView::doubleClicked, m_clicks, &DistinguishClickForTreeView::slotDoubleClicked);
    connect(m_clicks, &DistinguishClickForTreeView::sigClicked, this, &Im_GroupListView::on_clickedItem);
    connect(m_clicks, &DistinguishClickForTreeView::sigDoubleClicked, this,
            &Im_GroupListView::on_doubleClickedItem);
    connect(this, &QWidget::customContextMenuRequested, this, &Im_GroupListView::on_createMenu);
}

// The click helper is given no parent, unlike the model, so it is released by hand.
Im_GroupListView::~Im_GroupListView() { m_clicks->deleteLater(); }

void Im_GroupListView::setRoot(Im_DirItem* root) { m_model->setRoot(root); }

// An item outside this list gives an invalid index, which clears the current row.
void Im_GroupListView::selectItem(Im_Item* item) {
    const QModelIndex i = m_model->indexOfItem(item);
    setCurrentIndex(i);
    if (i.isValid())
        scrollTo(i, QAbstractItemView::EnsureVisible);
}

void Im_GroupListView::refreshItem(Im_Item* item) { m_model->refresh(item); }

// Call it once the row is out of the tree and the model has announced it, as it reads the
// remaining rows.
void Im_GroupListView::afterRowRemoved() {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (m_model->rowCount() == 0) {
        if (hub)
            emit hub->sigImChatObjInfoUpd(QString(), IM_UNIT_NO_GROUP_LEFT);
        return;
    }
    const QModelIndex first = m_model->index(0, 0);
    // Setting the current index emits no clicked signal, so the hub is told below.
    setCurrentIndex(first);
    scrollTo(first, QAbstractItemView::EnsureVisible);
    if (hub)
        if (Im_Item* item = Im_DirTreeModel::itemOf(first))
            emit hub->sigImChatObjInfoUpd(item->id(), IM_UNIT_GROUP_CHANGED);
}

void Im_GroupListView::on_clickedItem(QModelIndex index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (item && item->kind() == IM_KIND_GROUP)
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigImChatObjInfo(item->id(), IM_UNIT_GROUP);
}

void Im_GroupListView::on_doubleClickedItem(QModelIndex index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item || item->kind() != IM_KIND_GROUP)
        return;
    // Runs even when no manager exists; only the signal needs one.
    announceLastChatMessage(2, item->id(), GROUP_CHAT_WIDGET);
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        emit hub->sigChatTo(GROUP_CHAT_WIDGET, item->id());
}

// Qt gives pos in viewport coordinates for a scroll area; it is passed on unconverted.
void Im_GroupListView::on_createMenu(QPoint pos) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->showItemMenu(this, pos, 2);
}
