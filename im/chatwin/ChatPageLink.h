#pragma once
// What the chat window asks of a conversation page. The page classes live in their own library;
// each is handed to the window with one of these links, a child of the page widget, which
// forwards the calls and relays the page's signals. The window never includes a page class.

#include "app/MsgRecords.h"
#include "im/chatwin/MsgChatRecords.h"

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

class ChatPageLink : public QObject {
    Q_OBJECT
public:
    explicit ChatPageLink(QWidget* page);
    ~ChatPageLink() override;

    QWidget* page() const { return m_page; }
    // The link of a page widget, or null for a widget that is not a conversation page.
    static ChatPageLink* of(QWidget* page);

    virtual int chatType() const = 0;
    virtual QString chatObjId() const = 0;
    virtual bool isContentLoaded() const = 0;
    virtual void setFocusReset() = 0;
    virtual void queueRecord(const MsgInformation& msg) = 0;
    virtual void showChatRecord(const MsgInformation& msg) = 0;
    virtual void showCenterNotice(const MsgInformation& msg) = 0;
    virtual void showSendFailed(const MsgInformation& msg) = 0;
    virtual void showSendAck(const MsgInformation& msg) = 0;
    virtual void showSysTip(const MsgInformation& msg) = 0;
    virtual void showSysNotice(const MsgInformation& msg) = 0;
    virtual void refreshUnreadNum(const QString& text) = 0;
    virtual void changeUserStatus(int state, int device, const QString& uid) = 0;
    virtual void currentUserOffline() = 0;
    virtual void changeUserHeadImage(const QString& path, const QString& uid) = 0;
    virtual void setHeadSignText(const QString& text) = 0;
    virtual void setHeadChatName(const QString& name) = 0;
    virtual void updateMemberInfo(const MsgChatUserInfo& user) = 0;
    virtual void updateGroupInfo(const MsgGroupChatInfo& info) = 0;
    virtual void pasteScreenshot() = 0;
    virtual void insertEmoticon(const QString& iconPath) = 0;
    virtual void setSendKeyMode(int mode) = 0;
    virtual void clearChatRecord() = 0;
    // Where the page's tool bar starts, in the page's coordinates.
    virtual QPoint toolBarPos() const = 0;

signals:
    void sigCloseBtnClick(int chatType, QString chatId);
    void sigUserItemClicked(QString uid);
    void sigEmoticonBtnClicked(bool checked);
    void sigShakeWidget();
    void sigChatBtmSendkeyChanged(int mode);

private:
    QWidget* m_page;
};
