// The update check, application list, feedback, project detail, reminder and culture-wish
// actions on the HTTP test server: what each sends, one table of canned replies per action (each
// result described as one line), the stored application list kept after failures, nothing
// after a cancel, and the time-out of every action.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "PostActionEnv.h"
#include "app/CommonHelpers.h"
#include "app/UserPaths.h"
#include "posts/ActAdvice.h"
#include "posts/ActGetAppInfoList.h"
#include "posts/ActGetAppUpdateInfo.h"
#include "posts/ActGetNotice.h"
#include "posts/ActGetProjectDetail.h"
#include "posts/ActHopeWordGet.h"
#include "posts/ActHopewordNew.h"
#include "tests/support/TestStores.h"
#include "transfer/Downloader.h"
#include "workplace/WorkplaceContactsHubOps.h"

namespace {
// These paths are the keys under which replies are scripted on the test server, so each must equal
// the path its action asks for. The project detail path contains the project's id and is therefore
// written out in the tests.
const QString kUpgradePath = QStringLiteral("/qtask/api/app/check_upgrade.json");
const QString kAppsPath = QStringLiteral("/qtask/api/app/in_use_list.json");
const QString kAdvicePath = QStringLiteral("/qtask/api/advice.json");
const QString kNoticePath = QStringLiteral("/qtask/api/reminder/list.json");
const QString kHopeListPath = QStringLiteral("/qtask/api/hope/list.json");
const QString kHopeNewPath = QStringLiteral("/qtask/api/hope.json");

// The common head of a result: error class, message, result number and inner message. Each arg()
// call fills the lowest marker still open, so the order of the calls is the order of the fields.
// The rows show the classes: 0 for success, 1 for a failed exchange, 2 for an expired token and
// 999 for other failures.
QString headLine(const ActRspHeader& h) {
    return QStringLiteral("%1|%2|%3|%4").arg(h.error).arg(h.msg).arg(h.errorNo).arg(h.innerMsg);
}

// Flattens the whole result so that a row can check every field in one comparison, including those
// that must stay empty. The seven patch fields are joined first and fill one marker; an untouched
// patch therefore shows as six bare commas.
QString updateLine(const ActGetAppUpdateInfoRsp& r) {
    return headLine(r) + QStringLiteral("|new=%1|%2|app=%3,%4,%5,%6,%7,%8|patch=%9")
                             .arg(int(r.hasNewVersion))
                             .arg(r.updateTips)
                             .arg(r.appId, r.appName, r.appLogo, r.appBuilder, r.appSite, r.appDesc)
                             .arg(QStringList{r.patchEdition, r.patchCmd, r.patchDesc, r.patchMd5,
                                              r.patchBuild, r.patchUrl, r.patchSize}
                                      .join(QLatin1Char(',')));
}

// After success and message come the project's own seven values separated by commas, then one part
// per partner. A value that was not read shows as nothing or as its default number, so gaps such
// as two commas in a row are meaningful.
QString projectLine(const ActGetProjectDetailRsp& r) {
    const ProjectDetailInfo& p = r.project;
    QString line = QStringLiteral("%1|%2|%3,%4,%5,%6,%7,%8,%9")
                       .arg(int(r.isSucced))
                       .arg(r.msg, p.uuid, p.name)
                       .arg(p.liked)
                       .arg(p.summary)
                       .arg(p.deleteFlag)
                       .arg(p.isDelete)
                       .arg(p.creatorId);
    // Partners keep the order of the reply, so the line also proves that they are not sorted or
    // merged.
    for (const ProjectPartner& x : p.partners)
        line += QStringLiteral("|%1,%2,%3,%4,%5,%6")
                    .arg(x.uuid, x.userId, x.nickName, x.role)
                    .arg(x.deleteFlag)
                    .arg(x.clazz);
    return line;
}

// Writes the flags as key=value pairs. trimmed() takes off the blank after the last pair, so a
// result without flags ends at the bar.
QString noticeLine(const ActGetNoticeRsp& r) {
    QString line = QStringLiteral("%1|%2|%3|").arg(int(r.isSucced)).arg(r.type).arg(r.msg);
    for (auto it = r.reminders.cbegin(); it != r.reminders.cend(); ++it)
        line += QStringLiteral("%1=%2 ").arg(it.key()).arg(int(it.value()));
    return line.trimmed();
}

// Only items really present add a part, so a list that was not read leaves the bare head line.
QString hopeListLine(const ActHopeWordGetRsp& r) {
    QString line = headLine(r);
    for (const HopeWordItem& w : r.list)
        line += QStringLiteral("|%1,%2,%3,%4").arg(w.uuid, w.content, w.speakerName, w.jobName);
    return line;
}

QString hopeNewLine(const ActHopewordNewRsp& r) {
    return headLine(r) + QStringLiteral("|%1,%2,%3,%4").arg(r.uuid, r.content, r.speakerName, r.jobName);
}

// The icon path is left out on purpose, since the rows compare parsed reply data; the icon tests
// below check the path.
QString appsLine(const ActGetAppInfoListRsp& r) {
    QString line = QStringLiteral("%1|%2").arg(int(r.isSucced)).arg(r.msg);
    for (const AppInfo& a : r.list)
        line += QStringLiteral("|%1,%2,%3").arg(a.appId, a.name, a.ico);
    return line;
}

// The server takes the request and closes the connection without an answer, which the action must
// treat as a transport failure.
HttpTestReply dropped() {
    HttpTestReply r;
    r.closeWithoutReply = true;
    return r;
}

// The exchange starts but does not finish, so an action given this reply can only end by a cancel
// or by its own time-out.
HttpTestReply stalled() {
    HttpTestReply r = HttpTestReply::json("{}");
    r.stallAfter = 0;
    return r;
}

// Reads an action's exchange time-out.
template <class Act> struct PostActPeek : Act {
    using Act::Act;
    // this-> is needed because m_http comes from a base class that depends on the template
    // parameter; without it the compiler would not look there.
    int timeoutMs() const { return this->m_http.timeout(); }
};

// Reads the list back from the store instead of from the action's result, because the two may
// differ after a failed reply. The order is kept, and an empty store gives an empty string.
QString storedApps(OrgTestStore& store) {
    ActGetAppInfoListRsp stored;
    store->getAppInfoList(stored);
    QStringList ids;
    for (const AppInfo& a : stored.list)
        ids << a.appId + QLatin1Char(':') + a.name;
    return ids.join(QLatin1Char(','));
}
} // namespace

// Every test scripts a reply for a path, creates the action, and lets postActionResult() start it
// and return the result it reports. That result is turned into one line and compared with the row;
// where a counter is passed, it must be 1, since an action has to report exactly once, also after
// a failure. Then the request recorded by the server is checked. The server is shared by all
// tests, so init() clears it before each row.
class tst_PostActionReplies : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // Members are built in the order of declaration and destroyed in reverse, so this environment
    // is set up after the stores and goes before them.
    PostActionEnv m_env;
    // The program's downloader, where the application icons queue.
    Downloader m_downloads;

private slots:
    // Runs once before all tests. The result types must be registered, because QSignalSpy and
    // queued connections store signal arguments in the meta-type system and need to know them by
    // name.
    void initTestCase() {
        qRegisterMetaType<ActGetAppUpdateInfoRsp>("ActGetAppUpdateInfoRsp");
        qRegisterMetaType<ActGetAppInfoListRsp>("ActGetAppInfoListRsp");
        qRegisterMetaType<ActAdviceRsp>("ActAdviceRsp");
        qRegisterMetaType<ActGetProjectDetailRsp>("ActGetProjectDetailRsp");
        qRegisterMetaType<ActGetNoticeRsp>("ActGetNoticeRsp");
        qRegisterMetaType<ActHopeWordGetRsp>("ActHopeWordGetRsp");
        qRegisterMetaType<ActHopewordNewRsp>("ActHopewordNewRsp");
        QVERIFY(m_env.start());
    }
    // Runs before every test and every data row. Without it requests().first() would return a
    // request left by an earlier row.
    void init() { m_env.server.clear(); }

    // ---- update check ----------------------------------------------------------------------

    void updateCheck_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("line");
        const QString latest = QStringLiteral("已经是最新版本，不需要更新。");
        const QString newer = QStringLiteral("软件有新版本。");
        // An empty patch object means no update. The reply has no message, so the action's default
        // text stays in msg even though error is 0; callers must decide by the number and not by
        // the text.
        QTest::newRow("empty patch: no update") << HttpTestReply::json(R"({"result":0,"patch":{}})")
                                                << QStringLiteral("0|检查软件更新失败！！！|0||new=0|") +
                                                       latest + QStringLiteral("|app=,,,,,|patch=,,,,,,");
        QTest::newRow("patch with numeric build and text size")
            << HttpTestReply::json(
                   R"({"result":0,"msg":"ok","app":{"id":"a1","name":"QuorVane","logo":"l.png","builder":"b","site":"s","desc":"d"},)"
                   "\"patch\":{\"build\":57,\"size\":\"12MB\",\"url\":\"http://x/"
                   "p.tar.gz\",\"md5\":\"m\",\"edition\":\"1.0.1\",\"cmd\":\"c\",\"desc\":\"修复\"}}")
            << QStringLiteral("0|ok|0||new=1|") + newer +
                   QStringLiteral(
                       "|app=a1,QuorVane,l.png,b,s,d|patch=1.0.1,c,修复,m,57,http://x/p.tar.gz,12MB");
        // The two fields accept different types. The size is read only as text, so the number 12
        // gives an empty field; the build is read only as a number, so the text 57 gives 0. The
        // patch still counts as a new version.
        QTest::newRow("numeric size and text build")
            << HttpTestReply::json(R"({"result":0,"msg":"ok","patch":{"build":"57","size":12}})")
            << QStringLiteral("0|ok|0||new=1|") + newer + QStringLiteral("|app=,,,,,|patch=,,,,0,,");
        QTest::newRow("empty app, patch still read")
            << HttpTestReply::json(R"({"result":0,"msg":"ok","app":{},"patch":{"build":3}})")
            << QStringLiteral("0|ok|0||new=1|") + newer + QStringLiteral("|app=,,,,,|patch=,,,,3,,");
        // After an error neither the flag nor the tip text is set, and build 99 must not show up
        // anywhere.
        QTest::newRow("error: patch not read")
            << HttpTestReply::json(R"({"result":-1,"msg":"服务维护","patch":{"build":99}})")
            << QStringLiteral("999|服务维护|-1||new=0||app=,,,,,|patch=,,,,,,");
        // -10001 is the one result in these rows that gets error class 2; the number itself is
        // still handed on.
        QTest::newRow("expired token")
            << HttpTestReply::json(R"({"result":-10001})")
            << QStringLiteral("2|检查软件更新失败！！！|-10001||new=0||app=,,,,,|patch=,,,,,,");
        // A body that cannot be parsed has no result number, so 1 takes its place and it ends in
        // the general failure class.
        QTest::newRow("not JSON") << HttpTestReply::json("oops")
                                  << QStringLiteral(
                                         "999|检查软件更新失败！！！|1||new=0||app=,,,,,|patch=,,,,,,");
        // The text inside ex goes to the separate inner message, while the message for the user
        // keeps its default.
        QTest::newRow("inner message")
            << HttpTestReply::json(R"({"result":5,"ex":{"msg":"db down"}})")
            << QStringLiteral("999|检查软件更新失败！！！|5|db down|new=0||app=,,,,,|patch=,,,,,,");
    }

    void updateCheck() {
        QFETCH(HttpTestReply, reply);
        m_env.server.script(kUpgradePath, reply);
        ActGetAppUpdateInfo act;
        int count = 0;
        const ActGetAppUpdateInfoRsp rsp = postActionResult(
            act, &ActGetAppUpdateInfo::sigGetHttpResult, [&] { act.start(); }, &count);
        QCOMPARE(count, 1);
        QTEST(updateLine(rsp), "line");
        const HttpTestRequest sent = m_env.server.requests().first();
        QCOMPARE(sent.method, QByteArray("GET"));
        // The action adds no parameter of its own; the platform checked next belongs to what the
        // helper leaves out.
        QVERIFY(postOwnPairs(sent).isEmpty());
        QCOMPARE(sent.queryValue(QStringLiteral("plat")), apiPlatform());
    }

    // The user's message is the general network text and not the action's own. The cause is kept
    // in errorNo and the inner message, so both must carry something.
    void updateCheckTransportFailure() {
        m_env.server.script(kUpgradePath, dropped());
        ActGetAppUpdateInfo act;
        const ActGetAppUpdateInfoRsp rsp =
            postActionResult(act, &ActGetAppUpdateInfo::sigGetHttpResult, [&] { act.start(); });
        QCOMPARE(rsp.error, 1);
        QCOMPARE(rsp.msg, networkFailureText());
        // 0 would look like success, and -1 could not be told apart from a plain server refusal.
        QVERIFY(rsp.errorNo != 0 && rsp.errorNo != -1);
        QVERIFY(!rsp.innerMsg.isEmpty());
        QVERIFY(!rsp.hasNewVersion);
    }

    // ---- application list ------------------------------------------------------------------

    void appList_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty list") << QByteArray(R"({"result":0,"list":[]})") << QStringLiteral("1|");
        // The second icon is a number instead of text and comes out empty, without harming the
        // other fields of that entry.
        QTest::newRow("two in reply order")
            << QByteArray("{\"result\":0,\"msg\":\"ok\",\"list\":[{\"uuid\":\"b\",\"name\":\"考勤\",\"ico\":"
                          "\"http://i/b.png\"},"
                          R"({"uuid":"a","name":"报销","ico":3}]})")
            << QStringLiteral("1|ok|b,考勤,http://i/b.png|a,报销,");
        // Any result other than 0 is a failure, not just negative ones. The entries are parsed all
        // the same, so a caller must look at isSucced before using the list.
        QTest::newRow("positive code is a failure")
            << QByteArray(R"({"result":5,"list":[{"uuid":"x","name":"X"}]})") << QStringLiteral("0||x,X,");
        QTest::newRow("negative code, list still parsed")
            << QByteArray(R"({"result":-1,"msg":"no","list":[{"uuid":"x"}]})") << QStringLiteral("0|no|x,,");
        QTest::newRow("missing result") << QByteArray(R"({"list":[]})") << QStringLiteral("0|");
        // The length is given explicitly because a byte array made from a plain C string would end
        // at the zero byte. The JSON takes 22 bytes, and the zero byte and some trailing text
        // follow it; the reply must be read as if it ended before the zero byte.
        QTest::newRow("cut at a zero byte") << QByteArray(R"({"result":0,"list":[]})"
                                                          "\0"
                                                          "garbage",
                                                          29)
                                            << QStringLiteral("1|");
        QTest::newRow("not JSON") << QByteArray("<html>") << QStringLiteral("0|");
    }

    void appList() {
        QFETCH(QByteArray, body);
        m_env.server.script(kAppsPath, HttpTestReply::json(body));
        ActGetAppInfoList act(m_stores);
        int count = 0;
        const ActGetAppInfoListRsp rsp = postActionResult(
            act, &ActGetAppInfoList::sigGetHttpResult, [&] { act.start(); }, &count);
        QCOMPARE(count, 1);
        QTEST(appsLine(rsp), "line");
        const HttpTestRequest sent = m_env.server.requests().first();
        // Compares names, values and order together. The parentheses around the list protect its
        // commas from the macro.
        QCOMPARE(postOwnPairs(sent), (QList<QPair<QString, QString>>{{"uuid", "u-me"}, {"devtp", "1"}}));
    }

    // An icon is fetched only from an address beginning with http or https in lower case, and only
    // if its last path part has a short, plain ASCII suffix. The suffix goes into the name of the
    // local file, so a separator in it could lead out of the icon folder, which is why those rows
    // must give no file at all.
    void appIcons_data() {
        QTest::addColumn<QString>("ico");
        QTest::addColumn<QString>("suffix"); // of the local file; empty: default icon, no download
        QTest::newRow("https png") << QStringLiteral("https://img.demo/apps/kq.png") << QStringLiteral("png");
        // The query is cut off before the suffix is taken, and the case of the suffix is kept.
        QTest::newRow("query after the file")
            << QStringLiteral("http://img.demo/a/kq.JPG?v=2") << QStringLiteral("JPG");
        QTest::newRow("other scheme") << QStringLiteral("ftp://img.demo/kq.png") << QString();
        QTest::newRow("no dot") << QStringLiteral("http://img.demo/icons/kq") << QString();
        // The dot belongs to a folder name; only the part after the last slash may supply the
        // suffix.
        QTest::newRow("dot in the folder only") << QStringLiteral("http://img.demo/v1.2/kq") << QString();
        QTest::newRow("separator in suffix")
            << QStringLiteral("http://img.demo/x.png%2F..%2F..%2Fevil") << QString();
        QTest::newRow("traversal suffix")
            << QStringLiteral("http://img.demo/x.p/../../../../tmp/evil") << QString();
        // The suffix here has nine letters.
        QTest::newRow("too long") << QStringLiteral("http://img.demo/x.abcdefghi") << QString();
        QTest::newRow("not ASCII") << QStringLiteral("http://img.demo/x.图片") << QString();
        QTest::newRow("blank") << QStringLiteral("http://img.demo/x. png") << QString();
        QTest::newRow("empty suffix") << QStringLiteral("http://img.demo/x.") << QString();
        QTest::newRow("upper case scheme") << QStringLiteral("HTTP://img.demo/x.png") << QString();
    }

    void appIcons() {
        QFETCH(QString, ico);
        QFETCH(QString, suffix);
        Downloader* dl = Downloader::instance();
        // The downloader is shared by all rows and keeps its queue, so the test compares with the
        // count before the call instead of with a fixed number.
        const int queued = dl->queuedCount();
        AppInfo app;
        app.appId = QStringLiteral("app-1");
        app.ico = ico;
        ActGetAppInfoList::resolveIcon(app);
        // Both kinds of row start with the default icon: a refused address never gets another, and
        // an accepted one has no local file yet.
        QCOMPARE(app.iconPath, ActGetAppInfoList::defaultIcon());
        if (suffix.isEmpty()) {
            QCOMPARE(dl->queuedCount(), queued);
            QVERIFY(ActGetAppInfoList::iconFileFor(ico).isEmpty());
            return;
        }
        const QString file = ActGetAppInfoList::iconFileFor(ico);
        // The name is the MD5 of the whole address plus the suffix. The same address thus always
        // leads to the same file, and two applications with icons of equal name on different sites
        // do not collide.
        QCOMPARE(file, userHeadIcoDir() + md5Hex(ico) + QLatin1Char('.') + suffix);
        QCOMPARE(dl->queuedCount(), queued + 1);
    }

    // Puts the icon file in place before the action runs. The address differs from those in the
    // appIcons rows, so the file cannot turn one of them into a case with a present icon.
    void presentIconIsUsedAndNotFetched() {
        const QString ico = QStringLiteral("https://img.demo/apps/shared.png");
        const QString file = ActGetAppInfoList::iconFileFor(ico);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("png");
        // Closing writes out the buffered bytes, so the file is complete before the action looks
        // for it.
        f.close();
        // Both applications share one address, so both must get the same local path.
        m_env.server.script(
            kAppsPath,
            HttpTestReply::json(
                QStringLiteral(R"({"result":0,"list":[{"uuid":"a","ico":"%1"},{"uuid":"b","ico":"%1"}]})")
                    .arg(ico)
                    .toUtf8()));
        const int queued = Downloader::instance()->queuedCount();
        ActGetAppInfoList act(m_stores);
        const ActGetAppInfoListRsp rsp =
            postActionResult(act, &ActGetAppInfoList::sigGetHttpResult, [&] { act.start(); });
        QCOMPARE(rsp.list.size(), 2);
        QCOMPARE(rsp.list.at(0).iconPath, file);
        QCOMPARE(rsp.list.at(1).iconPath, file);
        // The queue must not grow at all: a file that is there is neither fetched again nor
        // fetched once per application.
        QCOMPARE(Downloader::instance()->queuedCount(), queued);
    }

    // Only a real success may replace the stored list. That includes a success with no entries,
    // which empties it, so an empty list and a failed reply have to be kept apart.
    void storedListKeptAfterFailures_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("stored");
        QTest::newRow("success replaces, in reply order")
            << HttpTestReply::json(
                   R"({"result":0,"list":[{"uuid":"n2","name":"新二"},{"uuid":"n1","name":"新一"}]})")
            << QStringLiteral("n2:新二,n1:新一");
        QTest::newRow("success with an empty list empties")
            << HttpTestReply::json(R"({"result":0,"list":[]})") << QString();
        const QString old = QStringLiteral("o1:旧一,o2:旧二");
        QTest::newRow("error code") << HttpTestReply::json(R"({"result":-1,"list":[]})") << old;
        QTest::newRow("positive code") << HttpTestReply::json(R"({"result":5,"list":[{"uuid":"x"}]})") << old;
        QTest::newRow("not JSON") << HttpTestReply::json("<html>") << old;
        QTest::newRow("connection dropped") << dropped() << old;
        // The body alone would be a success with an empty list and would wipe the store; the
        // status 503 must win over it.
        QTest::newRow("server error page") << HttpTestReply::json(R"({"result":0,"list":[]})", 503) << old;
    }

    void storedListKeptAfterFailures() {
        QFETCH(HttpTestReply, reply);
        ActGetAppInfoListRsp before;
        before.isSucced = true;
        // Two known entries are stored first, so a row that should keep them can be told apart
        // from one that stores nothing.
        before.list = {AppInfo{QStringLiteral("o1"), QStringLiteral("旧一"), QString(), QString()},
                       AppInfo{QStringLiteral("o2"), QStringLiteral("旧二"), QString(), QString()}};
        QVERIFY(m_env.store()->saveAppInfoList(before));
        m_env.server.script(kAppsPath, reply);
        ActGetAppInfoList act(m_stores);
        int count = 0;
        postActionResult(
            act, &ActGetAppInfoList::sigGetHttpResult, [&] { act.start(); }, &count);
        // The result is reported also after a failure, and the store has reached its final state
        // by then, since it is read right after without waiting.
        QCOMPARE(count, 1);
        QTEST(storedApps(m_env.store()), "stored");
    }

    // The contacts panel asks through its hook: after a failure it gets the stored list, not the
    // failed reply's empty one, so the user's applications stay in the panel for the session.
    void panelKeepsTheStoredListAfterAFailure_data() {
        // The first row proves that a fresh list wins over the stored one; the other two fail in
        // different ways, one in the reply and one in the connection.
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("success: the new list")
            << HttpTestReply::json(R"({"result":0,"list":[{"uuid":"n1","name":"新一"}]})")
            << QStringLiteral("n1:新一");
        const QString old = QStringLiteral("o1:旧一,o2:旧二");
        QTest::newRow("error code: the stored list")
            << HttpTestReply::json(R"({"result":-1,"list":[]})") << old;
        QTest::newRow("connection dropped: the stored list") << dropped() << old;
    }

    void panelKeepsTheStoredListAfterAFailure() {
        QFETCH(HttpTestReply, reply);
        QFETCH(QString, shown);
        ActGetAppInfoListRsp before;
        before.isSucced = true;
        before.list = {AppInfo{QStringLiteral("o1"), QStringLiteral("旧一"), QString(), QString()},
                       AppInfo{QStringLiteral("o2"), QStringLiteral("旧二"), QString(), QString()}};
        QVERIFY(m_env.store()->saveAppInfoList(before));
        m_env.server.script(kAppsPath, reply);
        WorkplaceContactsHubOps ops(nullptr, nullptr, m_stores);
        // The callback writes into this list by reference. It is declared before the request
        // handle and so outlives it.
        QList<QList<HubAppEntry>> answers;
        RunningRequest request = ops.requestAppList([&](const QList<HubAppEntry>& apps) { answers << apps; });
        // The answer comes through the event loop, so it has to be waited for before the list is
        // read.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 5000);
        request.release();
        QStringList seen;
        for (const HubAppEntry& a : answers.first()) {
            seen << a.id + QLatin1Char(':') + a.name;
            // None of the entries, stored or new, has an icon address, so each must show the
            // default icon and not an empty path.
            QCOMPARE(a.localIconPath, ActGetAppInfoList::defaultIcon());
        }
        QCOMPARE(seen.join(QLatin1Char(',')), shown);
    }

    // ---- feedback --------------------------------------------------------------------------

    void adviceForm_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("with text") << QStringLiteral("<p>建议 & 问题</p>")
                                   << QStringList{"content", "contact", "plat_os", "plat_ver"};
        QTest::newRow("empty text: no content") << QString() << QStringList{"contact", "plat_os", "plat_ver"};
    }

    // The text with an ampersand and tags also checks the encoding, since an unescaped ampersand
    // would split the field in two.
    void adviceForm() {
        QFETCH(QString, content);
        QFETCH(QStringList, names);
        m_env.server.script(kAdvicePath, HttpTestReply::json(R"({"result":0})"));
        ActAdvice act;
        act.setContent(content);
        postActionResult(act, &ActAdvice::sigGetHttpResult, [&] { act.start(); });
        const HttpTestRequest sent = m_env.server.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QStringList sentNames;
        for (const auto& p : postOwnPairs(sent))
            sentNames << p.first;
        QCOMPARE(sentNames, names);
        // In the row with no text the field is absent, and formValue() then gives an empty string,
        // which equals the empty content.
        QCOMPARE(sent.formValue(QStringLiteral("content")), content);
        // The contact is not asked from the user: it is the id of the signed-in user, the same one
        // the application list sends.
        QCOMPARE(sent.formValue(QStringLiteral("contact")), QStringLiteral("u-me"));
        QCOMPARE(sent.formValue(QStringLiteral("plat_os")), QStringLiteral("windows"));
        QCOMPARE(sent.formValue(QStringLiteral("plat_ver")), readAppVersion());
    }

    void adviceReplies_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("tokenExpired");
        const QString fail = QStringLiteral("意见反馈失败！！！");
        // A success without a message still carries the default text, which speaks of a failure,
        // so a caller has to go by the error number.
        QTest::newRow("ok without message: the default text")
            << HttpTestReply::json(R"({"result":0})") << QStringLiteral("0|%1|0|").arg(fail) << 0;
        QTest::newRow("ok with message")
            << HttpTestReply::json(R"({"result":0,"msg":"谢谢"})") << QStringLiteral("0|谢谢|0|") << 0;
        // Besides error class 2, an expired token is announced on the hub, exactly once; the other
        // rows expect silence there.
        QTest::newRow("expired token once")
            << HttpTestReply::json(R"({"result":-10001})") << QStringLiteral("2|%1|-10001|").arg(fail) << 1;
        QTest::newRow("not JSON") << HttpTestReply::json("") << QStringLiteral("999|%1|1|").arg(fail) << 0;
    }

    void adviceReplies() {
        QFETCH(HttpTestReply, reply);
        // The spy has to exist before the action starts, or a signal sent with the result would be
        // lost.
        QSignalSpy token(&m_env.hub, &Qv_PublicSignal::sigTokenExpired);
        m_env.server.script(kAdvicePath, reply);
        ActAdvice act;
        act.setContent(QStringLiteral("x"));
        int count = 0;
        const ActAdviceRsp rsp = postActionResult(
            act, &ActAdvice::sigGetHttpResult, [&] { act.start(); }, &count);
        QCOMPARE(count, 1);
        QTEST(headLine(rsp), "line");
        QTEST(int(token.count()), "tokenExpired");
    }

    // ---- project detail --------------------------------------------------------------------

    void projectDetail_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("project with a deleted partner, own integers absent")
            << QByteArray(
                   R"({"result":0,"project":{"uuid":"P1","name":"官网改版","creator_id":"u-1",)"
                   R"("partners":[{"uuid":"pp","user_id":"u-2","nick_name":"李娜","role":"m","delete":1,"clazz":"c"}]}})")
            << QStringLiteral("1||P1,官网改版,0,,0,0,u-1|pp,u-2,李娜,m,1,c");
        // A failure code does not stop the parsing, so the name is filled in although isSucced is
        // 0.
        QTest::newRow("failure code, message and name still read")
            << QByteArray(R"({"result":5,"msg":"无权限","project":{"name":"N"}})")
            << QStringLiteral("0|无权限|,N,0,,0,0,");
        QTest::newRow("no result") << QByteArray(R"({"project":{}})") << QStringLiteral("0||,,0,,0,0,");
        // The result has to be a JSON number; the text 0 is not taken as success.
        QTest::newRow("result as text zero")
            << QByteArray(R"({"result":"0"})") << QStringLiteral("0||,,0,,0,0,");
        QTest::newRow("not JSON") << QByteArray("nope") << QStringLiteral("0|网络数据不正常|,,-1,,-1,-1,");
        // The number 7 among the partners becomes an empty partner instead of being skipped, so
        // positions stay those of the reply. The last partner's delete flag is text and therefore
        // reads as 0, while the project's own 1, 2 and 3 are numbers and arrive as such.
        QTest::newRow("partners in order, a non-object one empty")
            << QByteArray(R"({"result":0,"project":{"liked":1,"delete":2,"is_delete":3,"summary":"s",)"
                          R"("partners":[{"user_id":"b"},7,{"user_id":"a","delete":"1"}]}})")
            << QStringLiteral("1||,,1,s,2,3,|,b,,,0,|,,,,0,|,a,,,0,");
    }

    void projectDetail() {
        QFETCH(QByteArray, body);
        // The id is part of the path, so this reply is found only if the action builds the address
        // from the id given to startWithId().
        m_env.server.script(QStringLiteral("/qtask/api/project/detail/P1.json"), HttpTestReply::json(body));
        ActGetProjectDetail act;
        int count = 0;
        const ActGetProjectDetailRsp rsp = postActionResult(
            act, &ActGetProjectDetail::sigGetHttpResult, [&] { act.startWithId(QStringLiteral("P1")); },
            &count);
        QCOMPARE(count, 1);
        QTEST(projectLine(rsp), "line");
        QVERIFY(postOwnPairs(m_env.server.requests().first()).isEmpty());
    }

    // An id may hold characters that mean something in an address. The server matches the decoded
    // path, and the raw target then shows that slashes and question mark were sent as %2F and %3F,
    // so the id can neither climb out of its folder nor start the query.
    void projectIdIsOnePathSegment() {
        m_env.server.script(QStringLiteral("/qtask/api/project/detail/a/../b?c.json"),
                            HttpTestReply::json("{}"));
        ActGetProjectDetail act;
        postActionResult(act, &ActGetProjectDetail::sigGetHttpResult,
                         [&] { act.startWithId(QStringLiteral("a/../b?c")); });
        QCOMPARE(m_env.server.requestCount(), 1);
        // The question mark at the end is the real start of the query. The second macro argument
        // prints the target that was sent if the check fails.
        QVERIFY2(m_env.server.requests().first().rawTarget.startsWith(
                     "/qtask/api/project/detail/a%2F..%2Fb%3Fc.json?"),
                 m_env.server.requests().first().rawTarget.constData());
    }

    // A dropped connection gives the same line as an unreadable body, with the numbers still at
    // -1, so a caller sees one kind of failure for both.
    void projectTransportFailure() {
        m_env.server.script(QStringLiteral("/qtask/api/project/detail/P1.json"), dropped());
        ActGetProjectDetail act;
        const ActGetProjectDetailRsp rsp = postActionResult(act, &ActGetProjectDetail::sigGetHttpResult,
                                                            [&] { act.startWithId(QStringLiteral("P1")); });
        QCOMPARE(projectLine(rsp), QStringLiteral("0|网络数据不正常|,,-1,,-1,-1,"));
    }

    // ---- reminder flags --------------------------------------------------------------------

    void noticeType_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type"); // empty: no "type" sent
        QTest::newRow("all") << 0 << QString();
        QTest::newRow("hr") << 1 << QStringLiteral("hr");
        QTest::newRow("finance") << 2 << QStringLiteral("finance");
        QTest::newRow("project") << 3 << QStringLiteral("project");
        QTest::newRow("kpi") << 4 << QStringLiteral("kpi");
        QTest::newRow("customers ask for all") << 5 << QString();
        QTest::newRow("bbs") << 6 << QStringLiteral("bbs");
        QTest::newRow("7") << 7 << QString();
        QTest::newRow("-1") << -1 << QString();
    }

    // The kind is returned in the result as it was set, even if no type was sent for it, so the
    // receiver can still match the answer to its question.
    void noticeType() {
        QFETCH(int, kind);
        QFETCH(QString, type);
        m_env.server.script(kNoticePath, HttpTestReply::json(R"({"result":0})"));
        ActGetNotice act;
        act.setNoticeType(kind);
        const ActGetNoticeRsp rsp =
            postActionResult(act, &ActGetNotice::sigGetHttpResult, [&] { act.start(); });
        QCOMPARE(rsp.type, kind);
        const auto own = postOwnPairs(m_env.server.requests().first());
        if (type.isEmpty())
            QVERIFY(own.isEmpty());
        else
            QCOMPARE(own, (QList<QPair<QString, QString>>{{"type", type}}));
    }

    void noticeReplies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line"); // asked with kind 5
        // The flag is pasted in without quotes, so a row can pass false, true or the number 1 as
        // real JSON values.
        const auto el = [](const char* type, const char* show) {
            return QByteArray("{\"type\":\"") + type + "\",\"show_reminder\":" + show + "}";
        };
        // The result number can be replaced, which one row uses to combine a failure with readable
        // flags.
        const auto reply = [](const QByteArrayList& elements, const char* result = "0") {
            return QByteArray("{\"result\":") + result + ",\"msg\":\"m\",\"reminder\":[" +
                   elements.join(',') + "]}";
        };
        // contact and customer share the key 5, and one true is enough for it. This row and the
        // next swap the order to show that a later false does not undo an earlier true.
        QTest::newRow("contact false, customer true")
            << reply({el("contact", "false"), el("customer", "true")}) << QStringLiteral("1|5|m|5=1");
        QTest::newRow("customer true, contact false")
            << reply({el("customer", "true"), el("contact", "false")}) << QStringLiteral("1|5|m|5=1");
        // For the shared key a false leaves no entry at all, whereas hr writes 0. A reader must
        // therefore treat a missing key 5 as false.
        QTest::newRow("both false: no entry; hr false has one")
            << reply({el("contact", "false"), el("customer", "false"), el("hr", "false")})
            << QStringLiteral("1|5|m|1=0");
        // Outside the shared key the last element of a type counts.
        QTest::newRow("later hr wins")
            << reply({el("hr", "true"), el("hr", "false")}) << QStringLiteral("1|5|m|1=0");
        // Type names are compared with their case, and an unknown one is passed over without
        // ending the loop: bbs after it is still read.
        QTest::newRow("upper case and unknown skipped")
            << reply({el("HR", "true"), el("mail", "true"), el("bbs", "true")})
            << QStringLiteral("1|5|m|6=1");
        // Only the JSON value true sets a flag, so the number 1 reads as false. The pairs come out
        // by key and not in the order of the reply, where kpi stood first.
        QTest::newRow("number 1 is false")
            << reply({el("kpi", "1"), el("finance", "true"), el("project", "true")})
            << QStringLiteral("1|5|m|2=1 3=1 4=0");
        // Flags are filled in even when isSucced is 0, so the two have to be looked at separately.
        QTest::newRow("flags read whatever result says")
            << reply({el("hr", "true")}, "-10001") << QStringLiteral("0|5|m|1=1");
        QTest::newRow("no result") << QByteArray(R"({"reminder":[]})") << QStringLiteral("0|5||");
        QTest::newRow("not JSON") << QByteArray("x") << QStringLiteral("0|5||");
        QTest::newRow("element not an object")
            << QByteArray(R"({"result":0,"reminder":[1,"hr",null]})") << QStringLiteral("1|5||");
    }

    void noticeReplies() {
        QFETCH(QByteArray, body);
        QSignalSpy token(&m_env.hub, &Qv_PublicSignal::sigTokenExpired);
        m_env.server.script(kNoticePath, HttpTestReply::json(body));
        ActGetNotice act;
        act.setNoticeType(5);
        int count = 0;
        const ActGetNoticeRsp rsp = postActionResult(
            act, &ActGetNotice::sigGetHttpResult, [&] { act.start(); }, &count);
        QCOMPARE(count, 1);
        QTEST(noticeLine(rsp), "line");
        // One row replies with -10001, for which the feedback action does signal an expired token;
        // here the count has to stay 0 for that row too.
        QCOMPARE(token.count(), 0); // this action raises nothing on the hub
    }

    // ---- culture wishes --------------------------------------------------------------------

    void hopeList_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("line");
        const QString fail = QStringLiteral("获取文化寄语失败！！！");
        // The second wish has a number as its content and lacks both names; all three come out
        // empty and the item itself is kept.
        QTest::newRow("two in order")
            << HttpTestReply::json(
                   R"({"result":0,"msg":"ok","list":[{"uuid":"h1","content":"诚信","speaker_name":"张伟","job_name":"总经理"},)"
                   R"({"uuid":"h2","content":7}]})")
            << QStringLiteral("0|ok|0||h1,诚信,张伟,总经理|h2,,,");
        QTest::newRow("no list") << HttpTestReply::json(R"({"result":0,"msg":"ok"})")
                                 << QStringLiteral("0|ok|0|");
        QTest::newRow("error code with a list")
            << HttpTestReply::json(R"({"result":3,"list":[{"uuid":"h1"}]})")
            << QStringLiteral("999|%1|3|").arg(fail);
        QTest::newRow("inner message")
            << HttpTestReply::json(R"({"result":3,"msg":"忙","ex":{"msg":"inner"}})")
            << QStringLiteral("999|忙|3|inner");
        // Without a result number the reply is a failure with number 1, but a message it carries
        // is still used.
        QTest::newRow("no result") << HttpTestReply::json(R"({"msg":"?"})") << QStringLiteral("999|?|1|");
        QTest::newRow("not JSON") << HttpTestReply::json("<") << QStringLiteral("999|%1|1|").arg(fail);
        // This number gets no class of its own here and falls into the general failure, with the
        // number kept for the caller.
        QTest::newRow("forced update")
            << HttpTestReply::json(R"({"result":-10100})") << QStringLiteral("999|%1|-10100|").arg(fail);
    }

    void hopeList() {
        QFETCH(HttpTestReply, reply);
        m_env.server.script(kHopeListPath, reply);
        ActHopeWordGet act(1);
        int count = 0;
        const ActHopeWordGetRsp rsp = postActionResult(
            act, &ActHopeWordGet::sigGetHttpResult, [&] { act.start(); }, &count);
        QCOMPARE(count, 1);
        QTEST(hopeListLine(rsp), "line");
        QVERIFY(postOwnPairs(m_env.server.requests().first()).isEmpty());
    }

    // A refused wish must return no data: the last row sends an id along with result 2, and the
    // line still has to end in empty fields.
    void hopeNew_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<QString>("line");
        QTest::newRow("stored wish")
            << HttpTestReply::json(
                   R"({"result":0,"msg":"ok","hope":{"uuid":"h9","content":"c","speaker_name":"s","job_name":"j"}})")
            << QStringLiteral("0|ok|0||h9,c,s,j");
        QTest::newRow("no hope") << HttpTestReply::json(R"({"result":0,"msg":"ok"})")
                                 << QStringLiteral("0|ok|0||,,,");
        QTest::newRow("refused") << HttpTestReply::json(R"({"result":2,"hope":{"uuid":"h9"}})")
                                 << QStringLiteral("999|文化寄语发布失败！！！|2||,,,");
    }

    void hopeNew() {
        QFETCH(HttpTestReply, reply);
        m_env.server.script(kHopeNewPath, reply);
        ActHopewordNew act;
        int count = 0;
        const ActHopewordNewRsp rsp = postActionResult(
            act, &ActHopewordNew::sigGetHttpResult,
            [&] {
                // The arguments are content, speaker and position, in the order in which the form
                // sends them. The ampersand checks the encoding, as in the feedback test.
                act.startNew(QStringLiteral("诚信 & 合作"), QStringLiteral("张伟"), QStringLiteral("总经理"));
            },
            &count);
        QCOMPARE(count, 1);
        QTEST(hopeNewLine(rsp), "line");
        const HttpTestRequest sent = m_env.server.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(postOwnPairs(sent),
                 (QList<QPair<QString, QString>>{
                     {"content", "诚信 & 合作"}, {"speaker_name", "张伟"}, {"job_name", "总经理"}}));
    }

    // Checks the whole head line for a time-out: error class 1, the general network text, the
    // exchange's own time-out code and its inner word.
    void hopeTimeoutGivesTheExchangeText() {
        m_env.server.script(kHopeListPath, stalled());
        ActHopeWordGet act;
        // Shortens the wait so that the test does not sit through the usual thirty seconds.
        act.setTimeout(150);
        const ActHopeWordGetRsp rsp =
            postActionResult(act, &ActHopeWordGet::sigGetHttpResult, [&] { act.start(); });
        QCOMPARE(headLine(rsp),
                 QStringLiteral("1|%1|%2|timeout").arg(networkFailureText()).arg(MyHttp::kTimeoutCode));
    }

    // ---- every action ----------------------------------------------------------------------

    void everyActionGivesUpAfterThirtySeconds() {
        // The actions are only constructed, not started; the time-out has to be in place from the
        // constructor on.
        QCOMPARE(PostActPeek<ActGetAppUpdateInfo>().timeoutMs(), 30000);
        QCOMPARE(PostActPeek<ActGetAppInfoList>(m_stores).timeoutMs(), 30000);
        QCOMPARE(PostActPeek<ActAdvice>().timeoutMs(), 30000);
        QCOMPARE(PostActPeek<ActGetProjectDetail>().timeoutMs(), 30000);
        QCOMPARE(PostActPeek<ActGetNotice>().timeoutMs(), 30000);
        QCOMPARE(PostActPeek<ActHopeWordGet>().timeoutMs(), 30000);
        QCOMPARE(PostActPeek<ActHopewordNew>().timeoutMs(), 30000);
    }

    // The row number picks the action in the switch below, 0 to 6. A new action needs both a new
    // case and a higher bound here, or it goes untested.
    void cancelledActionsReportNothing_data() {
        QTest::addColumn<int>("which");
        for (int i = 0; i < 7; ++i)
            QTest::newRow(QByteArray::number(i).constData()) << i;
    }

    void cancelledActionsReportNothing() {
        QFETCH(int, which);
        // All paths stall, whichever action the row picks, so no reply can arrive before the
        // cancel.
        for (const QString& path : {kUpgradePath, kAppsPath, kAdvicePath, kNoticePath, kHopeListPath,
                                    kHopeNewPath, QStringLiteral("/qtask/api/project/detail/P.json")})
            m_env.server.script(path, stalled());
        // The common base is enough to own and cancel the action, but the spy needs the concrete
        // type for its signal. That is why each case creates both and attaches the spy before the
        // start.
        std::unique_ptr<ActBase> act;
        QSignalSpy* spy = nullptr;
        switch (which) {
        case 0: {
            auto* a = new ActGetAppUpdateInfo;
            spy = new QSignalSpy(a, &ActGetAppUpdateInfo::sigGetHttpResult);
            act.reset(a);
            a->start();
            break;
        }
        case 1: {
            auto* a = new ActGetAppInfoList(m_stores);
            spy = new QSignalSpy(a, &ActGetAppInfoList::sigGetHttpResult);
            act.reset(a);
            a->start();
            break;
        }
        case 2: {
            auto* a = new ActAdvice;
            spy = new QSignalSpy(a, &ActAdvice::sigGetHttpResult);
            act.reset(a);
            a->start();
            break;
        }
        case 3: {
            auto* a = new ActGetProjectDetail;
            spy = new QSignalSpy(a, &ActGetProjectDetail::sigGetHttpResult);
            act.reset(a);
            a->startWithId(QStringLiteral("P"));
            break;
        }
        case 4: {
            auto* a = new ActGetNotice;
            spy = new QSignalSpy(a, &ActGetNotice::sigGetHttpResult);
            act.reset(a);
            a->start();
            break;
        }
        case 5: {
            auto* a = new ActHopeWordGet(1);
            spy = new QSignalSpy(a, &ActHopeWordGet::sigGetHttpResult);
            act.reset(a);
            a->start();
            break;
        }
        // Row 6 ends up here. A row number without a case would test this action again without any
        // warning.
        default: {
            auto* a = new ActHopewordNew;
            spy = new QSignalSpy(a, &ActHopewordNew::sigGetHttpResult);
            act.reset(a);
            a->startNew(QStringLiteral("c"), QString(), QString());
            break;
        }
        }
        // Declared after the action, so the spy is destroyed first, while the object it watches
        // still exists.
        std::unique_ptr<QSignalSpy> owned(spy);
        // The cancel has to hit a running exchange. Without this wait the action could be stopped
        // before its request went out, which would prove less.
        QVERIFY(m_env.server.waitForRequests(1));
        act->cancel();
        // Gives a wrongly reported result time to arrive through the event loop; checking at once
        // would miss a queued signal.
        QTest::qWait(100);
        QCOMPARE(spy->count(), 0);
    }
};

// Supplies the main function with the application object and event loop that the exchanges and
// timers run on.
QTEST_MAIN(tst_PostActionReplies)
#include "tst_PostActionReplies.moc"
