#pragma once
// Keeps the signed-in user's chat stores in step with the messaging server and hands every
// newly learnt record to the chat view: the conversation sync once per login (changed
// conversations, their latest messages, read states, the newest unread messages), the message
// sync of each kind whenever the engine announces a message, and the filling of gaps in the
// stored history, one page of 50 at a time, conversation by conversation.
//
// Lives on the main thread; replies of the private and group kinds and of the conversation sync
// are stored by jobs on the manager's own thread pool, OA replies on the main thread. Follow-ups of a
// job come back as queued calls.

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>

#include "app/CommonTypes.h"
#include "app/ImRecords.h"
#include "app/SessionValues.h"
#include "im/actions/ImActionRecords.h"

class ActIMSyncGroupAllMsg;
class ActIMSyncGroupBetweenVer;
class ActIMSyncPrivateAllMsg;
class ActIMSyncPrivateBetweenVer;
class ActImSyncContactInfo;
class ActImSyncOAAllMsg;
class ActImSyncOaBetweenVer;
class UserStoreSource;
class ZulMsgManager;

Q_DECLARE_METATYPE(IMSyncContactInfo)
Q_DECLARE_METATYPE(IMSyncReadedInfo)

class ImSyncMngr : public QObject {
    Q_OBJECT
public:
    // Milliseconds since the epoch; the gap filling's 24-hour rule reads it.
    using Clock = std::function<qint64()>;

    // The first manager made and still alive (the workplace's), or null.
    static ImSyncMngr* instance();
    // Stores what it brings in `stores` and listens to `engine` (may be null: then no notice
    // arrives); `stores` outlives it.
    ImSyncMngr(UserStoreSource& stores, ZulMsgManager* engine);
    ~ImSyncMngr() override;

    void syncInit();
    void syncContact();

    void setClock(Clock clock); // tests
    // The conversations still to be checked for gaps; tests.
    int earlyQueueSize() const;

signals:
    void sigRecvMsg(QList<ActRecordInfo> msgLlist, MsgOriginProperty mProperty);
    void sigRecvContactInfo(QList<IMSyncContactInfo> listContactInfo, QList<IMSyncReadedInfo> listReadedInfo);
    void sigGetContactFinish();

public slots:
    void on_userLogin(int status, UserStatus loginstat, QString describe);
    void on_recvUserMsgNotify(QString msgId, qlonglong msgVer);
    void on_recvGroupMsgNotify(QString msgId, qlonglong msgVer);
    void on_recvOAMsgNotify(QString msgId, qlonglong msgVer);
    void on_recvMsgNotify(QString msgId, qlonglong msgVer, int sessionType);
    void on_recvIMMsgReadedNotify(QString id, UserChatWidgetType chatType, qlonglong version, int size);
    void syncPrivateMsg();
    void syncGroupMsg();
    void syncOAMsg();
    void syncEarlyRecords();
    void slotSyncContactEnd();
    void slotActGetContact(ActIMSyncContactRsp rsp);

private:
    enum Kind { KindPrivate = 1, KindGroup = 2, KindOa = 3 };

    void startGetPrivateBetweenVar(const ActContactInfo& contact, qint64 msgVersion);
    void startGetGrpBetweenVar(const ActContactInfo& contact, qint64 msgVersion);
    void startGetOABetweenVar(const ActContactInfo& contact, qint64 msgVersion);
    static void actGetPrivateMsgCb(const ActIMSyncPrivateAllMsgRsp& rsp, void* userData);
    static void actGetPrivateUnreadCb(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData);
    static void actGetPrivateEarlyRecordCb(const ActIMSyncPrivateBetweenVerRsp& rsp, void* userData);

    void processContacts(const ActIMSyncContactRsp& rsp);
    void processMessages(bool success, const QList<ActRecordInfo>& records, int kind);
    void processUnread(bool success, const QList<ActRecordInfo>& records, qint64 nextVersion, int kind,
                       const QString& chatObjectId);
    void processEarly(bool success, const QList<ActRecordInfo>& records, qint64 nextVersion,
                      qint64 rightVersion, int kind);
    void dropPrivateUnreadAct(const QString& chatObjectId);
    void queueSlot(void (ImSyncMngr::*step)());
    static ActIMSyncBetweenVerReq unreadRequest(const ActContactInfo& contact, qint64 msgVersion);

    UserStoreSource& m_stores;
    std::atomic_bool m_contactSynced{false};
    std::atomic_bool m_grpMsgPending{false};
    std::atomic_bool m_priMsgPending{false};
    std::atomic_bool m_oaMsgPending{false};
    ActImSyncContactInfo* m_contactAct = nullptr;
    QList<ActIMSyncPrivateBetweenVer*> m_priUnreadActs;
    std::atomic_bool m_grpSyncAgain{false};
    std::atomic_bool m_priSyncAgain{false};
    std::atomic_bool m_oaSyncAgain{false};
    ActIMSyncGroupAllMsg* m_grpAllMsgAct = nullptr;
    ActIMSyncPrivateAllMsg* m_priAllMsgAct = nullptr;
    QList<ActContactInfo> m_earlyContacts;
    // Per conversation ("kind|id"): the highest version below which its next gap is looked for.
    // A gap whose page came back empty is passed over until the next sign-in.
    QHash<QString, qint64> m_earlyBounds;
    ActIMSyncGroupBetweenVer* m_grpEarlyAct = nullptr;
    ActIMSyncPrivateBetweenVer* m_priEarlyAct = nullptr;
    ActImSyncOAAllMsg* m_oaAllMsgAct = nullptr;
    ActImSyncOaBetweenVer* m_oaEarlyAct = nullptr;
    // Latest records the conversation sync stored without showing, by "kind|conversation":
    // their unread fetch shows them.
    QHash<QString, QString> m_unshownLast;
    mutable QMutex m_listMutex; // guards m_priUnreadActs, m_earlyContacts, m_earlyBounds and m_unshownLast
    Clock m_clock;
    // Last: the destructor waits for these jobs, which use every member above.
    QThreadPool m_jobs;
};
