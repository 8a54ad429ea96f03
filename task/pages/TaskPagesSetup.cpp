#include "task/pages/TaskPagesSetup.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <limits>
#include <utility>

#include "app/LongBody.h"
#include "task/dialogs/CycleRule.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskMakeDetailInfoJson.h"
#include "task/pages/TaskWorkSearchPage.h"
#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/selectors/TaskSearchRelay.h"

namespace {
// The title strip's "more" opens a search window of its own each time.
void openFullSearch(const WebViewDeps& webViews, ContactPersons& people, const QString& keyword) {
    auto* w = new TaskWorkSearchPage(webViews, people, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->startSearch(keyword);
    w->show();
}

// A body of the preview with line breaks in its long runs, whole: the preview has nothing to
// show a rest with, and it shows one task.
QString withBreaks(const QJsonValue& html) {
    return LongBody::prepare(html.toString(), std::numeric_limits<int>::max()).shown;
}

// The preview of the title strip's search: the objects the detail page takes.
void fillPreview(const TaskPreviewRecords& records, TaskPreviewJson* json) {
    if (!json)
        return;
    QJsonObject task = TaskMakeDetailInfoJson::taskInfoToJson(&records.task);
    task.insert(QStringLiteral("parent"), QJsonObject());
    task.insert(QStringLiteral("detail"), withBreaks(task.value(QStringLiteral("detail"))));
    json->taskInfo.insert(QStringLiteral("task"), task);
    json->taskInfo.insert(QStringLiteral("mgrsLeader"),
                          TaskMakeDetailInfoJson::idNameMapToJson(records.managerLeaders));
    json->taskInfo.insert(QStringLiteral("ctorLeader"),
                          TaskMakeDetailInfoJson::idNameMapToJson(records.creatorLeaders));
    QString cron;
    if (!describeCronExpression(records.task.cronExpression, cron, records.task.lifecycle))
        cron.clear();
    json->taskInfo.insert(QStringLiteral("cronExpression"), cron);
    json->commentInfo = commentListToJson(records.comments.total, records.comments.start,
                                          records.comments.comments, QStringLiteral("change"));
    QJsonArray logs = json->commentInfo.value(QStringLiteral("logs")).toArray();
    for (int i = 0; i < logs.size(); ++i) {
        QJsonObject c = logs.at(i).toObject();
        c.insert(QStringLiteral("content"), withBreaks(c.value(QStringLiteral("content"))));
        logs[i] = c;
    }
    json->commentInfo.insert(QStringLiteral("logs"), logs);
    json->childTaskInfo = childTaskListToJson(records.children, QStringLiteral("load"));
}
} // namespace

TaskPagesSetup::TaskPagesSetup(ContactPersons& people) : m_people(people) {
    // A diagram loader still writing its file is waited for before the program goes.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_connections << QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                                          [] { QuorLoadWorker::waitForAll(); });
}

void TaskPagesSetup::answer(TaskSearchRelay* relay, const WebViewDeps& webViews) {
    m_connections << QObject::connect(
        relay, &TaskSearchRelay::sigOpenFullTaskSearch, relay,
        [this, webViews](const QString& keyword) { openFullSearch(webViews, m_people, keyword); });
    m_connections << QObject::connect(relay, &TaskSearchRelay::sigMakePreviewJson, relay, &fillPreview,
                                      Qt::DirectConnection);
}

TaskPagesSetup::~TaskPagesSetup() {
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        QObject::disconnect(c);
}
