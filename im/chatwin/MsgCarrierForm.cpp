#include "im/chatwin/MsgCarrierForm.h"

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ChatGroupInfo.h"
#include "im/chatwin/ChatPageLink.h"
#include "im/chatwin/ChatWindowOps.h"
#include "im/chatwin/LayTitleButtonWidget.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgChatPageLink.h"
#include "im/chatwin/MsgHeadInfoWidget.h"
#include "im/chatwin/MsgImPlatformWidget.h"
#include "im/chatwin/MsgUnitDetailInfo.h"
#include "im/chatwin/SimpleHead.h"
#include "im/chatwin/page/MsgGroupChatWidget.h"
#include "im/chatwin/page/MsgMultiMediaWidget.h"
#include "im/chatwin/page/MsgWhisperWidget.h"
#include "task/selectors/SearchWidget.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Joins type and id, since the same id may occur under two types: type 10001 with id 42 gives
// "10001+42".
QString closeKey(int type, const QString& id) { return QString::number(type) + QLatin1Char('+') + id; }

QVBoxLayout* plainColumn(QWidget* on) {
    auto* l = new QVBoxLayout(on);
    l->setSpacing(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}
} // namespace

// Keeps references to the operations, requests and page context, so these must outlive the window.
// buildForm runs first because everything after it is put into the layouts and frames it creates.
MsgCarrierForm::MsgCarrierForm(ChatPageOps& pageOps, ChatWindowOps& windowOps, ChatWinRequests& requests,
                               const ChatViewContext& pages, QWidget* parent)
    : ComWidget(parent), m_pageOps(pageOps), m_windowOps(windowOps), m_requests(requests), m_pages(pages) {
    m_shakeTimer = new QTimer(this);
    buildForm();
    setLayoutMargins(1, 1, 1, 1);
    // Set before the child widgets are made: the action bar's setChatWinSheet looks for this very
    // text on its ancestors and would otherwise set a second copy on itself.
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));

    m_actionBar = new MsgActionBarWidget(this);
    m_actionBarLayout->addWidget(m_actionBar);
    m_pageStack = new QStackedWidget(this);
    m_pageStack->setObjectName(QStringLiteral("stackedWidget"));
    // Covers changes the stack makes by itself, such as moving to a neighbour when the shown page
    // is removed.
    connect(m_pageStack, &QStackedWidget::currentChanged, this, [this] { makeShownPage(); });
    m_headStack = new QStackedWidget(this);
    m_headLayout->addWidget(m_headStack);

    auto* searchFrame = new QFrame;
    searchFrame->setObjectName(QStringLiteral("searchFrame"));
    searchFrame->setFixedHeight(40);
    auto* searchLayout = new QVBoxLayout(searchFrame);
    searchLayout->setContentsMargins(5, 0, 5, 0);
    auto* search = new SearchWidget(tr("搜索联系人或群……"), 189, m_pages.stores, this);
    search->setStyleType(0);
    search->setFixedHeight(30);
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        connect(search, &SearchWidget::sigSearchSelected, hub, &Im_UserListManager::on_searchSelected);
    searchLayout->addWidget(search);
    m_platform = new MsgImPlatformWidget(this);
    m_leftLayout->addWidget(m_platform);
    m_leftLayout->addWidget(searchFrame);
    // The detail page is made when it is first shown or asked for: nothing of it is seen before.
    connect(m_subjectStack, &QStackedWidget::currentChanged, this, [this] {
        if (m_subjectStack->currentWidget() == m_objInfoPage)
            detailInfo();
    });
    m_rightLayout->addWidget(m_pageStack);
    m_fileFrame->hide();
    initShakeTimer();

    setTitleBarHeight(50);
    hideTitleBar();
    m_titleButtons = new LayTitleButtonWidget(this);
    connect(m_titleButtons, &LayTitleButtonWidget::sigMinWindow, this, &QWidget::showMinimized);
    connect(m_titleButtons, &LayTitleButtonWidget::sigCloseWindow, this, &QWidget::close);
    connect(m_titleButtons, &LayTitleButtonWidget::sigMaxWindow, this, &ComWinWidget::setToWindowMaxWin);
    // Only a starting place; resizeEvent moves the buttons to the right edge.
    m_titleButtons->move(0, 0);

    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigImChatObjInfo, this, &MsgCarrierForm::slotImChatObjInfo);
        connect(hub, &Qv_PublicSignal::sigImChatObjInfoUpd, this, &MsgCarrierForm::slotImChatObjInfoUpd);
        // Connected before any page exists, so this runs ahead of the pages' relays.
        connect(hub, &Qv_PublicSignal::sigCloseChatWin, this, &MsgCarrierForm::slotHubCloseChatWin);
    }
    connect(m_actionBar, &MsgActionBarWidget::sigMsgActBarSwitch, this, &MsgCarrierForm::slotMsgActBarSwitch);
    connect(m_actionBar->simpleHead(), &SimpleHead::sigOwnHeadPressed, this,
            [this] { m_windowOps.showOwnProfile(); });
}

MsgCarrierForm::~MsgCarrierForm() {
    // The form owns the entries and frees them here and in removeChat. Headers and pages are also
    // children of the stacks; if the stacks go first, Qt drops the pending deletion, so nothing is
    // deleted twice.
    while (!m_entries.isEmpty()) {
        MsgChatEntry* e = m_entries.takeFirst();
        if (e->headSlot)
            e->headSlot->deleteLater();
        if (e->page)
            e->page->deleteLater();
        delete e;
    }
    if (m_emoticonPopup)
        m_emoticonPopup->deleteLater();
    m_emoticonPopup = nullptr;
}

// Lays out three columns: the action bar at 60 pixels, the list side at 200, and a stack that
// holds either the chat page or the detail page. Inside the chat page, the header row sits above
// the conversation pages and the transfer panel. Only the empty frames and layouts are made here;
// the constructor fills them.
void MsgCarrierForm::buildForm() {
    QWidget* central = centralWidget();
    if (central->objectName().isEmpty())
        central->setObjectName(QStringLiteral("MsgCarrierForm"));
    central->resize(840, 558);
    central->setMinimumSize(840, 558);
    central->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* style = new QFrame(central);
    style->setObjectName(QStringLiteral("mcf_style_frame"));
    style->setFrameShape(QFrame::NoFrame);
    style->setFrameShadow(QFrame::Raised);
    layout->addWidget(style);
    auto* main = new QHBoxLayout(style);
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);

    auto* actionFrame = new QFrame(style);
    actionFrame->setObjectName(QStringLiteral("mcf_actionbar_frame"));
    actionFrame->setMinimumSize(60, 0);
    actionFrame->setMaximumWidth(60);
    m_actionBarLayout = plainColumn(actionFrame);
    main->addWidget(actionFrame);

    auto* left = new QFrame(style);
    left->setObjectName(QStringLiteral("left_style_frame"));
    left->setFixedWidth(200);
    m_leftLayout = plainColumn(left);
    main->addWidget(left);

    m_subjectStack = new QStackedWidget(style);
    m_subjectStack->setObjectName(QStringLiteral("subjectStackedWidget"));
    main->addWidget(m_subjectStack);

    m_chatPage = new QWidget;
    m_chatPage->setObjectName(QStringLiteral("chatpage"));
    auto* chatLayout = new QHBoxLayout(m_chatPage);
    chatLayout->setSpacing(0);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    auto* conframe = new QFrame(m_chatPage);
    conframe->setObjectName(QStringLiteral("conframe"));
    chatLayout->addWidget(conframe);
    auto* conlayout = plainColumn(conframe);
    auto* headFrame = new QFrame(conframe);
    headFrame->setObjectName(QStringLiteral("frame"));
    headFrame->setFixedHeight(50);
    auto* headRow = new QHBoxLayout(headFrame);
    headRow->setContentsMargins(0, 0, 0, 0);
    m_headLayout = new QVBoxLayout;
    headRow->addLayout(m_headLayout);
    conlayout->addWidget(headFrame);
    auto* fileweb = new QFrame(conframe);
    fileweb->setObjectName(QStringLiteral("filewebframe"));
    auto* filewebLayout = new QHBoxLayout(fileweb);
    filewebLayout->setSpacing(0);
    filewebLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout = new QVBoxLayout;
    filewebLayout->addLayout(m_rightLayout);
    m_fileFrame = new QFrame(fileweb);
    m_fileFrame->setObjectName(QStringLiteral("fileframe"));
    m_fileFrame->setFixedWidth(305);
    auto* fileColumn = new QVBoxLayout(m_fileFrame);
    fileColumn->setObjectName(QStringLiteral("insertfilewidget1"));
    fileColumn->setSpacing(0);
    fileColumn->setContentsMargins(6, 0, 6, 0);
    auto* tip = new QFrame(m_fileFrame);
    tip->setObjectName(QStringLiteral("tip_frame"));
    tip->setFixedHeight(30);
    tip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* tipLabel = new QLabel(tr("文件传输"), tip);
    tipLabel->setObjectName(QStringLiteral("label"));
    tipLabel->setGeometry(0, 2, 49, 17);
    tipLabel->setFont(QFont(QStringLiteral("微软雅黑")));
    tipLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* cancelAll = new QPushButton(tip);
    cancelAll->setObjectName(QStringLiteral("cancelall_pushButton"));
    cancelAll->setGeometry(55, 4, 14, 14);
    cancelAll->setFixedSize(14, 14);
    cancelAll->setCursor(Qt::PointingHandCursor);
    connect(cancelAll, &QPushButton::clicked, this, &MsgCarrierForm::slotCancelAllTransfer);
    fileColumn->addWidget(tip);
    // Kept as a member because fileTransferContainer hands this frame out to receive the transfer
    // rows.
    m_fileListFrame = new QFrame(m_fileFrame);
    m_fileListFrame->setObjectName(QStringLiteral("frame_3"));
    auto* list = plainColumn(m_fileListFrame);
    list->setObjectName(QStringLiteral("insertfilewidget"));
    fileColumn->addWidget(m_fileListFrame);
    filewebLayout->addWidget(m_fileFrame);
    conlayout->addWidget(fileweb);
    m_subjectStack->addWidget(m_chatPage);

    m_objInfoPage = new QWidget;
    m_objInfoPage->setObjectName(QStringLiteral("mcf_objinfopage"));
    m_objInfoLayout = plainColumn(m_objInfoPage);
    m_subjectStack->addWidget(m_objInfoPage);
    m_subjectStack->setCurrentIndex(0);
}

// Entries --------------------------------------------------------------------------------------

MsgChatEntry* MsgCarrierForm::findChat(const QString& chatId, int chatType) const {
    // The scan runs to the end and keeps the last match. As new entries go to the front, that is
    // the oldest one of a key, while indexOfChat stops at the newest. The two agree as long as a
    // key occurs once.
    MsgChatEntry* found = nullptr;
    for (MsgChatEntry* e : m_entries)
        if (e->chatId == chatId && e->chatType == chatType)
            found = e;
    return found;
}

// Leaves index untouched when it returns false. The index counts in m_entries and must not be used
// on the stacks.
bool MsgCarrierForm::indexOfChat(int& index, int chatType, const QString& chatId) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i)->chatId == chatId && m_entries.at(i)->chatType == chatType) {
            index = i;
            return true;
        }
    return false;
}

bool MsgCarrierForm::hasChat(int chatType, const QString& chatId) const {
    int index = 0;
    return indexOfChat(index, chatType, chatId);
}

MsgChatUserInfo MsgCarrierForm::userChatInfo(const QString& userId) const {
    MsgChatUserInfo user;
    user.userId = userId;
    Im_UserListManager* hub = Im_UserListManager::instance();
    // The hub gives no item for an id it cannot place; the conversation still opens.
    if (Im_UserItemData* item = hub ? hub->getUserItem(userId) : nullptr) {
        user.name = item->name();
        user.headImage = item->headImage();
        user.phoneOnline = item->isMobileInstalled();
        user.signature = item->signature();
        user.onlineState = item->presence();
        user.deviceType = item->presenceDevice();
    } else {
        // Shows the bare id as the name; signature, presence and the rest keep the defaults of
        // MsgChatUserInfo.
        user.name = userId;
        user.headImage = defaultManHead();
    }
    return user;
}

// Does not look for an existing entry, so selectChat and findOrAddChat search first. A person
// always gets an entry; a group, department or OA item the program does not know adds nothing, and
// neither does another type. Callers learn of that only by searching again afterwards.
void MsgCarrierForm::addNewUserChatWinItem(int chatType, const QString& chatId) {
    LoggerRegistry::instance()
        ->getLogger(QStringLiteral("infoLog"), QString(), 5, false)
        ->print(3, "[im] addNewUserChatWinItem id=%s type=%d", chatId.toUtf8().constData(), chatType);
    Im_UserListManager* hub = Im_UserListManager::instance();
    // Only the entry is made here, with the name the title shows; its header and page come when
    // the conversation is first shown (makePage), from what the hub and the group cache hold then.
    QString name;
    switch (chatType) {
    case 10001:
        name = userChatInfo(chatId).name;
        break;
    case 20001: {
        ChatGroupInfo cached;
        if (!m_windowOps.groupInfoFor(chatId, cached))
            return;
        name = cached.name;
        break;
    }
    case 20002: {
        Im_DirItem* dept = hub ? hub->findDeptItem(chatId) : nullptr;
        if (!dept)
            return;
        name = dept->name();
        break;
    }
    case 30001: {
        Im_OAItem* item = hub ? hub->findOAItem(chatId) : nullptr;
        if (!item)
            return;
        name = item->name();
        break;
    }
    default:
        return;
    }
    insertEntry(chatType, chatId, name);
    updateWinTitle();
    // Needed for the first conversation: the stack announces its new current page while
    // insertEntry is still running, before the entry is in the list, so that call finds nothing to
    // make.
    makeShownPage();
}

namespace {
// Copies what the hub knows of a person into a member record, but not the role, which the caller
// sets. With markLeft, a person of status 1 gets the suffix for having left the company after the
// name.
void fillMemberFromItem(MsgGroupMemberInfo& m, const Im_UserItemData* item, bool markLeft) {
    m.name = item->name();
    if (markLeft && item->status() == 1)
        m.name += QObject::tr("(离职)");
    m.pinyin = item->namePinyin();
    m.userId = item->id();
    m.headImage = item->headImage();
    m.phoneOnline = item->isMobileInstalled();
    m.signature = item->signature();
    m.ordinal = item->level();
    m.onlineState = item->presence();
    m.deviceType = item->presenceDevice();
}
} // namespace

// Sets type and id even when the group is not cached, and returns whether it was. Members the hub
// has no item for are left out, so the list can be shorter than the cached one.
bool MsgCarrierForm::fillGroupChatInfo(MsgGroupChatInfo& info, int chatType, const QString& groupId) {
    ChatGroupInfo cached;
    const bool found = m_windowOps.groupInfoFor(groupId, cached);
    info.chatType = chatType;
    info.id = groupId;
    if (found) {
        info.name = cached.name;
        info.headImage = cached.headImage;
        info.summary = cached.summary;
        info.createTime = cached.createTime;
    }
    Im_UserListManager* hub = Im_UserListManager::instance();
    for (const GroupMemberInfo& gm : qAsConst(cached.members)) {
        Im_UserItemData* item = hub ? hub->getUserItem(gm.userId) : nullptr;
        if (!item)
            continue;
        MsgGroupMemberInfo m;
        m.role = gm.role;
        fillMemberFromItem(m, item, true);
        // The sort key is built from the member record, so role and profile must be filled in
        // before this line.
        info.members.insert(chatType == 20001 || chatType == 20002 ? memberSortKey(m) : QString(), m);
    }
    return found;
}

// Leaves info untouched when the department is unknown; makePage then supplies type, id and name
// from the entry.
bool MsgCarrierForm::fillDeptChatInfo(MsgGroupChatInfo& info, const QString& deptId) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_DirItem* dept = hub ? hub->findDeptItem(deptId) : nullptr;
    if (!dept)
        return false;
    info.chatType = 20002;
    info.id = deptId;
    info.name = dept->name();
    info.summary.clear();
    info.createTime = QDateTime();
    const QString logo = getCompanyLogo();
    // The company logo stands for a department only when that department is the company itself and
    // a logo other than the default picture is set. All others get the general department picture.
    info.headImage = deptId == getCompanyId() && logo != QLatin1String(":/public/DefaultLogo.png")
                         ? logo
                         : QStringLiteral(":/defaultHeadImg/DeptGroup.png");
    QStringList ids;
    // Gathers the ids from the department item, then looks each person up; ids without an item are
    // skipped.
    dept->collectUserIds(ids);
    for (const QString& id : qAsConst(ids)) {
        Im_UserItemData* item = hub->findUserItem(id);
        if (!item)
            continue;
        MsgGroupMemberInfo m;
        // Everyone gets role 2, so addGroupChat, which searches for roles 0 and 1, finds neither a
        // creator nor a manager in a department.
        m.role = 2;
        fillMemberFromItem(m, item, false);
        info.members.insert(memberSortKey(m), m);
    }
    return true;
}

void MsgCarrierForm::insertEntry(int chatType, const QString& chatId, const QString& name) {
    auto* e = new MsgChatEntry;
    e->chatType = chatType;
    e->chatId = chatId;
    e->name = name;
    // Stand-ins keep both stacks in the order of creation, and a stack that was empty shows the
    // first one added, as it would the page.
    auto* headHolder = new QWidget;
    e->headSlot = headHolder;
    m_headStack->addWidget(headHolder);
    auto* pageHolder = new QWidget;
    e->page = pageHolder;
    m_pageStack->addWidget(pageHolder);
    m_entries.prepend(e);
}

// The three page makers differ only in the page class. The callers accept a null link and then
// show a blank page.
ChatPageLink* MsgCarrierForm::makeWhisperPage(const MsgChatUserInfo& user, MsgHeadInfoWidget* header) {
    return new MsgChatPageLink(new MsgWhisperWidget(user, header, m_pageOps, m_pages));
}

ChatPageLink* MsgCarrierForm::makeGroupPage(const MsgGroupChatInfo& group, MsgHeadInfoWidget* header) {
    return new MsgChatPageLink(new MsgGroupChatWidget(group, header, m_pageOps, m_pages));
}

ChatPageLink* MsgCarrierForm::makeOAPage(const MsgOAChatInfo& app, MsgHeadInfoWidget* header) {
    return new MsgChatPageLink(new MsgMultiMediaWidget(app, header, m_pageOps, m_pages));
}

// The header is filled before the page is made, because the page receives it in its constructor.
// Shaking the window is connected only for conversations with one person; groups and OA pages
// leave it out.
void MsgCarrierForm::addUserChat(MsgChatEntry* e, const MsgChatUserInfo& user) {
    auto* header = new MsgHeadInfoWidget(m_requests);
    MsgHeadInfo h;
    h.name = user.name;
    h.id = user.userId;
    h.chatType = 10001;
    h.headImage = user.headImage;
    h.onlineState = user.onlineState;
    h.deviceType = user.deviceType;
    h.signText = user.signature;
    h.phoneOnline = user.phoneOnline;
    header->setHeadInfo(h);
    ChatPageLink* link = makeWhisperPage(user, header);
    if (link) {
        connect(link, &ChatPageLink::sigCloseBtnClick, this, &MsgCarrierForm::closeItemFromPage);
        connect(link, &ChatPageLink::sigUserItemClicked, this, &MsgCarrierForm::showUserInfoWin);
        connect(link, &ChatPageLink::sigEmoticonBtnClicked, this, &MsgCarrierForm::handleEmoticonBtnClicked);
        connect(link, &ChatPageLink::sigShakeWidget, this, &MsgCarrierForm::shakeCarrierWidget);
        connect(link, &ChatPageLink::sigChatBtmSendkeyChanged, this, &MsgCarrierForm::msgChatSendKeyChange);
    }
    placeMade(e, header, link);
}

// Serves both groups and departments. Creator and manager are the first members with role 0 and
// role 1 in the order of the sort keys. The pointers reach into group.members, so they hold only
// while this call runs.
void MsgCarrierForm::addGroupChat(MsgChatEntry* e, const MsgGroupChatInfo& group) {
    auto* header = new MsgHeadInfoWidget(m_requests);
    MsgHeadInfo h;
    h.name = group.name;
    h.id = group.id;
    h.chatType = group.chatType;
    h.headImage = group.headImage;
    h.signText = group.summary;
    h.createTime = group.createTime;
    const MsgGroupMemberInfo* creator = nullptr;
    const MsgGroupMemberInfo* manager = nullptr;
    for (auto it = group.members.cbegin(); it != group.members.cend(); ++it) {
        if (!creator && it.value().role == 0)
            creator = &it.value();
        if (!manager && it.value().role == 1)
            manager = &it.value();
    }
    h.creatorName = creator ? creator->name : QString();
    const QString me = getUserId();
    // With creator u1 and manager u2, those two may rename and u3 may not. A missing creator or
    // manager is compared as an empty id, so in a department no signed-in user with an id may
    // rename.
    h.canRename =
        me == (creator ? creator->userId : QString()) || me == (manager ? manager->userId : QString());
    h.groupHeader = true;
    header->setHeadInfo(h);
    ChatPageLink* link = makeGroupPage(group, header);
    if (link) {
        connect(link, &ChatPageLink::sigCloseBtnClick, this, &MsgCarrierForm::closeItemFromPage);
        connect(link, &ChatPageLink::sigUserItemClicked, this,
                &MsgCarrierForm::groupMemberListItemDoubleClicked);
        connect(link, &ChatPageLink::sigEmoticonBtnClicked, this, &MsgCarrierForm::handleEmoticonBtnClicked);
        connect(link, &ChatPageLink::sigChatBtmSendkeyChanged, this, &MsgCarrierForm::msgChatSendKeyChange);
    }
    placeMade(e, header, link);
}

// An OA conversation needs little from the window: besides the name and picture in the header,
// only the page's close button is connected.
void MsgCarrierForm::addOAChat(MsgChatEntry* e, const MsgOAChatInfo& app) {
    auto* header = new MsgHeadInfoWidget(m_requests);
    MsgHeadInfo h;
    h.name = app.name;
    h.id = app.id;
    h.chatType = app.chatType;
    h.headImage = app.headImage;
    header->setHeadInfo(h);
    ChatPageLink* link = makeOAPage(app, header);
    if (link)
        connect(link, &ChatPageLink::sigCloseBtnClick, this, &MsgCarrierForm::closeItemFromPage);
    placeMade(e, header, link);
}

void MsgCarrierForm::makeShownPage(bool showing) {
    if (m_placing || (!showing && (!isVisible() || isMinimized())))
        return;
    QWidget* shown = m_pageStack->currentWidget();
    if (!shown)
        return;
    for (MsgChatEntry* e : qAsConst(m_entries))
        if (!e->made && e->page == shown) {
            makePage(e);
            return;
        }
}

void MsgCarrierForm::makePage(MsgChatEntry* e) {
    // Set before the work starts, so that a call of makeShownPage from within it does not build
    // the same page twice.
    e->made = true;
    switch (e->chatType) {
    case 10001:
        addUserChat(e, userChatInfo(e->chatId));
        break;
    case 20001:
    case 20002: {
        MsgGroupChatInfo info;
        const bool found = e->chatType == 20001 ? fillGroupChatInfo(info, 20001, e->chatId)
                                                : fillDeptChatInfo(info, e->chatId);
        // The group left the cache (or the department the hub) after it was added: the page
        // still opens, under the name the entry has.
        if (!found) {
            info.chatType = e->chatType;
            info.id = e->chatId;
            info.name = e->name;
        }
        addGroupChat(e, info);
        break;
    }
    case 30001: {
        MsgOAChatInfo app;
        app.id = e->chatId;
        app.name = e->name;
        Im_UserListManager* hub = Im_UserListManager::instance();
        if (Im_OAItem* item = hub ? hub->findOAItem(e->chatId) : nullptr) {
            app.name = item->name();
            app.headImage = item->headImage();
        }
        addOAChat(e, app);
        break;
    }
    default:
        break;
    }
}

namespace {
// Puts `fresh` where `holder` is in the stack, showing it when the stand-in was shown.
void replaceInStack(QStackedWidget* stack, QWidget* holder, QWidget* fresh) {
    const int at = holder ? stack->indexOf(holder) : -1;
    if (at < 0) {
        stack->addWidget(fresh);
        return;
    }
    const bool shown = stack->currentWidget() == holder;
    stack->insertWidget(at, fresh);
    if (shown)
        stack->setCurrentWidget(fresh);
    stack->removeWidget(holder);
    holder->deleteLater();
}
} // namespace

void MsgCarrierForm::placeMade(MsgChatEntry* e, MsgHeadInfoWidget* header, ChatPageLink* link) {
    // Without a page library every conversation shows a blank page, so the stacks stay parallel.
    QWidget* page = link ? link->page() : new QWidget;
    m_placing = true;
    replaceInStack(m_headStack, e->headSlot, header);
    replaceInStack(m_pageStack, e->page, page);
    m_placing = false;
    e->header = header;
    e->headSlot = header;
    e->page = page;
    e->link = link;
    // Messages that came in before there was a page. The list is emptied before delivery, so
    // nothing is delivered twice if delivering leads back to this entry. With no link to take
    // them, they are dropped.
    const QList<QPair<int, MsgInformation>> waiting = std::move(e->waiting);
    e->waiting.clear();
    if (link)
        for (const auto& w : waiting)
            deliver(link, w.first, w.second);
}

void MsgCarrierForm::setTitle(const QString& title) {
    m_title = title;
    setWinTitle(title);
}

void MsgCarrierForm::updateWinTitle() {
    // One conversation lends the window its name, two or more share a general title, and with none
    // the old title stays.
    if (m_entries.size() == 1)
        setTitle(m_entries.first()->name);
    else if (m_entries.size() >= 2)
        setTitle(tr("多人会话中"));
}

// Turns both stacks to the entry; null is allowed and changes nothing. The current entry is not
// touched, that is the caller's part.
void MsgCarrierForm::showEntry(MsgChatEntry* entry) {
    if (!entry)
        return;
    if (entry->page)
        m_pageStack->setCurrentWidget(entry->page);
    if (entry->headSlot)
        m_headStack->setCurrentWidget(entry->headSlot);
    // Needed when the page was already the current one, as the stack then announces no change.
    makeShownPage();
}

// Takes an index into m_entries and ignores one out of range. The transfer side hears of the new
// peer before the stacks turn.
void MsgCarrierForm::changeChatStackSelectIndex(int index) {
    if (index < 0 || index >= m_entries.size())
        return;
    MsgChatEntry* e = m_entries.at(index);
    if (!e)
        return;
    emit m_transferNotifier.shownChatChanged(e->chatId);
    showEntry(e);
    if (e->page) {
        if (e->link)
            e->link->input()->setFocusReset();
        emit sigCarrierFormActivated();
        // Messages count as read only when the user has this window active, not when the page
        // changes behind another window.
        if (isActiveWindow())
            if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                emit hub->sigChatObjMsgReaded(UserChatWidgetType(e->chatType), e->chatId);
    }
}

// Shows a conversation and brings the window to the front, opening the conversation first if need
// be. The left bar goes to the recent chats beforehand. Here an open conversation becomes the
// current one even when m_keepCurrent is set.
void MsgCarrierForm::selectChat(int chatType, const QString& chatId) {
    if (m_platform->currentBarType() != ACTBAR_LATELY)
        m_actionBar->selectBar(ACTBAR_LATELY);
    int i = 0;
    if (indexOfChat(i, chatType, chatId)) {
        m_currentEntry = m_entries.at(i);
        changeChatStackSelectIndex(i);
    } else {
        addNewUserChatWinItem(chatType, chatId);
        // A conversation that could not be added leaves the current one as it was.
        if (MsgChatEntry* e = findChat(chatId, chatType)) {
            m_currentEntry = e;
            showEntry(e);
            emit m_transferNotifier.shownChatChanged(e->chatId);
        }
    }
    // The window shows this conversation below.
    makeShownPage(true);
    // The link exists only once the page has been made, which is why the focus is set after the
    // call above and not in the branch that adds the entry.
    if (m_currentEntry && m_currentEntry->link)
        m_currentEntry->link->input()->setFocusReset();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigChatObjMsgReaded(UserChatWidgetType(chatType), chatId);
    if (isMinimized())
        showNormal();
    else
        show();
    activateWindow();
    raise();
}

void MsgCarrierForm::showChat(int chatType, const QString& chatId) { selectChat(chatType, chatId); }

// Reports through wasOpen whether the conversation existed before the call. With m_keepCurrent set
// it still adds a missing one, but neither the current entry nor the stacks move.
void MsgCarrierForm::findOrAddChat(int chatType, const QString& chatId, bool& wasOpen) {
    int i = 0;
    wasOpen = indexOfChat(i, chatType, chatId);
    if (wasOpen) {
        if (m_keepCurrent)
            return;
        m_currentEntry = m_entries.at(i);
    } else {
        addNewUserChatWinItem(chatType, chatId);
        if (m_keepCurrent)
            return;
        if (MsgChatEntry* e = findChat(chatId, chatType))
            m_currentEntry = e;
    }
    // The search gives null when the conversation could not be added, and showEntry then leaves
    // the view alone.
    showEntry(findChat(chatId, chatType));
}

void MsgCarrierForm::addAndSelectChat(int chatType, const QString& chatId) {
    if (m_platform->currentBarType() != ACTBAR_LATELY)
        m_actionBar->selectBar(ACTBAR_LATELY);
    addNewUserChatWinItem(chatType, chatId);
    // New entries go to the front, so first() is the one just added. The stacks are not turned to
    // it here.
    if (!m_keepCurrent)
        m_currentEntry = m_entries.isEmpty() ? nullptr : m_entries.first();
}

// Returns false and leaves both arguments untouched when no conversation is current.
bool MsgCarrierForm::currentChatObj(int& chatType, QString& chatId) const {
    if (!m_currentEntry)
        return false;
    chatType = m_currentEntry->chatType;
    chatId = m_currentEntry->chatId;
    return true;
}

// Makes the detail page on first use and returns the same one afterwards, so callers need not care
// whether it has been shown yet.
MsgUnitDetailInfo* MsgCarrierForm::detailInfo() {
    if (!m_detailInfo) {
        m_detailInfo = new MsgUnitDetailInfo(m_requests, m_pages.stores, this);
        m_objInfoLayout->addWidget(m_detailInfo);
    }
    return m_detailInfo;
}

bool MsgCarrierForm::isChatPageShown() const { return m_subjectStack->currentWidget() == m_chatPage; }

void MsgCarrierForm::bringToFront() {
    m_actionBar->selectBar(ACTBAR_ORG);
    // show() alone would leave a minimised window in the task bar.
    if (isMinimized())
        showNormal();
    else
        show();
    activateWindow();
    raise();
}

// Drops one entry and schedules its widgets for deletion. The current entry is cleared first,
// since it would otherwise point at freed memory. The widgets stay on the stacks until the event
// loop deletes them; closeItem takes them off itself beforehand.
void MsgCarrierForm::removeChat(const QString& chatId, int chatType) {
    for (int i = 0; i < m_entries.size(); ++i) {
        MsgChatEntry* e = m_entries.at(i);
        if (e->chatId != chatId || e->chatType != chatType)
            continue;
        if (e == m_currentEntry)
            m_currentEntry = nullptr;
        if (e->headSlot)
            e->headSlot->deleteLater();
        if (e->page)
            e->page->deleteLater();
        m_entries.removeAt(i);
        delete e;
        return;
    }
}

// For a person, the transfers are asked about first, and CLOSE_CHECK_KEPT comes back with the
// conversation still open. Other types skip the question and return 1. Unlike closeItem, it
// neither chooses the next conversation nor closes an emptied window.
int MsgCarrierForm::closeChat(const QString& chatId, int chatType) {
    int result = 1;
    if (chatType == 10001) {
        result = m_windowOps.cancelPeerTransfers(chatId);
        if (result == CLOSE_CHECK_KEPT)
            return result;
    }
    removeChat(chatId, chatType);
    return result;
}

// A close announced on the hub arrives twice: directly at the window and again through the page's
// relay. The key of the first marks the second, so the user is not asked about the same transfers
// again. A press on the page's own close button finds no key and goes through.
void MsgCarrierForm::closeItemFromPage(int chatType, QString chatId) {
    if (!m_hubCloseKey.isEmpty() && m_hubCloseKey == closeKey(chatType, chatId))
        return;
    closeItem(chatType, chatId);
}

void MsgCarrierForm::slotHubCloseChatWin(UserChatWidgetType type, QString chatId) {
    m_hubCloseKey = closeKey(type, chatId);
    QPointer<MsgCarrierForm> self(this);
    // The pages' relays run within the same emission, so the key has to outlast this slot; a zero
    // timer clears it when the event loop next runs.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_hubCloseKey.clear();
    });
    closeItem(type, chatId);
}

// Closes one conversation and finds the one to go on with. Only type 10001 asks about running
// transfers, and a refusal leaves everything as it was. When the last conversation goes, the
// window closes with it.
void MsgCarrierForm::closeItem(int chatType, const QString& chatId) {
    MsgChatEntry* e = findChat(chatId, chatType);
    if (e) {
        const bool keep = chatType == 10001 && m_windowOps.cancelPeerTransfers(chatId) == CLOSE_CHECK_KEPT;
        if (!keep) {
            // Taken off at once because removeChat only schedules the deletion. The stack then
            // already shows the neighbour, whose page may be made right here, and the lookup below
            // sees the right widget.
            if (e->page)
                m_pageStack->removeWidget(e->page);
            if (e->headSlot)
                m_headStack->removeWidget(e->headSlot);
            // Frees the entry, so e must not be used past this line.
            removeChat(chatId, chatType);
            if (m_entries.isEmpty()) {
                close();
                return;
            }
            // True when the closed conversation was the current one, as removeChat cleared it, or
            // when none was current. Closing one in the background keeps the current entry.
            if (!m_entries.contains(m_currentEntry)) {
                m_currentEntry = nullptr;
                // A page that is already made names its conversation through its link. The list of
                // recent chats is told as well, so its selection follows the page in view.
                if (ChatPageLink* shown = ChatPageLink::of(m_pageStack->currentWidget())) {
                    m_currentEntry = findChat(shown->chatObjId(), shown->chatType());
                    if (Im_UserListManager* hub = Im_UserListManager::instance())
                        hub->selectLatelyEntry(shown->chatObjId(), shown->chatType());
                } else if (QWidget* shownPage = m_pageStack->currentWidget()) {
                    // A blank page, or a page not made yet, names its conversation through its
                    // entry.
                    for (MsgChatEntry* other : qAsConst(m_entries))
                        if (other->page == shownPage) {
                            m_currentEntry = other;
                            if (Im_UserListManager* hub = Im_UserListManager::instance())
                                hub->selectLatelyEntry(other->chatId, other->chatType);
                        }
                }
            }
        }
    }
    // Also reached when the conversation was not found or was kept. With exactly one left, its
    // name replaces the title for several conversations.
    if (m_entries.isEmpty())
        close();
    else if (m_entries.size() == 1)
        setTitle(m_entries.first()->name);
}

// With conversations open, the user may refuse because of running transfers; ignoring the event
// then keeps the window. The panel is reset and the closing announced only once the close is
// certain.
void MsgCarrierForm::closeEvent(QCloseEvent* e) {
    if (!m_entries.isEmpty() && m_windowOps.cancelAllTransfers() == CLOSE_CHECK_KEPT) {
        e->ignore();
        return;
    }
    m_windowOps.resetTransferPanel();
    emit m_carrierNotifier.closed();
    e->accept();
    QWidget::closeEvent(e);
}

// Activation of the window counts as reading the current conversation, provided the chat page and
// not the detail page is in view.
bool MsgCarrierForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        emit sigCarrierFormActivated();
        stopWindowFlash(this);
        // Without a current conversation, the hub is still called, with this type and an empty id.
        int type = 10001;
        QString id;
        if (m_currentEntry) {
            type = m_currentEntry->chatType;
            id = m_currentEntry->chatId;
            if (isChatPageShown()) {
                // From here on findOrAddChat and addAndSelectChat leave the current conversation
                // in place, so one added from outside does not push away what the user is reading.
                m_keepCurrent = true;
                if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
                    emit hub->sigChatObjMsgReaded(UserChatWidgetType(type), id);
            }
        }
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->selectLatelyEntry(id, type);
        // Put off until the event loop runs again, so the size does not change in the middle of
        // the activation.
        QTimer::singleShot(0, this, &MsgCarrierForm::resizeCarrierForm);
    }
    const bool handled = QWidget::event(e);
    // Shown, or restored from the task bar: the conversation in view gets its page now.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowStateChange)
        makeShownPage();
    return handled;
}

// Goes one pixel wider and back, for example 840 to 841 to 840, to force a new layout. Resizing
// straight to the present size would do nothing.
void MsgCarrierForm::resizeCarrierForm() {
    const QSize s = size();
    resize(s.width() + 1, s.height());
    resize(s);
}

void MsgCarrierForm::resizeEvent(QResizeEvent* e) {
    // Takes the look from the frame's real state, which also corrects the picture the button chose
    // on its own when it was clicked.
    if (isFrameMaximized())
        m_titleButtons->showRestoreLook();
    else
        m_titleButtons->showMaxLook();
    // The buttons are 75 wide, so in a window of 840 they start at 765 and end flush with the
    // right edge.
    m_titleButtons->move(e->size().width() - m_titleButtons->width(), 0);
    QWidget::resizeEvent(e);
}

QWidget* MsgCarrierForm::fileTransferContainer() { return m_fileListFrame; }

void MsgCarrierForm::setFileTransferPanelVisible(bool visible) { m_fileFrame->setVisible(visible); }

// Shows or hides the panel and changes the window's width by the panel's, so the conversation
// keeps its own. At 840 with a panel of 305, showing it gives 1145.
void MsgCarrierForm::toggleFileTransferPanel(bool show) {
    const int w = width();
    QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : w;
    m_fileFrame->setVisible(show);
    const int p = m_fileFrame->width();
    // Too little room on the primary screen leaves the width alone: with 1920 available, a window
    // wider than 1615 only has its inside divided anew. Without a screen, available equals w and
    // the width stays too.
    if (available - p < w)
        return;
    resize(show ? w + p : w - p, height());
}

// Cancels nothing itself; the request goes out through the transfer notifier, and the listener
// acts on it.
void MsgCarrierForm::slotCancelAllTransfer() { emit m_transferNotifier.cancelShownPeerAsked(); }
