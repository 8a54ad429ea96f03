#pragma once
// What the task action tests share: a signed-in session pointed at a scripted server, a task
// store in a temporary folder, and a recorder of callbacks.

#include "api/JsonReply.h"
#include "app/SessionValues.h"
#include "storage/DBManager.h"
#include "task/actions/TaskQueryAction.h"
#include "task/store/DBTask.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/http/HttpTestServer.h"

#include <QJsonDocument>
#include <QJsonObject>

// Counts the reports of one action and keeps a copy of the last.
template <class Rsp> struct TaskSeen {
    int calls = 0;
    Rsp last;
    static void take(Rsp* rsp, void* me) {
        auto* self = static_cast<TaskSeen*>(me);
        ++self->calls;
        self->last = *rsp;
    }
};

// Signed in as "u-me" of company "c1" against `server`; the store lives in `folder`.
inline DBTask* signInForTaskTests(const QString& folder, HttpTestServer& server) {
    pointClientAt(folder, server.hostAndPort());
    setUserId(QStringLiteral("u-me"));
    setApiUserId(QStringLiteral("u-me"));
    setCompanyId(QStringLiteral("c1"));
    setApiCompanyId(QStringLiteral("c1"));
    setApiToken(QStringLiteral("tok"));
    TaskQueryAction::setTimeoutForTests(1000);
    return DBManager::instance()->taskDb();
}

inline QByteArray taskJson(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A task object as the server writes it.
inline QJsonObject serverTask(const QString& id, const QString& comp = QStringLiteral("c1"),
                              const QJsonObject& extra = QJsonObject()) {
    QJsonObject t{{"uuid", id},           {"show_id", "T-" + id}, {"comp_id", comp},
                  {"name", "task " + id}, {"status", "RUNNING"},  {"version", 1}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        t.insert(it.key(), it.value());
    return t;
}

// The failing answers every server test runs through.
inline HttpTestReply failingAnswer(const QString& kind) {
    HttpTestReply r;
    if (kind == "fail")
        return HttpTestReply::json(R"({"result":-1,"msg":"服务器说不"})");
    if (kind == "down") // an HTTP error; a dropped connection would be retried once by Qt
        r.status = 502;
    else // stalled: the head and nothing more
        r.stallAfter = 0;
    return r;
}
