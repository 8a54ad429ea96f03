#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_LatelyListDelegate.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"

#include <QHeaderView>
#include <QMouseEvent>

Im_LatelyListView::Im_LatelyListView(QWidget* parent)
    : QTreeView(parent), m_model(new Im_LatelyListModel(nullptr, this)) {
    setObjectName(QStringLiteral("Im_LatelyListView"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/userlistmanager.qss")));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMouseTracking(true);
    setAutoScroll(false);
    header()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIndentation(0);
    setRootIsDecorated(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::NoFocus);
    // Connected before the view's own handlers, which move the selection to a neighbour.
    // Removing the selected conversation leaves nothing selected, not its neighbour.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                m_removingSelected = false;
                for (const QModelIndex& i : selectionModel()->selectedIndexes())
                    m_removingSelected = m_removingSelected || (i.row() >= first && i.row() <= last);
                m_lastRemovalHadSelection = selectionModel()->hasSelection();
                m_lastRemovalTookSelection = m_removingSelected;
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_removingSelected)
            selectionModel()->clear();
        m_removingSelected = false;
    });
    setModel(m_model);
    setItemDelegate(new Im_LatelyListDelegate(this));
    connect(this, &QWidget::customContextMenuRequested, this, &Im_LatelyListView::on_createMenu);
    connect(this, &QTreeView::doubleClicked, this, &Im_LatelyListView::on_clickedItem);
}

void Im_LatelyListView::setRoot(LatelyListRoot* root) { m_model->setRoot(root); }

void Im_LatelyListView::selectRow(int row, int column) {
    const QModelIndex i = m_model->index(row, column);
    setCurrentIndex(i);
    if (i.isValid())
        scrollTo(i, QAbstractItemView::EnsureVisible);
}

void Im_LatelyListView::refreshEntry(const QString& id, int type) {
    LatelyListRoot* root = m_model->root();
    if (!root)
        return;
    for (int r = 0; r < root->children.size(); ++r) {
        LatelyListNode* n = m_model->nodeAt(r);
        if (n && n->chatObjectId() == id && n->chatType() == type) {
            const QModelIndex i = m_model->index(r, 0);
            emit m_model->dataChanged(i, i);
            return;
        }
    }
}

void Im_LatelyListView::refreshItem(Im_Item* item) {
    if (item)
        refreshEntry(item->id(), chatTypeOfKind(item->kind()));
}

void Im_LatelyListView::on_clickedItem(QModelIndex index) {
    LatelyListNode* node = Im_LatelyListModel::nodeOf(index);
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (node && hub && hub->findChatObject(node->chatType(), node->chatObjectId()))
        emit hub->sigChatTo(UserChatWidgetType(node->chatType()), node->chatObjectId());
}

void Im_LatelyListView::on_doubleClickedItem(QModelIndex index) {
    LatelyListNode* node = Im_LatelyListModel::nodeOf(index);
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!node || !hub)
        return;
    const int type = node->chatType();
    Im_Item* object = hub->findChatObject(type, node->chatObjectId());
    if (!object)
        return;
    const int kind = type == USER_CHAT_WIDGET ? 1 : (type == APP_CHAT_WIDGET ? 3 : 2);
    announceLastChatMessage(kind, object->id(), UserChatWidgetType(type));
    emit hub->sigChatTo(UserChatWidgetType(type), object->id());
}

void Im_LatelyListView::on_createMenu(QPoint pos) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->showItemMenu(this, pos, 3);
}

// The model announced the move itself; the selection moved with its persistent index.
void Im_LatelyListView::on_userMoveToFrist(LatelyListNode*, int) {}

void Im_LatelyListView::on_itemInsertToFrist() {}

void Im_LatelyListView::on_itemRemove(int row) {
    if (row == 0 && !selectionModel()->hasSelection())
        selectionModel()->clear();
}

LatelyListNode* Im_LatelyListView::hitTest(const QPoint& pos, bool* onDelete) const {
    const QModelIndex index = indexAt(pos);
    LatelyListNode* node = Im_LatelyListModel::nodeOf(index);
    auto* delegate = qobject_cast<Im_LatelyListDelegate*>(itemDelegate());
    if (!node || !delegate)
        return nullptr;
    *onDelete = delegate->hitsDeleteIcon(visualRect(index), pos);
    return node;
}

void Im_LatelyListView::mouseMoveEvent(QMouseEvent* event) {
    bool onDelete = false;
    if (LatelyListNode* node = hitTest(event->pos(), &onDelete)) {
        if (node->overDeleteIcon() != onDelete) {
            node->setOverDeleteIcon(onDelete);
            refreshEntry(node->chatObjectId(), node->chatType());
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void Im_LatelyListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return;
    bool onDelete = false;
    if (LatelyListNode* node = hitTest(event->pos(), &onDelete)) {
        if (onDelete) {
            if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                emit hub->sigDeleteLatestTreeItem(node->chatObjectId(), UserChatWidgetType(node->chatType()));
        } else {
            on_clickedItem(indexAt(event->pos()));
        }
    }
    QTreeView::mousePressEvent(event);
}
