#pragma once
// The fields a task's pending modified copy changes, as compact JSON for the page that shows the
// modification: the task, then its copy (the task's modify-to id), then, when the copy moves the
// task under another parent, that parent's brief. One request at a time; a start while one runs
// is ignored. The report may come before viewTaskModifyDetail() returns. A changed description
// goes to the page as the detail page shows one, its first part with line breaks in its long runs
// ("detail", and "detailMore" where there is a rest): the rest comes with the result, for the view
// to keep until the reader asks for it. One longer than a few lines is cut on the task pages'
// worker (TaskBodyCuts) and the report waits for it; a cut that comes after a cancel, or for an
// earlier request, is dropped.

#include <QObject>
#include <QString>

#include "api/TaskRecords.h"
#include "app/LongBody.h"
#include "task/pages/TaskMakeDetailInfoJson.h"

class ActTaskGetDetail;
class ActTaskGetSimple;
class UserStoreSource;
class TaskBodyCuts;

struct TaskModifyInfoResult {
    bool isSucced = false;
    QString msg;
    QString taskid;
    QString json;
    LongBody::Rest detailRest; // the changed description past the part "detail" holds, packed
};

class TaskMakeModifyInfoJson : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(TaskModifyInfoResult* result, void* userData);

    // Reads the task of the task store of `stores`, which outlive it.
    TaskMakeModifyInfoJson(const QString& taskid, const QString& version, const QString& pId,
                           const QString& page, UserStoreSource& stores, QObject* parent = nullptr);
    ~TaskMakeModifyInfoJson() override;

    void viewTaskModifyDetail(Callback callback, void* userData);
    // Stops a running request; nothing is reported afterwards.
    void cancel();
    bool isRunning() const { return m_detail != nullptr; }
    QString taskId() const { return m_taskid; }

    // The object of the changed fields of `copy` against `task`, a changed description whole as
    // the editor takes it (pure).
    static QJsonObject makeModifyJson(const QString& taskid, const QString& version, const QString& pId,
                                      const QString& page, const TaskDetailInfo& task,
                                      const TaskDetailInfo& copy, const TaskBrief& parent);

private:
    static void taskDetailCallback(struct ActTaskGetDetailRsp* rsp, void* self);
    static void modifiedDetailCallback(struct ActTaskGetDetailRsp* rsp, void* self);
    static void parentCallback(struct ActTaskGetSimpleRsp* rsp, void* self);
    void onTaskDetailFinished(const ActTaskGetDetailRsp& rsp);
    void onModifiedDetailFinished(const ActTaskGetDetailRsp& rsp);
    void onParentFinished(const ActTaskGetSimpleRsp& rsp);
    // The changed fields, the description once cut.
    void reportChanges();
    void reportResult(bool ok, const QString& msg, const QString& json,
                      const LongBody::Rest& detailRest = LongBody::Rest());

    UserStoreSource& m_stores;
    QString m_taskid;
    QString m_version;
    QString m_pId;
    QString m_page;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    TaskDetailInfo m_task;
    TaskDetailInfo m_copy;
    TaskBrief m_parent;
    ActTaskGetDetail* m_detail = nullptr;
    ActTaskGetSimple* m_simple = nullptr;
    TaskModifyInfoResult m_result;
    TaskBodyCuts* m_cuts = nullptr;
    quint64 m_ticket = 0; // moves at every request and cancel
};
