#include "task/pages/TaskPagesSetup.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QWebFrame>

#include <utility>

#include "task/dialogs/CycleRule.h"
#include "task/pages/TaskBodyCuts.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskLongBodies.h"
#include "task/pages/TaskMakeDetailInfoJson.h"
#include "task/pages/TaskWorkSearchPage.h"
#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/selectors/TaskSearchRelay.h"

namespace {
// The title strip's "more" opens a search window of its own each time.
void openFullSearch(const WebViewDeps& webViews, ContactPersons& people, UserStoreSource& stores,
                    const QString& keyword) {
    auto* w = new TaskWorkSearchPage(webViews, people, stores, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->startSearch(keyword);
    w->show();
}

// The preview of the title strip's search: the objects the detail page takes, on the same page, its
// long bodies in parts as the detail page gives them, their rests kept on the preview's frame for
// its control (whole, with line breaks in their long runs, where the asker names no frame).
// Bodies longer than a few lines are cut on the task pages' worker: the preview shows the task's
// other fields at once and gets the description and the comments once cut.
void fillPreview(TaskBodyCuts& cuts, const TaskPreviewRecords& records, TaskPreviewJson* json) {
    if (!json)
        return;
    // Goes with the preview's page.
    const QPointer<TaskLongBodies> rests =
        json->frame ? new TaskLongBodies(json->frame, json->frame) : nullptr;
    const auto body = [&rests](const QString& html, int shown) {
        return rests ? TaskBodyCuts::Body{html, shown, TaskBodyCuts::Form::Parts}
                     : TaskBodyCuts::Body{html, 0, TaskBodyCuts::Form::Whole};
    };
    TaskDetailInfo bare = records.task;
    bare.detail.clear();
    QVector<TaskBodyCuts::Body> bodies{body(records.task.detail, TaskLongBodies::kDescriptionChars)};
    QList<TaskCmmtInfo> comments = records.comments.comments;
    for (TaskCmmtInfo& c : comments) {
        bodies.append(body(c.content, TaskLongBodies::kCommentChars));
        c.content.clear();
    }
    QJsonObject task = TaskMakeDetailInfoJson::taskInfoToJson(&bare);
    task.insert(QStringLiteral("parent"), QJsonObject());
    json->taskInfo.insert(QStringLiteral("mgrsLeader"),
                          TaskMakeDetailInfoJson::idNameMapToJson(records.managerLeaders));
    json->taskInfo.insert(QStringLiteral("ctorLeader"),
                          TaskMakeDetailInfoJson::idNameMapToJson(records.creatorLeaders));
    QString cron;
    if (!describeCronExpression(records.task.cronExpression, cron, records.task.lifecycle))
        cron.clear();
    json->taskInfo.insert(QStringLiteral("cronExpression"), cron);
    const QJsonObject commentInfo =
        commentListToJson(records.comments.total, records.comments.start, comments, QStringLiteral("change"));
    json->childTaskInfo = childTaskListToJson(records.children, QStringLiteral("load"));

    const auto withBodies = [task, commentInfo, rests](TaskPreviewJson& out,
                                                       const QVector<TaskBodyCuts::Cut>& cut) {
        QJsonObject shown = task;
        const auto put = [&rests](QJsonObject& object, const TaskBodyCuts::Cut& c, bool description) {
            if (!rests)
                object.insert(description ? QStringLiteral("detail") : QStringLiteral("content"), c.first);
            else if (description)
                rests->putDescription(object, c.first, c.rest);
            else
                rests->putComment(object, c.first, c.rest);
        };
        put(shown, cut.value(0), true);
        out.taskInfo.insert(QStringLiteral("task"), shown);
        out.commentInfo = commentInfo;
        QJsonArray logs = commentInfo.value(QStringLiteral("logs")).toArray();
        for (int i = 0; i < logs.size(); ++i) {
            QJsonObject c = logs.at(i).toObject();
            put(c, cut.value(i + 1), false);
            logs[i] = c;
        }
        out.commentInfo.insert(QStringLiteral("logs"), logs);
    };
    if (TaskBodyCuts::isShort(bodies) || !json->withBodies) {
        QVector<TaskBodyCuts::Cut> cut;
        cut.reserve(bodies.size());
        for (const TaskBodyCuts::Body& b : qAsConst(bodies))
            cut.append(TaskBodyCuts::cutNow(b));
        withBodies(*json, cut);
        return;
    }
    QJsonObject without = task;
    without.insert(QStringLiteral("detail"), QString());
    json->taskInfo.insert(QStringLiteral("task"), without);
    TaskPreviewJson atOnce = *json;
    atOnce.frame = nullptr; // may be gone by the time the cut arrives
    cuts.start(bodies,
               [atOnce, withBodies, rests, hadRests = bool(rests)](const QVector<TaskBodyCuts::Cut>& cut) {
                   // The preview went with its page: nothing to show the bodies in.
                   if (hadRests && !rests)
                       return;
                   TaskPreviewJson whole = atOnce;
                   withBodies(whole, cut);
                   atOnce.withBodies(whole);
               });
}
} // namespace

TaskPagesSetup::TaskPagesSetup(ContactPersons& people)
    : m_people(people), m_cuts(std::make_unique<TaskBodyCuts>()) {
    // A diagram loader still writing its file is waited for before the program goes.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_connections << QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                                          [] { QuorLoadWorker::waitForAll(); });
}

void TaskPagesSetup::answer(TaskSearchRelay* relay, const WebViewDeps& webViews, UserStoreSource& stores) {
    m_connections << QObject::connect(relay, &TaskSearchRelay::sigOpenFullTaskSearch, relay,
                                      [this, webViews, &stores](const QString& keyword) {
                                          openFullSearch(webViews, m_people, stores, keyword);
                                      });
    TaskBodyCuts* cuts = m_cuts.get();
    m_connections << QObject::connect(
        relay, &TaskSearchRelay::sigMakePreviewJson, relay,
        [cuts](const TaskPreviewRecords& records, TaskPreviewJson* json) {
            fillPreview(*cuts, records, json);
        },
        Qt::DirectConnection);
}

TaskPagesSetup::~TaskPagesSetup() {
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        QObject::disconnect(c);
}
