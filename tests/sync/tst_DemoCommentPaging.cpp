// The demo service's comment and task syncs speak as the service does: pages oldest first, each
// saying with "continue" whether more follow, so the client's sync takes every record in one run.
// Without "continue" it stopped after 500, one page a start.
#include <QtTest>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoTaskApi.h"
#include "tests/support/localservice/LocalDemoService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {
QJsonObject ask(DemoTaskApi& api, const DemoPerson& me, const QString& path,
                const QList<QPair<QString, QString>>& form, const QByteArray& method = "GET") {
    HttpTestRequest req;
    req.method = method;
    req.path = QStringLiteral("/qtask/api/") + path;
    if (method == "GET")
        req.query = form;
    else
        req.form = form;
    HttpTestReply out;
    if (!api.handle(req, me, out))
        return QJsonObject();
    return QJsonDocument::fromJson(out.body).object();
}
} // namespace

class TestDemoCommentPaging : public QObject {
    Q_OBJECT
private slots:
    void commentSyncPagesUntilTheServerSaysNoMore() {
        LocalDemoService service;
        DemoTaskApi api(&service);
        QVERIFY(!service.people().isEmpty());
        const DemoPerson me = service.people().first();
        const QJsonArray tasks =
            ask(api, me, "task/sync.json", {{"client_version", "-1"}}).value("task").toArray();
        QVERIFY(!tasks.isEmpty());
        const QString taskId = tasks.first().toObject().value("uuid").toString();
        const int added = 1200;
        for (int i = 0; i < added; ++i) {
            const QJsonObject r = ask(api, me, "comment.json",
                                      {{"subject_id", taskId}, {"content", QString::number(i)}}, "POST");
            QCOMPARE(r.value("result").toInt(-1), 0);
        }
        // What the client does: ask from the highest version stored, while "continue" is "true".
        QSet<QString> seen;
        int version = -1;
        int pages = 0;
        for (bool more = true; more && pages < 50; ++pages) {
            const QJsonObject r = ask(api, me, "comment/sync.json",
                                      {{"client_version", QString::number(version)}, {"limit", "500"}});
            QCOMPARE(r.value("result").toInt(-1), 0);
            for (const QJsonValue& v : r.value("comment").toArray()) {
                seen.insert(v.toObject().value("uuid").toString());
                version = qMax(version, v.toObject().value("version").toInt());
            }
            more = r.value("continue").toString() == QLatin1String("true");
        }
        QVERIFY2(seen.size() >= added, qPrintable(QString::number(seen.size())));
        QCOMPARE(pages, (seen.size() + 499) / 500);
    }

    // A store made new after damage asks for every comment again, a page at a time: each page
    // costs the service its comments, not its comments times its tasks. With 3 400 tasks a page
    // took it seconds, and the comments came back some 1 500 a minute.
    void commentPagesOfAManyTaskedUserComeQuickly() {
        LocalDemoService service;
        DemoTaskApi api(&service);
        const DemoPerson me = service.people().first();
        QStringList taskIds;
        for (int i = 0; i < 2000; ++i) {
            const QJsonObject r =
                ask(api, me, "task.json", {{"name", QStringLiteral("任务%1").arg(i)}}, "POST");
            taskIds << r.value("task").toObject().value("uuid").toString();
        }
        QVERIFY(!taskIds.first().isEmpty());
        const int added = 10000;
        for (int i = 0; i < added; ++i)
            ask(api, me, "comment.json", {{"subject_id", taskIds.at(i % taskIds.size())}, {"content", "c"}},
                "POST");
        QElapsedTimer paging;
        paging.start();
        int seen = 0;
        int version = -1;
        for (bool more = true; more;) {
            const QJsonObject r = ask(api, me, "comment/sync.json",
                                      {{"client_version", QString::number(version)}, {"limit", "500"}});
            for (const QJsonValue& v : r.value("comment").toArray()) {
                ++seen;
                version = qMax(version, v.toObject().value("version").toInt());
            }
            more = r.value("continue").toString() == QLatin1String("true");
        }
        qInfo("%d comments paged in %lld ms", seen, static_cast<long long>(paging.elapsed()));
        QVERIFY(seen >= added);
        QVERIFY2(paging.elapsed() < 5000, qPrintable(QString::number(paging.elapsed())));
    }

    // The same for the task sync: a user with more than one page of tasks (a first sign-in, a
    // store made new after damage) gets them all in one run.
    void taskSyncPagesUntilTheServerSaysNoMore() {
        LocalDemoService service;
        DemoTaskApi api(&service);
        const DemoPerson me = service.people().first();
        const QJsonArray own =
            ask(api, me, "task/sync.json", {{"client_version", "-1"}}).value("task").toArray();
        QVERIFY(!own.isEmpty());
        const int added = 1200;
        for (int i = 0; i < added; ++i) {
            const QJsonObject r =
                ask(api, me, "task.json", {{"name", QStringLiteral("任务%1").arg(i)}}, "POST");
            QCOMPARE(r.value("result").toInt(-1), 0);
        }
        QSet<QString> seen;
        int version = -1;
        int pages = 0;
        for (bool more = true; more && pages < 50; ++pages) {
            const QJsonObject r = ask(api, me, "task/sync.json",
                                      {{"client_version", QString::number(version)}, {"limit", "500"}});
            QCOMPARE(r.value("result").toInt(-1), 0);
            for (const QJsonValue& v : r.value("task").toArray()) {
                seen.insert(v.toObject().value("uuid").toString());
                version = qMax(version, v.toObject().value("version").toInt());
            }
            more = r.value("continue").toString() == QLatin1String("true");
        }
        QVERIFY2(seen.size() >= added + int(own.size()), qPrintable(QString::number(seen.size())));
        QCOMPARE(pages, (seen.size() + 499) / 500);
    }
};

QTEST_MAIN(TestDemoCommentPaging)
#include "tst_DemoCommentPaging.moc"
