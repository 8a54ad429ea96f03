#pragma once
// The one object between the messaging side of the client and the chat window. It takes the
// synchronised batches, the engine's acknowledgements and reminders, the contacts hub's and the
// signal hub's requests and the file-transfer reports; it decides what is stored, which
// conversation an event belongs to, whether the chat window is made or brought forward, and what
// the window is told. At most one chat window exists; the manager makes it on demand and deletes
// it when it closes. Group details fetched while the window is open are cached here.
//
// The implementation is split by concern: window life, requests and the group cache (this
// file's .cpp), received routing (Routing), acknowledgements and forwarding (Acks), and the
// file-transfer notices (Files). GUI thread only; other threads' signals arrive queued.

#include "app/CommonTypes.h"
#include "app/ImRecords.h"
#include "app/MsgRecords.h"
#include "app/RunningRequest.h"
#include "app/SessionValues.h"
#include "im/chatview/ChatViewContext.h"
#include "im/chatwin/ChatCarrier.h"
#include "im/chatwin/ChatGroupInfo.h"
#include "im/chatwin/ServerChatWinRequests.h"
#include "transfer/Downloader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class ChatCarrierRecords;
class ChatDirectory;
class ChatNoticeOps;
class ChatPageOps;
class ChatWindowOps;
class ChatNoticePopup;
class ChatSender;
class HubChatDirectory;
class Im_UserListManager;
class ImSyncMngr;
class MsgShotImgDownload;
class Qv_PublicSignal;
class ZulMsgManager;
struct ActGroupDetailMemRsp;

class MsgChatManager : public QObject {
    Q_OBJECT
public:
    // One pending group-detail request and what waits for it.
    struct GroupDetailLookup {
        QList<ActRecordInfo> recvSync;  // origin 1
        QList<ActRecordInfo> recvEarly; // origin 0
        QList<ActRecordInfo> forwards;
        RunningRequest action;
        QString groupId;
        int purpose = 0;
    };
    // Purposes of a lookup.
    enum LookupPurpose {
        LookupOpenFromHub = 1,
        LookupOpenFromSignal = 2,
        LookupReceived = 3,
        LookupForward = 4,
        LookupGroupChanged = 6,
        LookupGroupChecked = 7,
    };

    static constexpr int kWindowWidth = 700;
    static constexpr int kWindowHeight = 480;
    static constexpr int kNoticeMs = 5000;
    static constexpr int kDeptRetryMs = 500;
    static constexpr int kMaxResends = 3;

    // A group-detail answer, given once to the callback with the context it was started with.
    using GroupDetailCallback = void (*)(const ActGroupDetailMemRsp* reply, void* context);

    // Where the manager's events come from; each may be null (nothing arrives from it).
    struct Sources {
        // The synchronised batches.
        ImSyncMngr* sync = nullptr;
        // The acknowledgements, reminders and presences; it sends when no sender is given.
        ZulMsgManager* engine = nullptr;
        // The signal hub's requests and file-transfer reports; what the manager announces goes
        // there too.
        Qv_PublicSignal* hub = nullptr;
        // The contacts hub's requests to open the chat window or a conversation, and its loading.
        Im_UserListManager* contacts = nullptr;
        // The head pictures fetched for colleagues.
        Downloader* downloads = nullptr;
    };

    // `notices` alerts the user (null: no pop-ups, no sounds). The window it makes and its pages
    // are made with `window`; the messages' names and head images are read from its directory and
    // received pictures are fetched through its picture queue. The conversation pages of that
    // window are served by `pageOps`, the window itself by `windowOps`: without both no window is
    // made. Its events come from `sources`. Without a directory the running contacts hub's
    // lookups are used, without a sender the sources' engine sends (none: nothing is sent). The
    // profiles its windows ask for queue their uncached head icons in `icons` (null: nowhere).
    // All outlive it.
    MsgChatManager(ChatNoticeOps* notices, const ChatViewContext& window, ChatPageOps* pageOps,
                   ChatWindowOps* windowOps, const Sources& sources, IconDownloads* icons,
                   ChatDirectory* directory = nullptr, ChatSender* sender = nullptr,
                   QObject* parent = nullptr);
    ~MsgChatManager() override;

    ChatPageOps* pageOps() const { return m_pageOps; }
    ChatWindowOps* windowOps() const { return m_windowOps; }

    static MsgChatManager* instance();

    // The lookups the manager decides by; the file transfers of its window use them too.
    ChatDirectory& directory() const { return *m_directory; }
    // Where its messages' names are read; its window and pages read the same.
    DirectoryLookup& directoryLookup() const { return m_directoryLookup; }
    // The stores it and its window read and write.
    UserStoreSource& stores() const { return m_window.stores; }

    // The one chat window, null when none is open.
    const ChatCarrier* carrierForm() const;
    QWidget* carrierWidget() const { return carrierForm() ? carrierForm()->widget : nullptr; }
    bool groupInfoFor(const QString& id, ChatGroupInfo& out) const;
    int closeChatItem(const QString& id, int kind, int index);
    bool isCurrentWhisperWith(const QString& id, int kind) const;
    bool isChatOpen(int kind, const QString& id) const;
    void forwardMsg(const QString& msgId, int sourceKind, int targetKind, const QString& targetId);
    // Opens (or makes) the chat window with the conversation, as a received message does.
    void showChatWinForRecvChatMsg(int kind, const QString& id, bool& wasOpen);

    // The image of the conversation-in-view tests.
    bool isChatInFront(int kind, const QString& id) const;
    bool isChatInView(int kind, const QString& id) const;

    // For tests and the history of a run: what is pending.
    int groupLookupCount() const { return m_lookups.size(); }
    int lookupPurpose(const QString& groupId) const;
    int heldCount(MsgOriginProperty origin) const;
    int noticeCount() const { return m_notices.size(); }
    int resendCount(const QString& msgId) const { return m_resendCounts.value(msgId, -1); }
    int imageDownloadCount() const { return m_imgDownloads.size(); }

    // The text of a notice pop-up: image tags as "[表情]" (built-in) or "[图片]".
    static QString noticeTextFromHtml(const QString& html);

public slots:
    // Window life and requests.
    void slotOpenImChat();
    void recvShowUserChatWinSig(int type, QString id);
    void slotShowUserChatWin(int type, QString id);
    void slotNoticeMessageClick(QString id, int type);
    void slotUpdateDeptGroup() {}
    void closeCarrierForm();
    void slotGroupChange(int type, QString id);

    // Events passed to the window.
    void recvChangeUserSatus(QString uid, int userstate, int devtp);
    void recvCurrentUserChangeState(UserStatus state);
    void recvOtherUserHeadImgChange(QString userId, DownloadRsp rsp);
    void slotUserInfoUpdate(QString id);
    void slotHotkeyCutscreenDone();
    void slotChatRecordDeleted(QString chatId);
    void slotDlImgInTextMsg(const MsgInformation& msginfo);

    // Received routing.
    void slotRecvMsg(QList<ActRecordInfo> msgList, MsgOriginProperty mProperty);
    void recvOrgTreeInitFinish();
    void recvDealWithUncheckedRecords(QList<ActRecordInfo>& unCheckedRecordsList,
                                      MsgOriginProperty mProperty);
    void slotHandleUnCheckRecord();
    void slotRecvRemindMsg(QString sid, int type, int devtp);
    void slotChatObjMsgReaded(UserChatWidgetType type, QString id);
    void slotRefreshMsgUnreadNum(UserChatWidgetType type, QString id);
    void slotCloseMessageNotice();

    // Acknowledgements and failures.
    void slotUserChatResp(QString msgid, int errorno, QString newMsgId = QString(), qlonglong createTime = 0,
                          qlonglong version = 0, qlonglong preVer = 0, int unreadNum = -1);
    void slotGroupChatResp(QString msgid, int errorno, QString newMsgId = QString(), qlonglong createTime = 0,
                           qlonglong version = 0, qlonglong preVer = 0, int unreadNum = -1);
    void slotDeptChatResp(QString msgid, int errorno, QString newMsgId = QString(), qlonglong createTime = 0,
                          qlonglong version = 0, qlonglong preVer = 0, int unreadNum = -1);
    void slotUserMsgSendFail(QString msgid);
    void slotGroupMsgSendFail(QString msgid);

    // File-transfer reports.
    void slotFileOnlineTransfer(int stat, QString uid, QString filepath, QString size);
    void slotFileOfflineTransfer(int stat, QString uid, QString filepath, qulonglong size, QString url,
                                 QString fileId, FileTransferObjectType ftObjType);
    void slotNoShowOnlineTransfer(int stat, QString uid, QString filepath, QString size);
    void slotNoShowOfflineTransfer(int stat, QString uid, QString filepath, qulonglong size,
                                   FileTransferObjectType ftObjType);

protected:
    // The one chat window, made without parent (no widget: none made); the manager deletes it.
    virtual ChatCarrier makeCarrierForm();
    // Starts a group-detail request (store first, then the server) that answers once through
    // `callback(reply, context)`, possibly before it returns. Letting the returned request go
    // means no answer comes.
    virtual RunningRequest startGroupDetail(const QString& groupId, GroupDetailCallback callback,
                                            void* context);

private:
    enum class AckKind { Private, Group, Dept };

    void connectSources();
    const ChatCarrier* createCarrier();
    // The records face of the window, null when none is open: all that routing, acknowledgements
    // and file notices hand it.
    ChatCarrierRecords* carrierRecords() const;
    void openChat(int kind, const QString& id);
    void restoreIfMinimized();
    bool currentChat(int& kind, QString& id) const;

    // Group cache and lookups.
    GroupDetailLookup* findLookup(const QString& groupId) const;
    GroupDetailLookup* createLookup(int purpose, const QString& groupId);
    void requestGroupDetail(int purpose, const QString& groupId);
    void startLookup(GroupDetailLookup* lookup);
    void queueRecordForGroup(int purpose, const QString& groupId, const ActRecordInfo& record, int origin);
    static void groupDetailCallback(const ActGroupDetailMemRsp* reply, void* context);
    void onGroupDetailResult(const ActGroupDetailMemRsp& reply);
    void onGroupDetailReady(const ChatGroupInfo& group);
    void dropGroupLookup(const QString& groupId, const QString& why);
    void clearGroupLookups(const QString& why);
    void deleteLookup(GroupDetailLookup* lookup);
    static void imgDownloadFinished(const QString& key, const QString& html, void* context);
    void removeImgDownload(const QString& key);

    // Routing.
    void routeGroupRecord(const ActRecordInfo& record, const ChatGroupInfo& group, int origin);
    void dispatchRecvMsg(const MsgInformation& msg, int origin);
    void RecvOnlineMsgNoDisturb(const MsgInformation& msg, int origin);
    void RecvOnlineReadedMsg(const MsgInformation& msg, int origin);
    void RecvOnlineUnreadMsg(const MsgInformation& msg, int origin);
    void drawMessage(const MsgInformation& msg);
    void showMsgNotice(const QString& id, int kind, const QString& text, const QString& photo,
                       const QString& title);
    void announceLast(const MsgInformation& msg, bool markSelect);
    void playSound(const QString& resource);

    // Acknowledgements and forwarding.
    void applyChatResp(AckKind ack, const QString& msgid, int errorno, const QString& newMsgId,
                       qlonglong createTime, qlonglong version, qlonglong preVer, int unreadNum);
    void giveUpMessage(MsgInformation& msg, int kind, const QString& failText);
    void sendForwardedRecord(ActRecordInfo record, const QString& targetId, int kind);
    void sendByKind(int kind, const QString& chatId, int msgType, const QString& uuid, const QString& body);
    void reportForwardFailure(const QString& why);

    // File notices.
    void storeAndShowFileNotice(const MsgSendInfo& record);
    void storeLocalNotice(const MsgInformation& msg);
    bool knowsConversation(int kind, const QString& id) const;

    ChatSender* chatSender() const;

    ChatNoticeOps* m_noticeOps = nullptr;
    // What its window is made with.
    const ChatViewContext m_window;
    ChatPageOps* m_pageOps = nullptr;
    ChatWindowOps* m_windowOps = nullptr;
    const Sources m_sources;
    // The requests of the windows it makes.
    ServerChatWinRequests m_chatWinRequests;
    DirectoryLookup& m_directoryLookup;
    std::unique_ptr<HubChatDirectory> m_hubDirectory;
    ChatDirectory* m_directory = nullptr;
    ChatSender* m_sender = nullptr;
    QList<ChatCarrier> m_windows;
    bool m_contactsReady = false;
    QList<ActRecordInfo> m_heldSync;  // origin 1, and department records waiting for a retry
    QList<ActRecordInfo> m_heldEarly; // origin 0
    QList<MsgShotImgDownload*> m_imgDownloads;
    QList<ChatNoticePopup*> m_notices;
    QMap<QString, qint32> m_resendCounts;
    QMap<QString, ChatGroupInfo> m_groupCache;
    QList<GroupDetailLookup*> m_lookups;
};
