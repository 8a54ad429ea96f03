#include "im/chatwin/ShowGroupMsgUnReadUserList.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/actions/ActIMGetUnreadUser.h"
#include "ui/frame/FlowLayout.h"
#include "ui/frame/MessageBoxes.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

ShowGroupMsgUnReadUserList::ShowGroupMsgUnReadUserList(QWidget* parent) : ComWidget(parent) {
    QWidget* central = centralWidget();
    if (central->objectName().isEmpty())
        central->setObjectName(QStringLiteral("ShowGroupMsgUnReadUserList"));
    central->resize(400, 300);
    central->setWindowTitle(tr("消息接收人列表"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_3"));
    contents->setGeometry(0, 0, 381, 281);
    auto* column = new QVBoxLayout(contents);
    m_unreadLabel = new QLabel(tr("未读"), contents);
    m_unreadLabel->setObjectName(QStringLiteral("label_unread"));
    m_unreadLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_unreadArea = new QWidget(contents);
    m_unreadArea->setObjectName(QStringLiteral("widget_unread_users"));
    m_readLabel = new QLabel(tr("已读"), contents);
    m_readLabel->setObjectName(QStringLiteral("label_readed"));
    m_readLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_readArea = new QWidget(contents);
    m_readArea->setObjectName(QStringLiteral("widget_readed_users"));
    column->addWidget(m_unreadLabel);
    column->addWidget(m_unreadArea);
    column->addWidget(m_readLabel);
    column->addWidget(m_readArea);
    scroll->setWidget(contents);
    layout->addWidget(scroll);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
    setWinTitle(tr("消息接收人列表"));
    resize(660, 490);

    m_getUnreadUser = new ActIMGetUnreadUser;
    connect(m_getUnreadUser, &ActIMGetUnreadUser::sigGetHttpResult, this,
            &ShowGroupMsgUnReadUserList::slotActIMGetUnreadUserHandle);
    m_unreadLayout = new FlowLayout(-1, -1, -1);
    m_readLayout = new FlowLayout(-1, -1, -1);
    m_unreadArea->setLayout(m_unreadLayout);
    m_readArea->setLayout(m_readLayout);
}

ShowGroupMsgUnReadUserList::~ShowGroupMsgUnReadUserList() {
    m_getUnreadUser->deleteLater();
    for (UserHead* head : qAsConst(m_userHeads))
        head->deleteLater();
}

bool ShowGroupMsgUnReadUserList::queryUnreadUsers(const QString& msgId, const QString& chatObjId,
                                                  UserChatWidgetType type) {
    m_msgId = msgId;
    m_chatObjId = chatObjId;
    m_chatType = type;
    m_getUnreadUser->setParam(QStringList{msgId}, type);
    m_getUnreadUser->start();
    return true;
}

void ShowGroupMsgUnReadUserList::slotActIMGetUnreadUserHandle(ActIMGetUnreadUserRsp rsp) {
    const bool good = rsp.success && !rsp.listUnreadUser.isEmpty();
    Im_UserListManager* hub = Im_UserListManager::instance();
    QString message;
    if (good && hub && hub->isInitFinished()) {
        const IMUnreadUserInfo& first = rsp.listUnreadUser.first();
        userListMgrInitFin(first.unreadUsers, first.readUsers);
        return;
    }
    message = good ? tr("组织结构未初始化，请稍后重试！") : rsp.msg;
    execCloseBox(this, tr("提示"), message, 1);
    close();
}

void ShowGroupMsgUnReadUserList::userListMgrInitFin(QStringList unreadUsers, QStringList readedUsers) {
    m_unreadUsers.clear();
    m_readUsers.clear();
    Im_UserListManager* hub = Im_UserListManager::instance();
    auto collect = [hub](const QStringList& ids, QList<UserHeadInfo>& out) {
        if (!hub)
            return;
        for (const QString& id : ids) {
            // An id the hub has no item for, not even a placeholder, is left out.
            Im_UserItemData* item = hub->getUserItem(id);
            if (!item)
                continue;
            out.append(UserHeadInfo{item->id(), item->name(), item->headImage()});
        }
    };
    collect(unreadUsers, m_unreadUsers);
    collect(readedUsers, m_readUsers);
    for (UserHead* head : qAsConst(m_userHeads))
        head->deleteLater();
    m_userHeads.clear();
    for (const UserHeadInfo& info : qAsConst(m_unreadUsers)) {
        auto* head = new UserHead(info);
        m_unreadLayout->addWidget(head);
        m_userHeads.append(head);
    }
    for (const UserHeadInfo& info : qAsConst(m_readUsers)) {
        auto* head = new UserHead(info);
        m_readLayout->addWidget(head);
        m_userHeads.append(head);
    }
    m_unreadLabel->setText(tr("未读（%1）").arg(m_unreadUsers.size()));
    m_readLabel->setText(tr("已读（%1）").arg(m_readUsers.size()));
    m_unreadLabel->setVisible(!m_unreadUsers.isEmpty());
    m_unreadArea->setVisible(!m_unreadUsers.isEmpty());
    m_readLabel->setVisible(!m_readUsers.isEmpty());
    m_readArea->setVisible(!m_readUsers.isEmpty());
    show();
}

void ShowGroupMsgUnReadUserList::showReaders(const QString& msgId, const QString& chatObjId, int chatType) {
    queryUnreadUsers(msgId, chatObjId, UserChatWidgetType(chatType));
}

void ShowGroupMsgUnReadUserList::raiseWindow() {
    activateWindow();
    raise();
    if (isMinimized())
        showNormal();
}
