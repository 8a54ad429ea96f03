#pragma once
// The application-wide signal hub: one object with the signals every subsystem emits and
// connects through. The sign-in creates it; instance() is valid from then on. Besides the
// relays it holds the presence rules (engine login/logout, the user's choice, idle auto-leave).
// Lives on the main thread; its slots run there.

#include "app/CommonTypes.h"
#include "app/SessionValues.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Records owned by other subsystems; carried by reference.
struct OrgPushParam;
struct ActGroupDetailMemRsp;
struct MsgInformation;
struct CreateTaskResultInfo;
struct LastChatRecord;
class HubEngineLink;
class LastChatRecordLookup;

class Qv_PublicSignal : public QObject {
    Q_OBJECT
public:
    // Without an engine link (in tests) every engine request is skipped; one given outlives the
    // hub and is connected to it at once. The newest chat records are read through `records`
    // (none: every conversation reads as empty), which outlives the hub too.
    explicit Qv_PublicSignal(QObject* parent = nullptr);
    explicit Qv_PublicSignal(HubEngineLink* engine, LastChatRecordLookup* records = nullptr,
                             QObject* parent = nullptr);
    ~Qv_PublicSignal() override;

    // Null before the sign-in made the hub; never creates it.
    static Qv_PublicSignal* instance();

    // The newest record of a conversation from the chat store table of `recordKind`
    // (1 private, 2 group, 3 application); empty when there is none.
    LastChatRecord newestRecord(int recordKind, const QString& chatObjId) const;
    HubEngineLink* engineLink() const { return m_engine; }
    LastChatRecordLookup* recordLookup() const { return m_records; }

public slots:
    void on_userLogin(int status, UserStatus loginstat, QString description);
    void on_userLogout();
    void on_setUserStatus(UserStatus status);
    void slotAutoLeaveSetUserStatus(UserStatus status);
    void on_getTrayToolTipContentChangeSig(int index, bool selectvalue);
    void on_getCloseVoiceSig();
    void on_sigCurrSignChange(QString sign);
    void on_getChatModelChangeSig(ChatModelType type);
    void on_getConversationDialogChangeSig(bool checked);
    void slotOpenChatWin(UserChatWidgetType type, QString id);

signals:
    // Presence, session and desktop.
    void sigUserStatusChange(UserStatus status);
    void sigLockButton();
    void sigChangeUserLogin();
    void sigUserOnLine(QString uid, int type);
    void sigShowReloginMessage(bool show);
    void sigTokenExpired();
    void sigForceUpdate();
    void sigQuit();
    void sigOpenMainDisplay();
    void sigChangeTrayToolTipContents(int index, bool selectvalue);
    void sigVoiceNoticeChange();
    void sigCloseVoice();
    void sigIdleTimeOnoff(bool state);
    void sigIdleTimeCountValue(int counttime);
    void sigCurrSignChange(QString sign);
    void sigHotkeyChange(int keytype, Qt::KeyboardModifiers modkey, int key, uint virtualKey);
    void sigHotkeyChangeResult(int keytype);
    void sigHotkeyCutscreenDone();
    void sig_showDockBadge(int count);
    void sig_moveInputMethodLocation();
    void sigGuideHelpClicked();
    void sigEndGuidePlat();

    // Organisation, contacts and groups.
    void sigLocalGroupAddToUserListMgr(QString id);
    void sigGroupChangeToUserListMgr(QString id);
    void sigGroupDeleteToUserListMgr(QString id);
    void sigGroupChange(int type, QString id);
    void sigPushOrgTOperate(const OrgPushParam& orgPushStr);
    void sigUserAddToUserListMgr(QString id);
    void sigUserInfoUpdate(QString id);
    void sigDeptInfoUpdate(QString id);
    void sigUserLeave(QString uid);
    void sig_getPushGroupChange(const ActGroupDetailMemRsp& resp);
    void sigReloadUserListManager();
    void sigUpdateCompanyInfo();
    void sigImChatObjInfo(QString id, ImChatUnitInfoOperType type);
    void sigImChatObjInfoUpd(QString id, ImChatUnitInfoOperType type);
    void sigDeleteLatestTreeItem(QString id, UserChatWidgetType userType);
    void sigSessionSettingChanged(QList<SettingContactInfo> settings);
    void sigSessionNoDisturbChanged(QString contactId, UserChatWidgetType contactType, bool isNoDisturb);

    // Chat.
    void sigOpenChatWin(UserChatWidgetType type, QString id);
    void sigCloseChatWin(UserChatWidgetType wintype, QString uid);
    void sigChatModelChange(ChatModelType type);
    void sigConversationDialogChange(bool checked);
    // Five-argument connections and emissions mean markSelect true.
    void sigLastSimpleChatMsg(QString chatObjId, UserChatWidgetType chatObjType, QString senderId,
                              QString msgBody, UserChatMsgType msgType, bool markSelect = true);
    void sigUpdateSimpleChatMsg(QString chatObjId, UserChatWidgetType chatObjType, QString senderId,
                                QString msgBody, UserChatMsgType msgType);
    void sigDeleteChatMsg(QString uid, UserChatWidgetType type);
    void sigUserMsgSendFail(QString msgid);
    void sigGroupMsgSendFail(QString msgid);
    void sigDlImgInTextMsg(const MsgInformation& msginfo);
    void sigChatObjMsgReaded(UserChatWidgetType type, QString id);
    void sigUnreadMsgNumUpdate(UserChatWidgetType type, QString chatObjId);
    void sigRefreshMsgUnreadNum(UserChatWidgetType type, QString id);
    void sigUpdateCellphoneApplyApp(bool value);

    // File transfer.
    void sigSendFiles(QString sid, QString filepath, FileTransferObjectType type);
    void sigSendFloder(QString sid, QString filepath);
    void sigSendOfflineFiles(QString sid, QString filepath, FileTransferObjectType type);
    void sigFileOfflineDownload(QString uid, QString filename, qulonglong size, QString url,
                                FileTransferObjectType type);
    void sigFileOnlineTransfer(int stat, QString uid, QString filepash, QString size);
    void sigFileOfflineTransfer(int stat, QString uid, QString filepash, qulonglong size, QString url,
                                QString fileId, FileTransferObjectType FTobjType);
    void sigNoShowFileOnlineTransfer(int stat, QString uid, QString filepash, QString size);
    void sigNoShowFileOfflineTransfer(int stat, QString uid, QString filepash, qulonglong size,
                                      FileTransferObjectType FTobjType);
    void sigAttachFileOperate(QString fileid, QString url, QString savepath, QString filename,
                              qulonglong filesize, int opetype, FileDownFromModule frommodule);
    void sigAttachFileDownFinish(QString fileid, QString filename, QString savepath, QString realsavepath,
                                 int opetype);

    // Tasks.
    void sigCloseTask(QStringList taskids);
    void sigRefreshTask(TaskUpdateType type, QStringList taskids);
    void sigRefreshTaskListForSync();
    void sigRefreshTaskListForOther();
    void sigDraftUpdate(QString draftId);
    void sigTaskReaded(QStringList taskids);
    void sigTaskListReaded(ETaskListType listType);
    void sigTaskReadedPush(QStringList taskids);
    void sigTaskListReadedPush(QString listType);
    void sigViewOtherTask(QString vuid);
    void sigViewTaskById(QString taskId);
    void sigViewTaskByShowid(QString showid);
    void sigSyncStatusChange(SyncStatus syncs);
    void sigSyncTaskAfterLoginFinished();
    void sigTaskUnreadNumUpdated(int unreadNum);
    void sigCreateNewTaskRes(CreateTaskResultInfo& info);
    void sigPageNeedSetUnSubmitAttachComment(QString taskid);
    void sigPageHasSetUnSubmitAttachComment(QString taskid);
    void sigOpenTaskOrPostDetail(QString id, int type);

    // Pages, navigation and mail.
    void link_to(QString title, QString id, QString viewType);
    void link_to_preview(QString id);
    void sigRefreshCultureWall();
    void sigInBoxSyncEnd();
    void sigEmailAddContact(QString id);
    void sigUpdateMainNavigationManage();
    void sigAppIsUpdated(EAppType appType);
    void sigSetNavigateItemUnReadFlagVisible(CheckType type, int nUnRead);
    void sigSetOperPanelItemSelected(CheckType type);

private:
    HubEngineLink* m_engine = nullptr;
    LastChatRecordLookup* const m_records;
};

// Emits sigLastSimpleChatMsg with the newest record of the conversation (markSelect true).
void announceLastChatMessage(int recordKind, const QString& chatObjId, UserChatWidgetType type);
// Emits sigUpdateSimpleChatMsg with the newest record; the record kind follows the type code.
void announceUpdatedChatMessage(const QString& chatObjId, UserChatWidgetType type);

// Registers the hub's argument types for queued connections; the main window calls it once.
void registerHubMetaTypes();
