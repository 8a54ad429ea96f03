#pragma once
// The client pointed at an HTTP test server with a signed-in session, the signal hub, a fresh
// organisation store for the whole test, and a runner that takes the one result of an action.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/org/OrgTestStore.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

class PostActionEnv {
public:
    bool start() {
        if (!server.start())
            return false;
        pointClientAt(m_settings.path(), server.hostAndPort());
        setApiAppKey(QStringLiteral("key-1"));
        setApiToken(QStringLiteral("tok-posts"));
        setApiUserId(QStringLiteral("u-me"));
        setUserId(QStringLiteral("u-me"));
        setApiCompanyId(QStringLiteral("c-1"));
        TestStores::override<DBOrg>(m_store.get());
        return true;
    }

    OrgTestStore& store() { return m_store; }

    HttpTestServer server;
    Qv_PublicSignal hub;

private:
    QTemporaryDir m_settings;
    OrgTestStore m_store;
};

// Starts an action through `start` and returns its one result; `count` gets how many came
// within a short while after the first (0 when none came at all).
template <class Rsp, class Act, class Obj>
Rsp postActionResult(Obj& act, void (Act::*signal)(Rsp), const std::function<void()>& start,
                     int* count = nullptr, int waitMs = 5000) {
    QSignalSpy spy(static_cast<Act*>(&act), signal);
    start();
    if (spy.isEmpty())
        spy.wait(waitMs);
    QTest::qWait(30); // a second result would show here
    if (count)
        *count = spy.count();
    return spy.isEmpty() ? Rsp() : spy.first().first().template value<Rsp>();
}

// The form pairs after the common parameters.
inline QList<QPair<QString, QString>> postOwnPairs(const HttpTestRequest& req) {
    QList<QPair<QString, QString>> own = req.form.isEmpty() ? req.query : req.form;
    static const QStringList common{QStringLiteral("app_key"), QStringLiteral("token"),
                                    QStringLiteral("comp_id"), QStringLiteral("plat"),
                                    QStringLiteral("build")};
    while (!own.isEmpty() && common.contains(own.first().first))
        own.removeFirst();
    return own;
}
