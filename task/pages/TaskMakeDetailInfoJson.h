#pragma once
// Gathers what a detail page needs of one task: the task, its first comment page, the chains of
// superiors of its creator and of its principal, its parent's brief and, on request, its newest
// change entry; reports once per request through a plain callback, possibly before
// requestTaskInfo() returns. One request per builder. The owner calls cancelAll() before it
// releases a builder, so that no member query reports into a builder that is gone.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "api/TaskRecords.h"
#include "login/ActUserGetAllMgr.h"

class ActTaskGetDetail;
class ActTaskGetDetailCmmt;
class ActTaskGetHistory;
class ActTaskGetSimple;
class ActUserGetAllMgr;
class UserStoreSource;
struct ActTaskGetDetailCmmtRsp;
struct ActTaskGetDetailRsp;
struct ActTaskGetHistoryRsp;
struct ActTaskGetSimpleRsp;

// The parent brief of a task.
struct TaskBrief {
    QString id;
    QString showId;
    QString name;
    int groupType = 0;
};

struct TaskDetailInfoResult {
    bool isSucced = false;
    QString msg;
    QString requestId;
    int type = 0;
    QString param;
    QString taskId;
    QString parentTaskId;
    // The detail object, its task's "detail" empty: the description as written is `detail`, for
    // the page to cut off the GUI thread.
    QJsonObject json;
    QString detail;
    int commentTotal = 0;
    int commentStart = 0;
    QList<TaskCmmtInfo> comments;
    TaskHistoryInfo lastHistory;
    bool hasLastHistory = false;
};

class TaskMakeDetailInfoJson : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(TaskDetailInfoResult* result, void* userData);

    // The superiors' walks read `people`, the task's queries the task store of `stores`; both
    // outlive the builder.
    TaskMakeDetailInfoJson(const QString& taskId, ContactPersons& people, UserStoreSource& stores,
                           Callback callback, void* userData, QObject* parent = nullptr);
    ~TaskMakeDetailInfoJson() override;

    // type 0: detail and comments; 1: detail; 2: comments only; 6: detail and, when the first
    // "|" part of param is "visible", the newest change entry; other: runs, reports neither.
    void requestTaskInfo(bool withParent, int type, const QString& param);
    void cancelAll();
    QString requestId() const { return m_requestId; }
    QString taskId() const { return m_taskId; }

    // With the description cut to the editor allow-list, on this thread.
    static QJsonObject taskInfoToJson(const TaskDetailInfo* task);
    static QJsonObject taskBriefToJson(const TaskBrief* brief);
    static QJsonArray idNameMapToJson(const QMap<QString, QString>& map);
    // The outer detail object, without the task's description; reads the two superiors maps.
    QJsonObject makeDetailJson(const TaskDetailInfo* task, bool hasParent, const TaskBrief* parent) const;

signals:
    void sigReturnTaskInfo(QString tilte, int ttype);

private slots:
    void slotGetCtrLeadersFinish(ActUserGetAllMgrRsp rsp);
    void slotGetMgrLeadersFinish(ActUserGetAllMgrRsp rsp);

private:
    struct Collect {
        bool isSucced = false;
        QString msg;
        bool hasParent = false;
        TaskBrief parent;
    };
    static void detailCmmtCallback(ActTaskGetDetailCmmtRsp* rsp, void* self);
    static void detailCallback(ActTaskGetDetailRsp* rsp, void* self);
    static void cmmtOnlyCallback(ActTaskGetDetailCmmtRsp* rsp, void* self);
    static void parentCallback(ActTaskGetSimpleRsp* rsp, void* self);
    static void lastHistoryCallback(ActTaskGetHistoryRsp* rsp, void* self);
    void onDetailCmmtFinished(const ActTaskGetDetailCmmtRsp& rsp, bool commentsOnly);
    void onDetailFinished(const ActTaskGetDetailRsp& rsp);
    void onParentFinished(const ActTaskGetSimpleRsp& rsp);
    void onLastHistoryFinished(const ActTaskGetHistoryRsp& rsp);
    void startLeaders();
    void finishRequest(const Collect& collect);
    void report();

    ContactPersons& m_people;
    UserStoreSource& m_stores;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    QString m_taskId;
    ActTaskGetDetailCmmt* m_detailCmmt = nullptr;
    ActTaskGetDetail* m_detail = nullptr;
    ActUserGetAllMgr* m_ctorLeaders = nullptr;
    ActUserGetAllMgr* m_mgrLeaders = nullptr;
    ActTaskGetSimple* m_parent = nullptr;
    ActTaskGetHistory* m_history = nullptr;
    TaskDetailInfo m_task;
    int m_commentTotal = 0;
    int m_commentStart = 0;
    QList<TaskCmmtInfo> m_comments;
    QMap<QString, QString> m_ctorSuperiors;
    QMap<QString, QString> m_mgrSuperiors;
    bool m_withParent = false;
    int m_type = 0;
    QString m_param;
    QString m_requestId;
    TaskDetailInfoResult m_result;
};
