/*
 * Shows a two-level tree, a heading for users and one for groups, with recent conversations below
 * each. The constructor first adds the headings and then fills them from the contacts hub. What a
 * row stands for travels in an ItemDataPack stored under kPackRole, and the click handlers read it
 * back through packOf to decide whether to emit and with which id. The list is a snapshot: nothing
 * here refills it when the hub changes.
 */
#include "im/history/Messager_list.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "ui/frame/RoundImageWidget.h"

#include <QGridLayout>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>

Messager_list::Messager_list(QWidget* parent) : QWidget(parent) {
    qRegisterMetaType<ItemDataPack>("ItemDataPack");
    setObjectName(QStringLiteral("Messager_list"));
    resize(300, 500);
    setMinimumSize(0, 0);
    setMaximumSize(16777215, 16777215);
    setWindowTitle(QStringLiteral("Form"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(6, 10, 6, 0);
    auto* inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridLayout"));
    outer->addLayout(inner, 0, 0);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/messagemanager.qss")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_view = new QTreeView(this);
    m_model = new QStandardItemModel(this);
    // The headings have to exist before the conversations are added, because addConversationItem
    // finds its parent in m_topItems and drops a row whose type has none.
    addTopItems();
    fillConversations();
    m_view->setModel(m_model);
    m_view->setObjectName(QStringLiteral("ml_treeView"));
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setHeaderHidden(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setIconSize(QSize(24, 24));
    m_view->setMinimumHeight(400);
    m_view->setIndentation(16);
    inner->addWidget(m_view);
    connect(m_view, &QTreeView::clicked, this, &Messager_list::getItemClicked);
    connect(m_view, &QTreeView::doubleClicked, this, &Messager_list::getItemDoubleClicked);
}

void Messager_list::addTopItems() {
    const QList<QPair<QString, UserChatWidgetType>> tops = {{tr("联系人"), USER_CHAT_WIDGET},
                                                            {tr("群组"), GROUP_CHAT_WIDGET}};
    for (const auto& top : tops) {
        auto* item = new QStandardItem(top.first);
        QFont f = item->font();
        f.setPointSize(10);
        f.setFamily(QStringLiteral("Microsoft YaHei"));
        item->setData(f, Qt::FontRole);
        // A heading's pack gets a type and nothing else, while conversation rows set
        // isConversation; the click handlers tell the two apart by that flag.
        ItemDataPack pack;
        pack.type = top.second;
        item->setData(QVariant::fromValue(pack), kPackRole);
        m_model->appendRow(item);
        // A borrowed pointer: appendRow has given the item to the model, so clearing the model
        // would leave this map dangling.
        m_topItems.insert(top.second, item);
    }
}

void Messager_list::fillConversations() {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    // Without a hub the tree keeps its two headings with nothing below them.
    if (!hub)
        return;
    const QString own = getUserId();
    for (const Im_UserItemData* user : hub->latelyUserItems()) {
        // The signed-in user's own entry is not offered as a conversation.
        if (user->id() == own)
            continue;
        addConversationItem(user->name(), user->id(), user->headImage(), USER_CHAT_WIDGET);
    }
    // Joined groups and groups the user has left.
    for (const Im_GroupItem* group : hub->latelyGroupItems())
        addConversationItem(group->name(), group->id(), group->headImage(), GROUP_CHAT_WIDGET);
}

void Messager_list::addConversationItem(const QString& name, const QString& id, const QString& headImage,
                                        UserChatWidgetType type) {
    QStandardItem* top = m_topItems.value(type);
    if (!top)
        return;
    // The avatar widget is never shown. It is drawn once into a pixmap and destroyed on return, so
    // the row's icon is a still picture. It needs its 24 by 24 size before the pixmap copies that
    // size, and the pixmap is cleared first because a new QPixmap holds undefined pixels.
    RoundImageWidget head(24, 24, headImage, name);
    head.resize(24, 24);
    QPixmap pixmap(head.size());
    pixmap.fill(Qt::transparent);
    head.render(&pixmap, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    auto* item = new QStandardItem(QIcon(pixmap), name);
    ItemDataPack pack;
    pack.type = type;
    pack.id = id;
    pack.name = name;
    pack.isConversation = true;
    item->setData(QVariant::fromValue(pack), kPackRole);
    top->appendRow(item);
}

// An invalid index or a row without a pack yields a default pack, so callers need no check of
// their own.
ItemDataPack Messager_list::packOf(const QModelIndex& index) {
    const QVariant v = index.data(kPackRole);
    if (v.canConvert<ItemDataPack>())
        return v.value<ItemDataPack>();
    return ItemDataPack();
}

void Messager_list::getItemClicked(QModelIndex value) {
    const ItemDataPack pack = packOf(value);
    if (pack.isConversation)
        emit messagerChange(pack.id, pack.type, pack.name);
}

// Qt reports the first press of a double click as a click, so messagerChange for the row normally
// goes out before this signal.
void Messager_list::getItemDoubleClicked(QModelIndex value) {
    const ItemDataPack pack = packOf(value);
    if (pack.isConversation)
        emit showChatWindow(pack.type, pack.id);
}

// Selects the first row with this id and returns false when there is none. Setting the current
// index from code does not emit clicked, so messagerChange is not sent and the caller has to load
// the history itself.
bool Messager_list::selectConversation(const QString& id) {
    for (QStandardItem* top : qAsConst(m_topItems)) {
        for (int row = 0; row < top->rowCount(); ++row) {
            const QModelIndex index = top->child(row)->index();
            const ItemDataPack pack = packOf(index);
            if (pack.isConversation && pack.id == id) {
                m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select);
                return true;
            }
        }
    }
    return false;
}
