#pragma once
// The two requests of the title-strip search that the task pages answer: the full task search
// window, and the page objects of a task preview (the task, its comments and child tasks as the
// task page reads them). The relay is the workplace's and the task pages connect to it
// (TaskPagesSetup::answer); instance() is the first one made and still alive, or null. Without a
// relay or a receiver the full search opens nothing and the preview page gets only the signed-in
// user and the task's lifecycle.

#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QObject>

#include <functional>

#include "api/TaskRecords.h"
#include "task/store/TaskStoreRecords.h"

class QWebFrame;

// What the preview job read from the task store, and the leader chains made on the GUI thread.
struct TaskPreviewRecords {
    QString taskId;
    TaskDetailInfo task;
    CommentPage comments; // total 0, no comments when none were read
    QList<ActTaskListItem> children;
    QMap<QString, QString> managerLeaders; // id -> name above the task's manager
    QMap<QString, QString> creatorLeaders; // id -> name above the task's creator
};
Q_DECLARE_METATYPE(TaskPreviewRecords)

// The three objects the preview page's functions take.
struct TaskPreviewJson {
    QJsonObject taskInfo;      // "updateTaskInfo"
    QJsonObject commentInfo;   // "updateCommentList"
    QJsonObject childTaskInfo; // "updateMultiTask"
    // Set by the asker. A receiver whose bodies take long to make fills the objects without them
    // at once (the description empty, no comment object) and calls this later, at most once, on
    // the GUI thread, with the task and comment objects whole; the asker decides whether the
    // preview is still there to take them.
    std::function<void(const TaskPreviewJson& whole)> withBodies;
    // Set by the asker: the main frame of the preview's page, while it loads. A receiver that
    // gives long bodies in parts keeps their rests there, for the page's control that shows them;
    // without it the bodies come whole.
    QWebFrame* frame = nullptr;
};

class TaskSearchRelay : public QObject {
    Q_OBJECT
public:
    explicit TaskSearchRelay(QObject* parent = nullptr);
    ~TaskSearchRelay() override;
    static TaskSearchRelay* instance();

    void openFullTaskSearch(const QString& keyword);
    // Fills the page objects; receivers add "task", "mgrsLeader", "ctorLeader" and
    // "cronExpression" to taskInfo and make the comment and child-task objects.
    void makePreviewJson(const TaskPreviewRecords& records, TaskPreviewJson& json);

signals:
    void sigOpenFullTaskSearch(QString keyword);
    // Emitted on the GUI thread; receivers must connect directly, they fill `json` in place.
    void sigMakePreviewJson(const TaskPreviewRecords& records, TaskPreviewJson* json);
};
