// The work-page bridge: the name table, what each request emits or asks for with its
// parameters read from the page, invalid input, masked log lines, and the agents it owns.
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "../support/http/HttpTestServer.h"
#include "PageStubs.h"
#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJS.h"

namespace {
// Flattens one signal argument for comparison with a table row. A string list needs its own branch
// because QVariant does not turn a list of several strings into text: a and b become "a/b".
QString argText(const QVariant& v) {
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char('/'));
    if (v.userType() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Records every signal of the bridge and the hub's page signals as "name(a,b)".
class SignalLog {
public:
    // The bridge is watched without a filter, the hub only for the names listed here. A row that
    // expects another hub signal needs its name added, or the log stays silent about it.
    SignalLog(QObject* bridge, QObject* hub) {
        watch(bridge, QString());
        const QSet<QByteArray> hubSignals{"link_to",
                                          "link_to_preview",
                                          "sigViewTaskById",
                                          "sigViewTaskByShowid",
                                          "sigRefreshCultureWall",
                                          "sigOpenChatWin",
                                          "sigRefreshTaskListForOther"};
        watch(hub, QStringLiteral("hub."), hubSignals);
    }
    // Returns what was recorded and empties the spies, so a second call reports only newer
    // signals. Entries are grouped by signal in the order of the meta-object, not by time of
    // emission; that matters once a row expects two different signals.
    QStringList take() {
        QStringList out;
        for (auto& s : m_spies) {
            for (const QList<QVariant>& args : *s.second) {
                QStringList a;
                for (const QVariant& v : args)
                    a << argText(v);
                out << s.first + QLatin1Char('(') + a.join(QLatin1Char(',')) + QLatin1Char(')');
            }
            s.second->clear();
        }
        return out;
    }

private:
    // An empty filter means no filter: all signals of the object are then watched, apart from the
    // one skipped below.
    void watch(QObject* o, const QString& prefix, const QSet<QByteArray>& only = {}) {
        const QMetaObject* mo = o->metaObject();
        // From the first method above QObject: the bridge's signals are declared in its base.
        for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            // sigAddAttachFile hands over its list by non-const reference, so it is left out here
            // and attachFileListFollowsThePage connects a lambda to it instead.
            if (m.methodType() != QMetaMethod::Signal || m.name() == "sigAddAttachFile")
                continue;
            if (!only.isEmpty() && !only.contains(m.name()))
                continue;
            // The leading "2" is the code the SIGNAL() macro puts before a signature, which the
            // string form of QSignalSpy expects. The spy is a QObject and cannot be copied, hence
            // the shared pointer inside the list.
            m_spies.append({prefix + QString::fromLatin1(m.name()),
                            std::make_shared<QSignalSpy>(o, QByteArray("2") + m.methodSignature())});
        }
    }
    QList<QPair<QString, std::shared_ptr<QSignalSpy>>> m_spies;
};

// Builds the text a page would send. A null params leaves the key out altogether, which is a
// different case from "{}". The params are inserted as they stand, so a row must pass valid JSON
// itself, and can pass an array to test the wrong type.
QString request(const QString& api, const QString& params = QString()) {
    return params.isNull() ? QStringLiteral("{\"apiName\":\"%1\"}").arg(api)
                           : QStringLiteral("{\"apiName\":\"%1\",\"params\":%2}").arg(api, params);
}

// Joins the content of the files under the log folder, subfolders included. A file that cannot be
// opened is skipped without notice, so a test for missing text should also look for text that must
// be there.
QByteArray allLogs() {
    QByteArray all;
    QDirIterator it(logDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}
} // namespace

// The tests speak to the bridge as a page does, through notify(), and watch its signals, the hub,
// the log files or a local HTTP server. The bridge is never handed the hub or the page manager, so
// a test that needs them constructs them before the bridge; as locals they are then destroyed
// after it.
class TestWorkHtmlJS : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The types are registered so that signal spies can store them as
    // variants. The signed-in user and the viewed user start out the same, and a test that changes
    // the viewed user has to set it back for those that follow.
    void initTestCase() {
        registerHubMetaTypes();
        qRegisterMetaType<ActWebviewHttpAgentRsp>("ActWebviewHttpAgentRsp");
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
        setViewedUserId(QStringLiteral("me"));
    }

    // Code 0 stands for a name that is not in the table. The rows take the first and last entries
    // and some between, so an entry inserted or removed before them shifts a number and fails.
    void nameTableIsExactAndCaseSensitive_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("first") << "link_to" << 1;
        QTest::newRow("upper case letter") << "Link_to" << 0;
        QTest::newRow("mixed case name") << "LaunchGroupChat" << 8;
        QTest::newRow("mixed case lowered") << "launchgroupchat" << 0;
        QTest::newRow("upload") << "uploadBatchFile" << 55;
        QTest::newRow("last") << "view_project_detail" << 58;
        QTest::newRow("trailing space") << "close_win " << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void nameTableIsExactAndCaseSensitive() {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(WorkHtmlJS::apiCode(name), code);
    }

    // What the bridge does not take, the view it serves tries next: the application views'
    // own names must come back untaken, a text that is no request is swallowed.
    void notifyTakesItsNamesAndPassesOnTheRest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("bridge name") << request("refresh_page") << true;
        // Taken does not mean that something is emitted: this name is accepted here, while
        // requestsEmitWithTheirParameters expects no signal from it.
        QTest::newRow("ignored bridge name") << request("set_task_read") << true;
        QTest::newRow("application view name") << request("open_webview_win", "{}") << false;
        QTest::newRow("another view name") << request("create_new_kpi", "{\"kpitype\":\"1\"}") << false;
        QTest::newRow("name in other case") << request("Refresh_page") << false;
        // Valid JSON without an apiName is passed on, unlike the broken text in the next row,
        // which is reported as taken.
        QTest::newRow("no name") << QStringLiteral("{\"params\":{}}") << false;
        QTest::newRow("not json") << QStringLiteral("{\"apiName\":") << true;
    }
    void notifyTakesItsNamesAndPassesOnTheRest() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Qv_PublicSignal hub;
        WorkHtmlJS bridge;
        QCOMPARE(bridge.notify(text), taken);
    }

    // Each row pairs a request with the complete list of signals expected from it, in the form
    // SignalLog writes. An empty list demands that none of the watched signals is emitted.
    void requestsEmitWithTheirParameters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("emitted");
        // The typed parameter lets the rows write their expectation as a braced list, which the <<
        // of a test row could not take.
        const auto row = [](const char* name, const QString& text, const QStringList& e) {
            QTest::newRow(name) << text << e;
        };
        // Four values arrive in three arguments: redPoint and box are joined with a bar, giving
        // "1|b". In the next row both are missing, yet the bar stays.
        row("task operation",
            request("getTaskOperate",
                    "{\"taskid\":\"t1\",\"page\":\"list\",\"redPoint\":\"1\",\"box\":\"b\"}"),
            {"sigGetTaskOperation(t1,list,1|b)"});
        row("task operation bare", request("getTaskOperate", "{}"), {"sigGetTaskOperation(,,|)"});
        // The page may send a number as text or as a number. Here "12" is a string, in the
        // comments row below 5 is a plain number, and both must come through.
        row("scroll tasks, digits as text", request("scroll_load_task", "{\"total\":\"12\"}"),
            {"sigTaskScrollLoadMore(12)"});
        row("scroll comments", request("scroll_load_comment", "{\"total\":5,\"taskid\":\"t\"}"),
            {"sigTaskCommentScrollLoad(t,5)"});
        // Distinct values make a swapped argument visible: the signal carries rules 1, status 2,
        // the keyword, then page number 3, not the order of the JSON.
        row("search",
            request("get_search_result", "{\"pagenum\":3,\"keyword\":\"kw\",\"status\":2,\"rules\":1}"),
            {"sigGetTaskSearch(1,2,kw,3)"});
        row("refresh page", request("refresh_page"), {"sigRefreshTaskPage()"});
        row("refresh detail", request("refresh_task_detail"), {"sigRefreshTaskPage()"});
        row("refresh tree", request("refresh_task_tree"), {"sigRefreshTaskTree()"});
        row("refresh history", request("refresh_task_history"), {"sigRefreshTaskHistory()"});
        row("task tree", request("get_task_tree", "{\"taskid\":\"t\"}"), {"sigGetTaskTree(t)"});
        // Three different names, this one and the next two, have to end in the same signal.
        row("close post", request("close_post_detail"), {"sigCloseWin()"});
        row("close win", request("close_win"), {"sigCloseWin()"});
        row("close post item", request("postItem_close"), {"sigCloseWin()"});
        // One empty argument and no argument both print as "()", so this row proves which signal
        // was sent but not how many arguments it had.
        row("open task without params", request("open_task"), {"hub.sigViewTaskByShowid()"});
        row("modify detail",
            request("view_modify_detail",
                    "{\"page\":\"pg\",\"pid\":\"p\",\"version\":\"v\",\"taskid\":\"t\"}"),
            {"sigViewTaskModifyDetail(t,v,p,pg)"});
        row("children", request("get_task_children", "{\"id\":\"c\"}"), {"sigGetTaskChildren(c)"});
        row("new task", request("create_new_task"), {"sigCreateNewTask()"});
        row("all read", request("set_task_all_read"), {"sigSetTaskRead()"});
        row("sort", request("sort_task_list", "{\"type\":\"time\"}"), {"sigSortTaskList(time)"});
        row("deliver", request("empl_transfer_task", "{\"otype\":\"o\",\"taskid\":\"t\",\"userid\":\"u\"}"),
            {"sigOpenDeliverStaffList(o,t,u)"});
        row("switch tab", request("switch_tab", "{\"tab\":\"finish\"}"), {"sigSwitchTaskList(finish)"});
        // The view "detail" is a case of its own: the task is opened by its id and the title is
        // dropped. Other views, even a missing one, go out as link_to with title, id and view.
        row("link to detail", request("link_to", "{\"view\":\"detail\",\"id\":\"9\",\"title\":\"T\"}"),
            {"hub.sigViewTaskById(9)"});
        // The id is the number 9 here and the text "9" in the row above; both must reach the hub
        // as the same text.
        row("link to other", request("link_to", "{\"view\":\"report\",\"id\":9,\"title\":\"T\"}"),
            {"hub.link_to(T,9,report)"});
        row("link without view", request("link_to", "{\"id\":\"9\",\"title\":\"T\"}"), {"hub.link_to(T,9,)"});
        // For reports and posts the request name decides the view, so the page sends none. The
        // title comes first in the signal, then the id.
        row("report", request("view_report_detail", "{\"id\":\"1\",\"title\":\"R\"}"),
            {"hub.link_to(R,1,report_detail)"});
        row("post", request("view_post_detail", "{\"id\":\"2\",\"title\":\"P\"}"),
            {"hub.link_to(P,2,culturalwall_detail)"});
        // This request carries its id under "uuid", unlike view_post_detail, but must lead to the
        // same view.
        row("open post", request("open_post_detail", "{\"uuid\":\"3\",\"title\":\"P\"}"),
            {"hub.link_to(P,3,culturalwall_detail)"});
        row("preview", request("link_to_preview", "{\"id\":\"4\"}"), {"hub.link_to_preview(4)"});
        row("post refresh", request("post_refresh"), {"hub.sigRefreshCultureWall()"});
        row("login", request("login", "{\"id\":\"acc\"}"), {"sigLogin(acc)"});
        row("login after registration", request("loginAfterReg", "{\"id\":\"acc\",\"password\":\"pw\"}"),
            {"sigLoginAfterReg(acc,pw)"});
        row("template", request("download_template", "{\"href\":\"h1\"}"), {"sigDownloadTemplete(h1)"});
        row("account list", request("member_account_list", "{\"href\":\"h2\"}"),
            {"sigDownloadAccountList(h2)"});
        row("copy image", request("right_copyimage", "{\"imagesrc\":\"i.png\"}"), {"sigRightClicked(i.png)"});
        // The two flags are numbers read as truth values: 0 becomes false and any other number,
        // here 5, becomes true.
        row("editor menu", request("show_right_menu", "{\"hashtml\":0,\"hasselected\":5,\"editor\":\"ed\"}"),
            {"sigRightClickedInEditor(false,true,ed)"});
        row("cache keys", request("getCacheData", "{\"data\":[\"a\",\"b\"]}"), {"sigGetCacheData(a/b)"});
        // From here on, except for the last row, silence is the expected result: unknown names, a
        // name in the wrong case, known names without a signal, and texts that are not a JSON
        // object.
        row("unknown", request("no_such_api", "{}"), {});
        row("wrong case", request("LINK_TO", "{\"view\":\"detail\",\"id\":\"9\"}"), {});
        row("task read", request("set_task_read"), {});
        row("editor focus", request("editor_focus"), {});
        row("new post", request("create_new_post", "{\"type\":\"DEF\"}"), {});
        row("editor blur", request("editor_blur"), {});
        row("not json", QStringLiteral("{\"apiName\":\"close_win\""), {});
        row("array", QStringLiteral("[\"close_win\"]"), {});
        // An array in place of the params object counts as empty params. The request is still
        // carried out and gives the same result as the bare row near the top.
        row("params not an object", request("getTaskOperate", "[1]"), {"sigGetTaskOperation(,,|)"});
    }
    void requestsEmitWithTheirParameters() {
        QFETCH(QString, text);
        QFETCH(QStringList, emitted);
        Qv_PublicSignal hub;
        WorkHtmlJS bridge;
        // The log has to exist before notify() is called, since a spy records only what is emitted
        // after it was connected.
        SignalLog log(&bridge, &hub);
        bridge.notify(text);
        // No event loop runs between notify() and this line, so the signals must be emitted within
        // the call itself; a queued emission would be missed.
        QCOMPARE(log.take(), emitted);
    }

    void attachFileListFollowsThePage_data() {
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("files"); // "id:name:size:local:path"
        // The list follows the "files" array, not "number": the page says 3 but two entries are
        // expected. Ids and sizes may be text or numbers, and missing paths stay empty, so the
        // second file reads "2:b:7::".
        QTest::newRow("images") << "{\"taskid\":\"t\",\"type\":\"image\",\"number\":3,\"files\":[{\"id\":"
                                   "\"1\",\"name\":\"a.png\",\"fileSize\":\"2048\",\"localPath\":\"/"
                                   "l\",\"path\":\"/p\"},{\"id\":2,\"name\":\"b\",\"fileSize\":7}]}"
                                << 1 << QStringList{"1:a.png:2048:/l:/p", "2:b:7::"};
        // The kind is matched by exact case: "image" gives 1, while "Image" falls to 0, the same
        // as "file".
        QTest::newRow("other capitalisation") << "{\"type\":\"Image\",\"files\":[]}" << 0 << QStringList();
        QTest::newRow("no files") << "{\"type\":\"file\"}" << 0 << QStringList();
    }
    void attachFileListFollowsThePage() {
        QFETCH(QString, params);
        QFETCH(int, kind);
        QFETCH(QStringList, files);
        WorkHtmlJS bridge;
        int calls = 0;
        int gotKind = -1;
        QStringList got;
        // The lambda runs inside notify(), as sender and receiver live in the same thread. That is
        // why it can take the list by reference and why the results may be checked straight after
        // the call.
        connect(&bridge, &WorkHtmlJS::sigAddAttachFile, this,
                [&](QString, QList<AttachItemInfo>& list, FileFilterE type, int) {
                    ++calls;
                    gotKind = type;
                    for (const AttachItemInfo& a : list) {
                        got << QStringLiteral("%1:%2:%3:%4:%5")
                                   .arg(a.id, a.name)
                                   .arg(a.fileSize)
                                   .arg(a.localPath, a.path);
                        // A failing check here leaves only the lambda, not the test function; the
                        // failure is still recorded for the row.
                        QVERIFY(a.time.isNull());
                    }
                });
        bridge.notify(request("addAttachFile", params));
        // The signal must come exactly once even when the list is empty or "files" is missing, as
        // in the last two rows.
        QCOMPARE(calls, 1);
        QCOMPARE(gotKind, kind);
        QCOMPARE(got, files);
    }

    // The rows hide the same value in different places. The "kept" column lists what has to stay
    // readable, so masking the entire line would fail too, except in the last row, which demands
    // nothing.
    void logLinesMaskPasswordsAndTokens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("registration login")
            << request("loginAfterReg", "{\"id\":\"acc\",\"password\":\"Secr3t!\"}")
            << QStringList{"loginAfterReg", "acc"};
        // Here the param is form text inside JSON. password and new_pwd lose their values while
        // name and x on either side keep theirs, and the Token header is masked despite its
        // capital letter.
        QTest::newRow("agent form") << request("client_http_agent",
                                               "{\"url\":\"u/"
                                               "x.json\",\"param\":\"name=li&password=Secr3t!&new_pwd=Secr3t!"
                                               "&x=1\",\"httpHeader\":{\"Token\":\"Secr3t!\"}}")
                                    << QStringList{"name=li", "x=1", "u/x.json"};
        // The param is itself JSON packed into a string, so the key sits behind escaped quotes.
        QTest::newRow("agent json param")
            << request("client_http_agent",
                       "{\"param\":\"{\\\"access_token\\\":\\\"Secr3t!\\\",\\\"a\\\":1}\"}")
            << QStringList{"client_http_agent"};
        QTest::newRow("nested")
            << request("x",
                       "{\"form\":{\"user\":{\"passWord\":\"Secr3t!\"}},\"list\":[{\"token\":\"Secr3t!\"}]}")
            << QStringList{"form", "user"};
        // The closing brace is missing, so the text cannot be parsed; masking must work on such
        // text as well.
        QTest::newRow("not json") << QStringLiteral("{\"apiName\":\"login\",\"password\":\"Secr3t!\"")
                                  << QStringList{"apiName"};
        // %77 is the URL encoding of "w", so the key reads "password" only once decoded.
        QTest::newRow("encoded key") << request("client_http_agent", "{\"param\":\"pass%77ord=Secr3t!\"}")
                                     << QStringList();
    }
    void logLinesMaskPasswordsAndTokens() {
        QFETCH(QString, text);
        QFETCH(QStringList, kept);
        const QString line = WorkHtmlJS::logText(text);
        // The search leaves out the final exclamation mark, so the value is also found when that
        // character has been escaped or encoded.
        QVERIFY2(!line.contains(QStringLiteral("Secr3t")), qPrintable(line));
        for (const QString& k : kept)
            QVERIFY2(line.contains(k), qPrintable(line));
    }

    // Where the test above checks logText() alone, this one sends requests through notify() and
    // reads what reached the log files.
    void theLogFileNeverCarriesThePassword() {
        WorkHtmlJS bridge;
        bridge.notify(request("loginAfterReg", "{\"id\":\"acc\",\"password\":\"Pw-in-log-9\"}"));
        // "put" is a type the agent refuses, so the request is logged but leaves nothing in
        // flight.
        bridge.notify(request("client_http_agent", "{\"type\":\"put\",\"param\":\"token=Pw-in-log-9\"}"));
        const QByteArray logs = allLogs();
        // Comes first for a reason: with no log at all, the check for the missing value would pass
        // without proving anything.
        QVERIFY(logs.contains("loginAfterReg"));
        QVERIFY(!logs.contains("Pw-in-log-9"));
    }

    // Three things decide together: success, the page and the action, the last two compared by
    // exact case. Comment actions ask for tasks and comments, other task actions for tasks only,
    // and the rest for nothing.
    void agentCompletionDecidesTheSynchronisation_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("sync");
        QTest::newRow("comment on detail") << true << "detail"
                                           << "COMMENT" << int(WorkHtmlJS::TaskAndCommentSync);
        QTest::newRow("comment on Detail") << true << "Detail"
                                           << "COMMENT" << int(WorkHtmlJS::NoSync);
        // Comment actions count on the list page as well, not only on the detail page.
        QTest::newRow("praise comment") << true << "list"
                                        << "PRAISE_COMMENT" << int(WorkHtmlJS::TaskAndCommentSync);
        QTest::newRow("cancel praise comment")
            << true << "detail"
            << "CANCEL_PRAISE_COMMENT" << int(WorkHtmlJS::TaskAndCommentSync);
        QTest::newRow("finish on list") << true << "list"
                                        << "FINISH" << int(WorkHtmlJS::TaskSync);
        QTest::newRow("recycle batch") << true << "detail"
                                       << "OPERATE_RECYCLE_BATCH" << int(WorkHtmlJS::TaskSync);
        QTest::newRow("postpone") << true << "detail"
                                  << "POST_PONE" << int(WorkHtmlJS::TaskSync);
        QTest::newRow("lower case action") << true << "detail"
                                           << "finish" << int(WorkHtmlJS::NoSync);
        QTest::newRow("other action") << true << "detail"
                                      << "GET_LIST" << int(WorkHtmlJS::NoSync);
        QTest::newRow("other page") << true << "search"
                                    << "FINISH" << int(WorkHtmlJS::NoSync);
        // Same page and action as the first row, so only the failure can account for the different
        // result.
        QTest::newRow("failed") << false << "detail"
                                << "COMMENT" << int(WorkHtmlJS::NoSync);
    }
    void agentCompletionDecidesTheSynchronisation() {
        QFETCH(bool, ok);
        QFETCH(QString, page);
        QFETCH(QString, action);
        QFETCH(int, sync);
        QCOMPARE(int(WorkHtmlJS::syncFor(ok, page, action)), sync);
    }

    // "syncs" holds the two flags of each synchronisation started. COMMENT sets the first one,
    // FINISH leaves it false. The refresh for others needs both a colleague's list and a
    // synchronisation: in the last row the colleague alone is not enough.
    void completionSynchronisesAndRefreshesAColleaguesList_data() {
        QTest::addColumn<QString>("viewed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("syncs");
        QTest::addColumn<int>("otherRefresh");
        QTest::newRow("own, comment") << "me"
                                      << "COMMENT" << QStringList{"true,false"} << 0;
        QTest::newRow("colleague, finish") << "lina"
                                           << "FINISH" << QStringList{"false,false"} << 1;
        QTest::newRow("colleague, no sync") << "lina"
                                            << "GET" << QStringList() << 0;
    }
    void completionSynchronisesAndRefreshesAColleaguesList() {
        QFETCH(QString, viewed);
        QFETCH(QString, action);
        QFETCH(QStringList, syncs);
        QFETCH(int, otherRefresh);
        StubFactoryScope stubs;
        QStringList started;
        // Replaces the real synchronisation with a recorder, so the test sees how often it was
        // started and with which flags.
        stubs.services.taskSync = [&](bool c, bool u) {
            started << QStringLiteral("%1,%2").arg(c ? "true" : "false", u ? "true" : "false");
        };
        // The viewed user is shared by the whole program. It is set back before the first
        // comparison below, because a failing QCOMPARE returns at once and would leave "lina"
        // behind for later tests.
        setViewedUserId(viewed);
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        WorkHtmlJS bridge;
        QSignalSpy finished(&bridge, &WorkHtmlJS::sigHttpAgentFinished);
        QSignalSpy other(&hub, &Qv_PublicSignal::sigRefreshTaskListForOther);
        ActWebviewHttpAgentRsp rsp;
        rsp.isSucced = true;
        rsp.pageType = QStringLiteral("list");
        rsp.action = action;
        // This id belongs to no waiting agent. The completion must still be reported, and the
        // pending count must stay 0 instead of going wrong.
        rsp.agentId = QStringLiteral("not-pending");
        WorkHtmlJS::httpAgentFinishedCallback(&rsp, &bridge);
        // A completion without a bridge has to do nothing. Had it started a synchronisation,
        // "started" would hold two entries and the comparison with "syncs" would fail.
        WorkHtmlJS::httpAgentFinishedCallback(&rsp, nullptr);
        setViewedUserId(QStringLiteral("me"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(started, syncs);
        QCOMPARE(other.count(), otherRefresh);
        QCOMPARE(bridge.pendingHttpAgentCount(), 0);
    }

    // Follows the pending count through three requests: refused, completed, and still open when
    // the bridge is deleted.
    void agentsAreDisposedOnceAndNeverOutliveTheBridge() {
        QTemporaryDir dir;
        HttpTestServer server;
        QVERIFY(server.start());
        HttpTestReply slow = HttpTestReply::json("{\"result\":0,\"data\":{}}");
        slow.delayMs = 300;
        // The server expects the path with /qtask in front, while the page names only
        // /api/task/a.json; the prefix is added on the way.
        server.script(QStringLiteral("/qtask/api/task/a.json"),
                      HttpTestReply::json("{\"result\":0,\"data\":{}}"));
        server.script(QStringLiteral("/qtask/api/task/slow.json"), slow);
        {
            // The inner block destroys the QSettings object, which writes its values to disk,
            // before the file is named as the install settings.
            QSettings s(dir.filePath(QStringLiteral("install.ini")), QSettings::IniFormat);
            s.setValue(QStringLiteral("server/apiHost"), server.hostAndPort());
        }
        InstallSettings::setFilePath(dir.filePath(QStringLiteral("install.ini")));
        setUseHttpsScheme(false);
        // Called after the settings file and the scheme are in place, and before the first request
        // goes out.
        initApiUrls();

        // Created on the heap because the test deletes it halfway, while a request is still open.
        auto* bridge = new WorkHtmlJS;
        QSignalSpy finished(bridge, &WorkHtmlJS::sigHttpAgentFinished);
        // A refused request type never completes and is let go at once.
        bridge->notify(request("client_http_agent", "{\"url\":\"/api/task/a.json\",\"type\":\"put\"}"));
        QCOMPARE(bridge->pendingHttpAgentCount(), 0);
        bridge->notify(
            request("client_http_agent",
                    "{\"url\":\"/api/task/a.json\",\"type\":\"post\",\"action\":\"X\",\"page\":\"list\"}"));
        // Checked before the event loop runs again, so the reply cannot have been handled yet and
        // the agent must still be counted.
        QCOMPARE(bridge->pendingHttpAgentCount(), 1);
        QVERIFY(finished.wait(5000));
        // By the time the signal has been received and wait() returns, the agent must already be
        // off the list.
        QCOMPARE(bridge->pendingHttpAgentCount(), 0);
        // The action "X" comes from the page's own request, not from the server's reply, so it
        // must have been kept with the agent and handed back.
        const auto rsp = finished.at(0).at(0).value<ActWebviewHttpAgentRsp>();
        QVERIFY(rsp.isSucced);
        QCOMPARE(rsp.action, QStringLiteral("X"));
        QCOMPARE(server.requestsTo(QStringLiteral("/qtask/api/task/a.json")).at(0).method,
                 QByteArray("POST"));

        // A bridge that goes with a request in flight hears nothing of it afterwards.
        bridge->notify(request("client_http_agent", "{\"url\":\"/api/task/slow.json\",\"type\":\"get\"}"));
        QCOMPARE(bridge->pendingHttpAgentCount(), 1);
        // Two is the right count because the refused "put" never reached the server. Waiting here
        // makes sure the slow request has really arrived before the bridge is deleted.
        QVERIFY(server.waitForRequests(2, 5000));
        delete bridge;
        // Twice the server's delay of 300 ms, so the late reply comes in while the test is still
        // running and the bridge is already gone.
        QTest::qWait(600);
        // A null receiver covers all objects of this thread, so deletions still waiting are
        // carried out here and not during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The temporary folder is removed when this function ends, so the settings must stop
        // pointing into it.
        InstallSettings::setFilePath(QString());
    }
};

QTEST_MAIN(TestWorkHtmlJS)
#include "tst_WorkHtmlJS.moc"
