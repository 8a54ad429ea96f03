#pragma once
// The one way group-management and session-setting requests go to the messaging engine, and
// their answers come back. A caller connects to the signal of its request kind, calls a builder,
// keeps the returned sequence and accepts only the emission that carries it: every listener of a
// signal hears every answer of that kind.
//
// Lives on the main thread. The builders may be called from any thread (the pending table has
// its own lock); answers and time-outs are handled on the main thread, one queue item per
// sigNewGrpRsp, and the organisation store is brought in line with what the server confirmed
// before the signal goes out.

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <variant>

#include "im/sync/ZulInterfaceParams.h"

class ZulGroupStore;
class ZulMsgManager;
struct ZulRecord;

class ZulInterfaceLayer : public QObject {
    Q_OBJECT
public:
    // Error number of a request without an answer in time; of a group list that was not saved.
    static constexpr int kTimeoutError = 70000;
    static constexpr int kListNotSavedError = 1;
    static constexpr int kDefaultTimeoutMs = 30000;
    // The version reported with a timed-out list or exit: all bits set.
    static constexpr quint64 kNoVersion = ~quint64(0);

    // Serves `engine` (it may be null: every builder then returns -1) and keeps `store` (it may be
    // null: then nothing is kept) in line with the answers; the store outlives the layer.
    ZulInterfaceLayer(ZulMsgManager* engine, ZulGroupStore* store, QObject* parent = nullptr);
    ~ZulInterfaceLayer() override;

    // The first layer made and still alive (the workplace's), or null.
    static ZulInterfaceLayer* instance();
    // The store it keeps, where the group actions read back what it wrote; null when none.
    ZulGroupStore* groupStore() const { return m_store; }

    // Each returns the sequence of the posted request, or -1 when nothing was sent (no engine,
    // or a type outside the schema's values).
    int sendGroupNew(const GroupNewParam& param);
    int sendGroupUpdate(const GroupUpdateParam& param);
    int sendGroupDelete(const QString& groupId);
    int sendGroupMemberAdd(const QString& groupId, const QStringList& memberIds);
    int sendGroupMemberDelete(const QString& groupId, const QStringList& memberIds);
    int sendGroupListGet();
    int sendGroupDetailMemberGet(const QString& groupId);
    int sendGroupExit(const QString& groupId);
    int sendSessionSetting(const SessionSettingParam& param);

    // Requests whose answer is still awaited with a context.
    int pendingCount() const;
    void setTimeoutMs(int ms); // tests

signals:
    void sigGrpList(int msgId, int erron, quint64 version, QString msg);
    void sigGrpMemDel(int msgId, int errorno, QString msg);
    void sigGrpMemAdd(int msgId, int errorno, QString msg);
    void sigGrpDetailMem(int msgId, int errorno, QString msg);
    void sigGrpDelete(int msgId, int errorno, QString msg);
    void sigGrpUpdate(int msgId, int errorno, QString msg);
    void sigGrpNew(int msgId, int errorno, QString msg, QString grpId);
    void sigQuitGroup(int msgId, int erron, quint64 version, QString msg);
    void sigSessionSetting(int msgId, int errorno, QString msg);

public slots:
    void slotNewResp();

private:
    using Context = std::variant<QString, GroupMembersContext, GroupUpdateParam>;

    int post(const ZulRecord& request, int command, const Context* context);
    std::optional<Context> takeContext(int sequence);

    void handleGroupNewResp(const ZulRecord& r);
    void handleGroupUpdateResp(const ZulRecord& r);
    void handleGroupDeleteResp(const ZulRecord& r);
    void handleGroupExitResp(const ZulRecord& r);
    void handleGroupMemberAddResp(const ZulRecord& r);
    void handleGroupMemberDeleteResp(const ZulRecord& r);
    void handleGroupListResp(const ZulRecord& r);
    void handleGroupDetailMemberResp(const ZulRecord& r);
    void handleSessionSettingResp(const ZulRecord& r);
    void handleRequestTimeout(const ZulRecord& r);

    QPointer<ZulMsgManager> m_engine;
    ZulGroupStore* const m_store;
    int m_timeoutMs = kDefaultTimeoutMs;
    mutable QMutex m_mutex; // guards m_pendingRequests
    QHash<int, Context> m_pendingRequests;
};
