#pragma once
// Takes the server's pushes off the engine's push queue on the main thread and hands each to the
// handler of its kind: task, comment, like, mail and post notices; task and mail
// synchronisations; organisation, group and company changes for the contacts hub; read marks,
// reminders, reports, culture wishes and conversation settings changed elsewhere as hub or own
// signals. It owns the notice pop-ups it shows and routes their clicks.
//
// Pushes are held in the engine's queue until the contacts hub's first complete load (the
// handlers look people up there) and then handled in arrival order. Until then the engine's
// queue stays bounded; from then on this manager is its consumer. What it needs from above comes
// through its PushOps; without one it waits for no hub, starts no synchronisation, knows nobody
// and shows nothing.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

class NoticePopup;
class PushOps;
class UserStoreSource;
class DirectoryLookup;
struct DirectoryItem;
class ZulMsgManager;
struct PushNotice;
struct ZulRecord;

class pushMsgManager : public QObject {
    Q_OBJECT
public:
    // Serves `engine`, by default the one that exists now; the task pushes' notices are decided
    // on what `stores` holds. `stores`, `ops` and `directory` (where a new mail's colleague is
    // named; null: none is) outlive the manager.
    explicit pushMsgManager(UserStoreSource& stores, QObject* parent = nullptr,
                            ZulMsgManager* engine = nullptr, PushOps* ops = nullptr,
                            DirectoryLookup* directory = nullptr);
    ~pushMsgManager() override;

    static pushMsgManager* instance();

    // One push as taken from the queue, by its command and content.
    void handlePush(quint32 command, const ZulRecord& push);

    PushOps* ops() const { return m_ops; }
    DirectoryLookup* directory() const { return m_directory; }
    bool isStarted() const { return m_started; }
    int pendingCount() const { return m_pendingCount; }
    // Notice pop-ups that are open.
    int noticeCount() const { return m_notices.size(); }

signals:
    void sigUpdateHopewords(QString hwstr);
    void sigNotifyEPersonStatus();
    void sigAdditionalReportContent(QString reportName, QString reportUuid, QString reportDetail);
    // Another client of the same user changed the settings of a conversation; the push names it
    // but not the new values, which the settings request brings.
    void sigSessionSettingPushed(QString contactId, int sessionType);
    // Declared for the pages that listen; no push kind raises them.
    void sigRefreshPostList();
    void sigNotificationForTask(QString, QString, QString);
    void sigNotificationForPost(QString, QString, QString);

public slots:
    void slotNewPushNotify();
    void on_Start();
    void closeMessageNotice();
    void onNoticeWidget(QString id, int type);

private:
    void showNotice(const PushNotice& notice, bool withTimer);
    void askTaskSync(bool withComment, bool withUnread);
    void taskSyncGateOpened();
    void raiseOrgPush(int kind, const QStringList& texts, const QStringList& userIds = QStringList());

    void handleTaskPush(const ZulRecord& r);
    void handleCommentPush(const ZulRecord& r);
    void handlePraisePush(const ZulRecord& r);
    void handleMailPush(const ZulRecord& r);
    void handlePostPush(const ZulRecord& r);
    void handleUserPush(const ZulRecord& r);
    void handleDeptPush(const ZulRecord& r);
    void handleDeptUserRelPush(const ZulRecord& r);
    void handleBatchImportPush(const ZulRecord& r);
    void handleGroupPush(const ZulRecord& r);
    void handleGroupRelPush(const ZulRecord& r);
    void handleCompanyPush(const ZulRecord& r);
    void handleTaskSimpReadPush(const ZulRecord& r);
    void handleTaskSortReadPush(const ZulRecord& r);
    void handleReportPush(const ZulRecord& r);
    void handleHopeWordPush(const ZulRecord& r);
    void emitHopewords(const QString& content, const QString& speaker, const QString& job);
    void handleSpecialPush(const ZulRecord& r);
    void handleRecverReadPush(const ZulRecord& r);
    void handleSessionSettingPush(const ZulRecord& r);

    bool findUser(const QString& userId, DirectoryItem* out) const;

    QPointer<ZulMsgManager> m_engine;
    UserStoreSource& m_stores;
    PushOps* m_ops = nullptr;
    DirectoryLookup* m_directory = nullptr;
    bool m_started = false;
    int m_pendingCount = 0;
    QSet<NoticePopup*> m_notices;
    // The pop-up that new notices reuse while it is open, and how many it has announced.
    QPointer<NoticePopup> m_reusedNotice;
    int m_reusedCount = 0;
    // Task synchronisations asked for by pushes: the first runs at once, the next ones of the
    // following moment are gathered into one.
    QTimer m_taskSyncGate;
    bool m_taskSyncPending = false;
    bool m_taskSyncComment = false;
    bool m_taskSyncUnread = false;
};
