#pragma once
// One conversation inside the chat window: the transcript of one chat object and the input to
// it. The base creates and wires the content area, tool bar, editor and bottom bar; the one-to-
// one, group and application pages lay them out. It holds records that arrive before the
// transcript has loaded, and carries the send road, resend, history paging, unread counts, the
// SMS prompt and the tool-bar actions.

#include "app/CommonTypes.h"
#include "app/MsgRecords.h"
#include "im/actions/ImActionRecords.h"
#include "im/chatwin/page/ChatPageInput.h"
#include "im/chatwin/page/ChatPagePeople.h"
#include "im/chatwin/page/ChatPageRecords.h"
#include "im/chatwin/page/ChatPageTranscript.h"
#include "im/chatwin/page/ChatPageTypes.h"
#include "org/GroupRecords.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>

class ActGetChatRecord;
class ActIMGetUnreadNum;
class ChatPageHead;
class ChatPageMemberList;
class ChatPageOps;
class Clock;
class DirectoryLookup;
class GroupManager;
class MsgChatBottomWidget;
class MsgContentWidget;
class MsgEditorWidget;
class MsgToolBarWidget;
class UserStoreSource;
struct ChatViewContext;

class MsgChatBaseControl : public QWidget,
                           public ChatPageTranscript,
                           public ChatPagePeople,
                           public ChatPageInput {
    Q_OBJECT
public:
    static constexpr int kMaxBodyBytes = 5120;
    static constexpr int kSmsPromptMs = 180000;

    // `ops` outlives the page. Its transcript is made with `context`; the page reads names, head
    // pictures and department members from the context's directory, and its editor fetches
    // pictures through the context's picture queue.
    MsgChatBaseControl(ChatPageHead* head, ChatPageOps& ops, const ChatViewContext& context,
                       QWidget* parent = nullptr);
    ~MsgChatBaseControl() override;

    // ChatPagePeople; the kinds of page override what they show.
    void changeUserStatus(int userState, int devType, QString userId) override;
    virtual void setUserHeadImage(QString headImage, QString userId);
    void currentUserOffline() override;
    void changeUserHeadImage(QString headImage, QString userId) override;
    void updateGroupInfo(MsgGroupChatInfo info) override;
    virtual void setGroupMemberState(MsgGroupChatInfo info, bool isMember);
    void updateMemberInfo(MsgChatUserInfo user) override;
    void setHeadSignText(const QString& text) override;
    void setHeadChatName(const QString& name) override;

    void setChatType(UserChatWidgetType type) { m_chatType = type; }
    UserChatWidgetType chatType() const { return m_chatType; }
    void setChatObjId(const QString& id) { m_chatObjId = id; }
    QString chatObjId() const { return m_chatObjId; }
    // ChatPageTranscript.
    bool isContentLoaded() const override { return m_contentLoaded; }
    void queueRecord(const MsgInformation& msg) override;
    void showChatRecord(const MsgInformation& msg) override;
    void showRecordByType(const MsgInformation& msg);
    void showSendFailed(const MsgInformation& msg) override;
    void showSendAck(const MsgInformation& msg) override;
    void showSysTip(const MsgInformation& msg) override;
    void showSysNotice(const MsgInformation& msg) override;
    void showCenterNotice(const MsgInformation& msg) override;
    void clearChatRecord() override;
    void refreshUnreadNum() override;
    void showSenderHead(const QString& headImage, const QString& userId) override;
    // ChatPageInput (and setFocusReset, a slot).
    QPoint toolBarPos() const override;
    void insertEmoticon(const QString& iconPath) override;
    void setSendKeyMode(ESendShortcutKeyType mode) override;
    void pasteScreenshot() override;

    // The font descriptor of a message body: compact JSON, keys in ascending order.
    static QString buildFontDescriptor(const MsgFontStyle& font, const QDateTime& time);
    // Emoticon sources as the wire carries them ("faceimages/[000]").
    static QString toWireImageSources(const QString& body);
    // Members of a new discussion group: the own user (creator) first, each id once.
    static QList<GroupMemberInfo> discussionGroupMembers(const QString& ownId, int chatType,
                                                         const QString& peerId, const QStringList& memberIds);
    static void imagesUploadedCallback(bool ok, const QString& key, const QString& html, void* context);
    static void historyLoadedCallback(const ActGetChatRecordRsp& rsp, void* context);
    // False once the page is destroyed; the loaders' callbacks check it.
    static bool isLivePage(const void* page);

    void onImagesUploaded(bool ok, const QString& msgId, const QString& html);
    void showHistoryRecords(const ActGetChatRecordRsp& rsp);

    // Parts and state, for the window and the tests.
    ChatPageHead* headInfo() const { return m_headInfo; }
    MsgContentWidget* contentWidget() const { return m_content; }
    MsgToolBarWidget* toolBar() const { return m_toolBar; }
    MsgEditorWidget* editor() const { return m_editor; }
    MsgChatBottomWidget* bottomBar() const { return m_bottom; }
    ChatPageMemberList* memberList() const { return m_memberList; }
    const MsgFontStyle& fontStyle() const { return m_fontStyle; }
    int pendingRecordCount() const { return m_pendingRecords.size(); }
    int runningImageUploads() const { return m_imageUploads.size(); }
    bool isHistoryLoading() const { return m_historyLoader != nullptr; }
    bool escClosesChat() const { return m_escClosesChat; }
    QTimer* smsPromptTimer() { return &m_smsPromptTimer; }
    // The clock of the send-to-phone and shake intervals (the system clock until set).
    void setClock(Clock* clock);

signals:
    void sigCloseBtnClick(UserChatWidgetType winType, QString uid);
    void sigUserItemClicked(QString uid);
    void sigEmoticonBtnClicked(bool checked);
    void sigChangeUserLeftListFirst(UserChatWidgetType winType, QString uid);
    void sigShakeWidget();
    void sigChatBtmSendkeyChanged(ESendShortcutKeyType keyValue);

public slots:
    void setFocusReset() override;
    void closeChatWin();
    void slotKeyEscShotcutActivated();
    void slotKeyEscModeChange(bool checked);
    void msgContentWebLoaded(bool loaded);
    void curFmtChanged(QTextCharFormat fmt);
    void handleSendMessage();
    void slotResendFailMsg(QString msgStr);
    void slotLoadMoreMsg();
    void slotOpenMsgMngr();
    void slotSoundPlayStart(QString chatObjId, UserChatWidgetType winType, QString msgId);
    void slotSoundPlayEnd(QString chatObjId, UserChatWidgetType winType, QString msgId);
    void slotActIMGetUnreadNumHandle(ActIMGetUnreadNumRsp rsp);
    void slotShowSmsPromptTimeout();
    void handleRecordBtnClicked();
    virtual void on_groupOperateFinished(bool isSucceed, QString grpId);
    void handleImageDoubleClicked(QString path);
    void handleFontSettingBtnClicked(bool checked);
    void handleScreenshotBtnClicked();
    void handleSendSmsBtnClicked();
    void handleCreateChatGroupBtnClicked();
    void handleSendEmailBtnClicked();
    void handleSendMsgToPhoneClicked();
    void fontSizeChanged(QString fontSize);
    void fontFamliyChanged(QFont f);
    void handleFontBoldBtnClicked(bool checked);
    void handleFontItalicBtnClicked(bool checked);
    void handleFontUnderlineBtnClicked(bool checked);
    void handleFontColorBtnClicked();
    void slotShotScreenFinished(bool isok);

protected:
    // Store kind of the send and resend roads: 1 for one-to-one, else 2.
    int sendStoreKind() const { return m_chatType == USER_CHAT_WIDGET ? 1 : 2; }
    void sendToEngine(const QString& msgId, int msgType, const QString& content);
    void startImageUpload(const QString& key, const QString& html);
    void writeFontSetting(const char* key, const QVariant& value);
    bool smsPromptWanted() const;
    // The chosen colour of the colour dialog; invalid when cancelled. Tests replace it.
    virtual QColor askColor(const QColor& current);
    void drawChatRecord(const MsgInformation& msg);
    // Older than every record shown (a record without a version never is).
    bool olderThanShown(const MsgInformation& msg) const;
    // Whether a record handed to the page (not read by it) has its place in the transcript: not
    // when it is older than the oldest one shown and stored ones lie between.
    bool joinsTranscript(const MsgInformation& msg);
    // A handed-over record older than every one shown waits for the rest of its batch; then the
    // waiting ones go on top, those that join.
    void holdOlder(const MsgInformation& msg);
    void placeOlderRecords();

    ChatPageHead* m_headInfo;
    ChatPageOps& m_ops;
    DirectoryLookup& m_directory;
    // The conversation's records and the recent conversations' rows.
    UserStoreSource& m_stores;
    Clock* m_clock;
    MsgContentWidget* m_content = nullptr;
    ChatPageMemberList* m_memberList = nullptr;
    MsgToolBarWidget* m_toolBar = nullptr;
    MsgEditorWidget* m_editor = nullptr;
    MsgChatBottomWidget* m_bottom = nullptr;
    bool m_screenshotRunning = false;
    MsgFontStyle m_fontStyle;
    QList<MsgInformation> m_pendingRecords;
    ActGetChatRecord* m_historyLoader = nullptr;
    // Keys of the picture uploads still running for outgoing messages.
    QStringList m_imageUploads;
    UserChatWidgetType m_chatType = USER_CHAT_WIDGET;
    QString m_chatObjId;
    bool m_contentLoaded = false;
    bool m_escClosesChat = true;
    qint64 m_lastPhoneNoticeMs = -1;
    ActIMGetUnreadNum* m_unreadAction = nullptr;
    bool m_unreadAskedAgain = false;
    QTimer m_smsPromptTimer;
    QList<MsgInformation> m_olderHeld;
    QTimer m_olderTimer;
};
