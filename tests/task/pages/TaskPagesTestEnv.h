#pragma once
// What the task page tests share: a signed-in session against the HTTP test server with a task
// store in a temporary folder, the signal hub, a fake page that records every page call and
// answers the functions a test sets, and task fixtures.

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "task/pages/TaskWorkWebview.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "tests/task/TaskActionTestEnv.h"
#include "web/WebOrigin.h"

// A photograph of a window in build/screenshots/taskpages/, once its pages had time to paint.
inline bool saveTaskPageShot(QWidget* w, const char* name) {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/taskpages/");
    QDir().mkpath(dir);
    QTest::qWait(300);
    if (!w || !w->grab().save(dir + QLatin1String(name) + QStringLiteral(".png")))
        return false;
    return lookcheck::looksFinished(w, QLatin1String(name));
}

// One recorded page call: the function (or "eval") and its argument as text.
struct PageCall {
    QString function;
    QString argument;
    QJsonObject object() const { return QJsonDocument::fromJson(argument.toUtf8()).object(); }
};

class FakePage {
public:
    QList<PageCall> calls;
    QMap<QString, QVariant> answers; // by function, or by the whole script for "eval"
    // Runs inside a call before it answers: lets a test handle events in the middle of a load.
    std::function<void(const QString& fn)> during;

    void attach(TaskWorkWebview* view) {
        view->setFakePage([this](const QString& fn, const QString& arg) {
            calls.append({fn, arg});
            if (during)
                during(fn);
            return answers.value(fn == QLatin1String("eval") ? arg : fn);
        });
    }
    QStringList functions() const {
        QStringList out;
        for (const PageCall& c : calls)
            out << c.function;
        return out;
    }
    QList<PageCall> callsOf(const QString& fn) const {
        QList<PageCall> out;
        for (const PageCall& c : calls)
            if (c.function == fn)
                out << c;
        return out;
    }
    PageCall last(const QString& fn) const {
        const QList<PageCall> all = callsOf(fn);
        return all.isEmpty() ? PageCall() : all.last();
    }
    int count(const QString& fn) const { return callsOf(fn).size(); }
    void clear() { calls.clear(); }
};

class TaskPagesEnv {
    TestStores m_stores;

public:
    // The stores the classes under test are handed.
    UserStoreSource& stores() { return m_stores; }

    TaskPagesEnv() {
        QVERIFY2(server.start(), "http test server");
        store = signInForTaskTests(dir.path(), server);
        setUserName(QStringLiteral("我"));
        setViewedUserId(QStringLiteral("u-me"));
        hub = std::make_unique<Qv_PublicSignal>();
        registerHubMetaTypes();
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
    }
    ~TaskPagesEnv() { WebOrigin::setProgramDirForTest(QString()); }

    // A task of the signed-in user's lists: principal "u-me" unless given.
    static TaskDetailInfo task(const QString& id, const QString& managerId = QStringLiteral("u-me"),
                               const QString& status = QStringLiteral("RUNNING")) {
        TaskDetailInfo t;
        t.uuid = id;
        t.showId = QStringLiteral("T-") + id;
        t.name = QStringLiteral("任务 ") + id;
        t.compId = QStringLiteral("c1");
        t.status = status;
        t.creatorId = QStringLiteral("u-c");
        t.creatorName = QStringLiteral("张伟");
        t.managerId = managerId;
        t.managerName = QStringLiteral("李娜");
        t.version = 1;
        t.createDate = QDateTime::currentDateTime().addDays(-3);
        t.lastOptDate = QDateTime::currentDateTime().addSecs(-60 * id.size());
        return t;
    }
    // Stored as a newer version than any before, so that a task of an earlier test is replaced.
    bool add(TaskDetailInfo t) {
        static int version = 0;
        t.version = ++version;
        return store->addOrUpdateTask(t);
    }
    // Every row of the task store goes, and the server forgets its scripts: the store is the
    // process's one, shared by the tests of a program.
    void reset() {
        server.clear();
        const QString conn = store->open();
        for (const QString& create : DBTask::createTableStatements()) {
            const int at = create.indexOf(QLatin1String("TABLE ")) + 6;
            const QString name = create.mid(at, create.indexOf(QLatin1Char('('), at) - at).trimmed();
            if (!name.isEmpty() && !name.contains(QLatin1Char(' ')))
                store->Update(conn, QStringLiteral("DELETE FROM ") + name);
        }
        SqliteHelperV2::close(conn);
    }
    bool markNew(const QStringList& ids) {
        QStringList changed;
        return store->setTaskUnReaded(ids, changed);
    }

    // A server list reply of n rows named after `prefix`, with the whole list's count.
    static HttpTestReply listReply(const QString& prefix, int n, int count) {
        QJsonArray rows;
        for (int i = 0; i < n; ++i)
            rows.append(serverTask(prefix + QString::number(i)));
        return HttpTestReply::json(taskJson(QJsonObject{{"result", 0}, {"count", count}, {"task", rows}}));
    }

    QTemporaryDir dir;
    HttpTestServer server;
    DBTask* store = nullptr;
    std::unique_ptr<Qv_PublicSignal> hub;
};
