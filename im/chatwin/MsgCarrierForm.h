#pragma once
// The one chat window: the action bar and contact lists on the left, the open conversations
// (header and page each) or the detail page on the right, and the file-transfer panel. The chat
// manager drives it through its faces (ChatCarrier.h); the window owns every header and page.
// What it needs from above goes through ChatWindowOps.

#include "im/chatview/ChatViewContext.h"
#include "im/chatwin/ChatCarrierNotifier.h"
#include "im/chatwin/ChatCarrierRecords.h"
#include "im/chatwin/ChatCarrierTabs.h"
#include "im/chatwin/ChatCarrierTransfers.h"
#include "im/chatwin/ChatCarrierUpdates.h"
#include "im/chatwin/ChatWinTypes.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/MsgChatRecords.h"
#include "im/chatwin/page/MsgEditorFaceWidget.h"
#include "transfer/TransferWindowNotifier.h"
#include "ui/frame/ComWinWidget.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class ChatPageLink;
class ChatPageOps;
class ChatWinRequests;
class ChatWindowOps;
class LayTitleButtonWidget;
class MsgActionBarWidget;
class MsgHeadInfoWidget;
class MsgImPlatformWidget;
class MsgUnitDetailInfo;
class QFrame;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

class MsgCarrierForm : public ComWidget,
                       public ChatCarrierTabs,
                       public ChatCarrierRecords,
                       public ChatCarrierUpdates,
                       public ChatCarrierTransfers {
    Q_OBJECT
public:
    // `pageOps` serves every conversation page the window makes, `windowOps` the window itself,
    // `requests` its detail page and headers; all outlive the window. Its pages are made with
    // `pages`.
    MsgCarrierForm(ChatPageOps& pageOps, ChatWindowOps& windowOps, ChatWinRequests& requests,
                   const ChatViewContext& pages, QWidget* parent = nullptr);
    ~MsgCarrierForm() override;

    // Tells when the window has closed.
    ChatCarrierNotifier* carrierNotifier() { return &m_carrierNotifier; }

    // ChatCarrierTabs.
    bool hasChat(int chatType, const QString& chatId) const override;
    void findOrAddChat(int chatType, const QString& chatId, bool& wasOpen) override;
    void addAndSelectChat(int chatType, const QString& chatId) override;
    bool keepCurrentChat() const override { return m_keepCurrent; }
    void setKeepCurrentChat(bool keep) override { m_keepCurrent = keep; }
    bool currentChatObj(int& chatType, QString& chatId) const override;
    bool isChatPageShown() const override;
    void showChat(int chatType, const QString& chatId) override;
    void selectChat(int chatType, const QString& chatId) override;
    void bringToFront() override;
    void closeItem(int chatType, const QString& chatId) override;
    int closeChat(const QString& chatId, int chatType) override;
    // ChatCarrierRecords.
    void showRecvMsg(const MsgInformation& msg) override;
    void showSysTip(const MsgInformation& msg) override;
    void showSysNotice(const MsgInformation& msg) override;
    void showCenterNotice(const MsgInformation& msg) override;
    void applySendAck(const MsgInformation& msg) override;
    void refreshSentMsg(const MsgInformation& msg) override;
    void refreshUnreadNum(int chatType, const QString& chatId) override;
    void clearChatRecord(const QString& chatId) override { clearAppointWinChatRecord(chatId); }
    // ChatCarrierUpdates.
    void refreshChatAfterGroupCheck(int chatType, const QString& chatId) override;
    void updateTabItemInfo(int chatType, const QString& chatId) override;
    void applyUserStatus(const QString& userId, int state, int deviceType) override;
    void applyUserHeadImage(const QString& imagePath, const QString& userId) override;
    void applyUserInfoUpdate(const QString& id) override;
    void refreshOwnState() override;
    void refreshGroupChatsOnOwnState(int state) override;
    void insertShotIntoCurrentChat() override;
    // ChatCarrierTransfers.
    QWidget* fileTransferContainer() override;
    TransferWindowNotifier* transferNotifier() override { return &m_transferNotifier; }
    void toggleFileTransferPanel(bool show) override;
    void setFileTransferPanelVisible(bool visible) override;

    // Entries.
    MsgChatEntry* findChat(const QString& chatId, int chatType) const;
    bool indexOfChat(int& index, int chatType, const QString& chatId) const;
    void addNewUserChatWinItem(int chatType, const QString& chatId);
    void removeChat(const QString& chatId, int chatType);
    void updateWinTitle();
    void refreshGroupInfo(int chatType, const QString& chatId);
    QRect emoticonPopupRect() const;

    // For the owner and tests.
    const QList<MsgChatEntry*>& entries() const { return m_entries; }
    MsgChatEntry* currentEntry() const { return m_currentEntry; }
    QStackedWidget* pageStack() const { return m_pageStack; }
    QStackedWidget* headStack() const { return m_headStack; }
    QStackedWidget* subjectStack() const { return m_subjectStack; }
    MsgActionBarWidget* actionBar() const { return m_actionBar; }
    MsgImPlatformWidget* platform() const { return m_platform; }
    // Made on first use.
    MsgUnitDetailInfo* detailInfo();
    LayTitleButtonWidget* titleButtons() const { return m_titleButtons; }
    QFrame* fileFrame() const { return m_fileFrame; }
    MsgEditorFaceWidget* emoticonPopup() const { return m_emoticonPopup; }
    bool shakeRunning() const { return m_shakeStep <= 11; }
    QString windowTitleText() const { return m_title; }

signals:
    void sigCarrierFormActivated();

public slots:
    void changeChatStackSelectIndex(int index);
    void closeItemFromPage(int chatType, QString chatId);
    void slotHubCloseChatWin(UserChatWidgetType type, QString chatId);
    void slotCancelAllTransfer();
    void resizeCarrierForm();
    void shakeCarrierWidget();
    void slotShakeTimeout();
    void handleEmoticonBtnClicked(bool checked);
    void handleFocusOutSignal();
    void handleFaceLabelPressed(QString iconPath);
    void msgChatSendKeyChange(int keyValue);
    void showUserInfoWin(QString uid);
    void groupMemberListItemDoubleClicked(QString uid);
    void clearAppointWinChatRecord(QString uid);
    void slotMsgActBarSwitch(ImChat_ActBarType type);
    void slotImChatObjInfo(QString id, ImChatUnitInfoOperType type);
    void slotImChatObjInfoUpd(QString id, ImChatUnitInfoOperType type);

protected:
    // The page widget (no parent) of each kind of conversation, for its record and header, on
    // the window's page services; its link, or null for a blank page.
    virtual ChatPageLink* makeWhisperPage(const MsgChatUserInfo& user, MsgHeadInfoWidget* header);
    virtual ChatPageLink* makeGroupPage(const MsgGroupChatInfo& group, MsgHeadInfoWidget* header);
    virtual ChatPageLink* makeOAPage(const MsgOAChatInfo& app, MsgHeadInfoWidget* header);
    // The emoticon panel (no parent), made when it is first asked for.
    virtual MsgEditorFaceWidget* makeEmoticonPopup();

    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The routing operation that handed a record to a conversation.
    enum RecordOp { RecvOp, CenterOp, SentFailedOp, AckOp, SysTipOp, SysNoticeOp };

    void buildForm();
    void initShakeTimer();
    void startShake();
    MsgChatUserInfo userChatInfo(const QString& userId) const;
    void addUserChat(MsgChatEntry* e, const MsgChatUserInfo& user);
    void addGroupChat(MsgChatEntry* e, const MsgGroupChatInfo& group);
    void addOAChat(MsgChatEntry* e, const MsgOAChatInfo& app);
    void insertEntry(int chatType, const QString& chatId, const QString& name);
    bool fillGroupChatInfo(MsgGroupChatInfo& info, int chatType, const QString& groupId);
    bool fillDeptChatInfo(MsgGroupChatInfo& info, const QString& deptId);
    void showEntry(MsgChatEntry* entry);
    // Makes the header and page of the conversation the page stack shows, when it has none yet
    // and the window is on screen (or, with `showing`, about to be).
    void makeShownPage(bool showing = false);
    void makePage(MsgChatEntry* e);
    // Puts the made header and page in place of the stand-ins and gives the page what waited.
    void placeMade(MsgChatEntry* e, MsgHeadInfoWidget* header, ChatPageLink* link);
    // Gives the record to its conversation's page, or keeps it for a page not made yet; false
    // when the conversation is not open or has a blank page.
    bool handOver(RecordOp op, const MsgInformation& msg);
    void deliver(ChatPageLink* page, int op, const MsgInformation& msg);
    void flash(const MsgInformation& msg, bool honourReadMark);
    QList<ChatPageLink*> pageLinks() const;
    void setTitle(const QString& title);

    ChatPageOps& m_pageOps;
    ChatWindowOps& m_windowOps;
    ChatWinRequests& m_requests;
    // What its pages are made with.
    const ChatViewContext m_pages;
    QList<MsgChatEntry*> m_entries;
    MsgChatEntry* m_currentEntry = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    QStackedWidget* m_headStack = nullptr;
    QStackedWidget* m_subjectStack = nullptr;
    QWidget* m_chatPage = nullptr;
    QWidget* m_objInfoPage = nullptr;
    QVBoxLayout* m_actionBarLayout = nullptr;
    QVBoxLayout* m_leftLayout = nullptr;
    QVBoxLayout* m_headLayout = nullptr;
    QVBoxLayout* m_rightLayout = nullptr;
    QVBoxLayout* m_objInfoLayout = nullptr;
    QFrame* m_fileFrame = nullptr;
    TransferWindowNotifier m_transferNotifier;
    ChatCarrierNotifier m_carrierNotifier;
    QFrame* m_fileListFrame = nullptr;
    bool m_keepCurrent = false;
    MsgActionBarWidget* m_actionBar = nullptr;
    MsgImPlatformWidget* m_platform = nullptr;
    MsgUnitDetailInfo* m_detailInfo = nullptr;
    LayTitleButtonWidget* m_titleButtons = nullptr;
    QPointer<MsgEditorFaceWidget> m_emoticonPopup;
    QTimer* m_shakeTimer = nullptr;
    int m_shakeStep = 12;
    QPoint m_shakeOrigin;
    QString m_title;
    // The conversation the hub asked to close in this turn of the event loop; every page relays
    // that request, and only the first may act on it.
    QString m_hubCloseKey;
    // Set while a made page takes its stand-in's place in the stacks.
    bool m_placing = false;
};
