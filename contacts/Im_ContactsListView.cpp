/*
 * Shows the contacts tree and turns mouse actions into signals and calls to the hub. Clicks and
 * double clicks first pass through the click distinguisher, which then calls the handlers. A click
 * on a person asks for that person's details, a double click asks for a chat, and a right click
 * asks the hub for a menu.
 */
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_ContactsListDelegate.h"
#include "contacts/Im_ContactsListModel.h"
#include "contacts/Im_UserListManager.h"
#include "ui/frame/InteractionHelpers.h"

#include <QHeaderView>

// The model starts with a null root; setRoot supplies the tree later.
Im_ContactsListView::Im_ContactsListView(QWidget* parent)
    : QTreeView(parent), m_model(new Im_ContactsListModel(nullptr, this)),
      m_clicks(new DistinguishClickForTreeView) {
    setObjectName(QStringLiteral("Im_ContactsListView"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/userlistmanager.qss")));
    setAutoScroll(false);
    header()->hide();
    setIndentation(0);
    // Without this policy Qt would not emit customContextMenuRequested and on_createMenu would not
    // run.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::NoFocus);
    setModel(m_model);
    setItemDelegate(new Im_ContactsListDelegate(this));
    // Qt emits clicked during a double click too, so the handlers are connected to the
    // distinguisher and not to the view's own signals.
    connect(this, &QTreeView::clicked, m_clicks, &DistinguishClickForTreeView::slotClicked);
    connect(this, &QTreeView::doubleClicked, m_clicks, &DistinguishClickForTreeView::slotDoubleClicked);
    connect(m_clicks, &DistinguishClickForTreeView::sigClicked, this, &Im_ContactsListView::on_clickedItem);
    connect(m_clicks, &DistinguishClickForTreeView::sigDoubleClicked, this,
            &Im_ContactsListView::on_doubleClickedItem);
    connect(this, &QWidget::customContextMenuRequested, this, &Im_ContactsListView::on_createMenu);
}

// Deferred deletion lets the distinguisher outlive a view that is destroyed from within one of its
// signals.
Im_ContactsListView::~Im_ContactsListView() { m_clicks->deleteLater(); }

void Im_ContactsListView::setRoot(Im_DirItem* root) { m_model->setRoot(root); }

void Im_ContactsListView::expandItem(Im_Item* item) { expand(m_model->indexOfItem(item)); }

// Directory rows are ignored, and so is the row whose id equals getUserId().
void Im_ContactsListView::on_clickedItem(QModelIndex index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (item && item->kind() == IM_KIND_USER && item->id() != getUserId())
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigImChatObjInfo(item->id(), IM_UNIT_PERSON);
}

// Unlike a single click, this doesn't exclude the getUserId() row. The last message is announced
// before sigChatTo, and also when there is no hub.
void Im_ContactsListView::on_doubleClickedItem(QModelIndex index) {
    Im_Item* item = Im_DirTreeModel::itemOf(index);
    if (!item || item->kind() != IM_KIND_USER)
        return;
    announceLastChatMessage(1, item->id(), USER_CHAT_WIDGET);
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        emit hub->sigChatTo(USER_CHAT_WIDGET, item->id());
}

// Qt gives `pos` in viewport coordinates for a scroll area, so it has to be mapped from the
// viewport to get a screen position.
void Im_ContactsListView::on_createMenu(QPoint pos) {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->showItemMenu(this, pos, 1);
}
