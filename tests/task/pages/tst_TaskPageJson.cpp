// The JSON the task pages take, from records: list items with their date texts on a fixed clock,
// dates not set, the detail-page objects with people looked up in a contacts hub and members in
// pinyin order, the modification diff, and the editor allow-list and address checks every
// colleague's text and link passes.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "api/ApiUrls.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskMakeDetailInfoJson.h"
#include "task/pages/TaskMakeModifyInfoJson.h"
#include "task/pages/TaskTabItemGetList.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "web/ServiceAddress.h"

namespace {
// Reads minutes only, so the seconds of the result are zero; text in another shape, the empty
// string included, gives an invalid date rather than an error.
QDateTime jsonAt(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Text that is not a JSON object comes back as an empty object, so a broken document shows up at
// the first check that expects a non-empty value.
QJsonObject parsed(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
} // namespace

// Each test fills records by hand, passes them to one of the JSON builders or filters and compares
// the result. The slots ending in _data supply the rows for the slot of the same name, which runs
// once per row. The list clock, the session's user id, the default locale and the service address
// are process-wide, so a test that depends on one sets it itself first.
class tst_TaskPageJson : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;

private slots:
    // Runs after each test function and after each data row, also when a failed comparison left
    // the function early, so a fixed clock does not reach the next test.
    void cleanup() { TaskTabItemGetList::setClockForTests({}); }

    // The rows pin two rules: remainDate counts calendar days, not spans of 24 hours, and
    // updateDate gets coarser the further the update lies from the clock.
    void listItemDates_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("planEnd");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<int>("remain");
        QTest::addColumn<QString>("updateText");
        // 2026-12-16 is a Wednesday.
        QTest::newRow("yesterday noon, seen at nine") << "2026-12-16 09:00"
                                                      << "2026-12-15 12:00"
                                                      << "2026-12-16 08:30" << -1 << "08:30";
        // Only nine hours remain, yet midnight lies between, so the result is 1. The update two
        // days earlier falls in the same week and is shown as weekday and time.
        QTest::newRow("tomorrow eight, seen at eleven pm") << "2026-12-16 23:00"
                                                           << "2026-12-17 08:00"
                                                           << "2026-12-14 10:05" << 1 << "周一 10:05";
        // Without a planned end remainDate is 0, the same number a task due today gets in the next
        // row. An update eight days back is too old for a weekday and shows month and day.
        QTest::newRow("no planned end, last week") << "2026-12-16 09:00"
                                                   << ""
                                                   << "2026-12-08 10:00" << 0 << "12-08";
        QTest::newRow("another month") << "2026-12-16 09:00"
                                       << "2026-12-16 18:00"
                                       << "2026-11-30 10:00" << 0 << "11-30";
        // From 16 December to 1 January are 15 + 1 = 16 days, so the count runs across the year's
        // end. The update lies in another year and therefore carries its year.
        QTest::newRow("last year") << "2026-12-16 09:00"
                                   << "2027-01-01 00:00"
                                   << "2025-12-16 10:00" << 16 << "2025-12-16";
    }
    void listItemDates() {
        QFETCH(QString, now);
        QFETCH(QString, planEnd);
        QFETCH(QString, updated);
        QFETCH(int, remain);
        QFETCH(QString, updateText);
        // The expected weekday 周一 is Chinese, so the locale is set here and the result does not
        // depend on the machine's language.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        const QDateTime clock = jsonAt(now);
        // The lambda holds its own copy of the time, as the clock function stays installed after
        // this local variable is gone, until cleanup replaces it.
        TaskTabItemGetList::setClockForTests([clock] { return clock; });
        ActTaskListItem item;
        item.uuid = QStringLiteral("t1");
        item.planEndDate = planEnd.isEmpty() ? QDateTime() : jsonAt(planEnd);
        item.lastUpDate = jsonAt(updated);
        const QJsonObject add = TaskTabItemGetList::makeTaskItemJson(item).value("addtion").toObject();
        QCOMPARE(add.value("remainDate").toInt(), remain);
        QCOMPARE(add.value("updateDate").toString(), updateText);
        // The planned end is written with seconds, which jsonAt left at zero, hence the added
        // ":00"; an unset one must give an empty text.
        QCOMPARE(TaskTabItemGetList::makeTaskItemJson(item).value("planEndDate").toString(),
                 planEnd.isEmpty() ? QString() : planEnd + ":00");
    }

    // A date kept as 0 (not set) is empty on the pages, in a list row and in the detail.
    void unsetDatesAreEmpty() {
        // Zero milliseconds is a valid QDateTime in 1970, so a check for null or invalid dates
        // alone would not catch it and the pages would show that year.
        const QDateTime zero = QDateTime::fromMSecsSinceEpoch(0);
        ActTaskListItem item;
        item.realStartDate = zero;
        item.planStartDate = jsonAt(QStringLiteral("2026-10-03 09:00"));
        const QJsonObject row = TaskTabItemGetList::makeTaskItemJson(item);
        QCOMPARE(row.value("startDate").toString(), QString());
        // The item's real end was left at its default, so this checks the untouched date beside
        // the explicit zero of the start.
        QCOMPARE(row.value("endDate").toString(), QString());
        QCOMPARE(row.value("planStartDate").toString(), QStringLiteral("2026-10-03 09:00:00"));
        TaskDetailInfo d;
        d.realStartDate = zero;
        d.realEndDate = zero;
        d.planEndDate = jsonAt(QStringLiteral("2026-11-11 18:00"));
        const QJsonObject info = TaskMakeDetailInfoJson::taskInfoToJson(&d);
        QCOMPARE(info.value("startDate").toString(), QString());
        QCOMPARE(info.value("endDate").toString(), QString());
        QCOMPARE(info.value("planEndDate").toString(), QStringLiteral("2026-11-11 18:00:00"));
    }

    // The two flags are set to opposite values in both rows, so a result taken from the wrong one
    // cannot pass.
    void listItemFlags_data() {
        QTest::addColumn<bool>("statusNew");
        QTest::addColumn<bool>("commentNew");
        QTest::newRow("unread") << true << false;
        QTest::newRow("read with a new comment") << false << true;
    }
    void listItemFlags() {
        QFETCH(bool, statusNew);
        QFETCH(bool, commentNew);
        ActTaskListItem item;
        item.newStatus = statusNew;
        item.newComment = commentNew;
        item.liked = true;
        const QJsonObject o = TaskTabItemGetList::makeTaskItemJson(item);
        QCOMPARE(o.value("statusNew").toBool(), statusNew);
        // The row's commentNew follows newStatus, not newComment: in the second row newComment is
        // true and the expected value is still false.
        QCOMPARE(o.value("commentNew").toBool(), statusNew);
        // liked is written as the number 1, not as true. The type is checked first because the
        // pages receive different types for this key from different builders.
        QVERIFY(o.value("liked").isDouble());
        QCOMPARE(o.value("liked").toInt(), 1);
    }

    void listPageJson() {
        setUserId(QStringLiteral("u-me"));
        // Tab number 7 has no name, so cur_tab is empty, while 4 below gives "attention". The
        // total of 12 is passed through although the list holds no task; it is not counted from
        // the rows.
        const QJsonObject empty = parsed(TaskTabItemGetList::makeTaskListJson(7, "load", "u-x", {}, 12));
        QCOMPARE(empty.value("cur_tab").toString(), QString());
        QCOMPARE(empty.value("tasks").toArray().size(), 0);
        QCOMPARE(empty.value("total").toInt(), 12);
        // userID is the signed-in user from the session, whereas objUserId is the id handed in as
        // an argument; the two differ here to keep them apart.
        QCOMPARE(empty.value("userID").toString(), QStringLiteral("u-me"));
        QCOMPARE(empty.value("objUserId").toString(), QStringLiteral("u-x"));
        QVERIFY(empty.value("lastOperate").isObject());
        QCOMPARE(parsed(TaskTabItemGetList::makeTaskListJson(4, "scroll", "u-x", {}, 0))
                     .value("cur_tab")
                     .toString(),
                 QStringLiteral("attention"));
    }

    // People of the detail objects come from the hub: known users with their head image, unknown
    // ones with the default pictures of their kind.
    void peopleInDetailObjects() {
        pointClientAt(QDir::tempPath() + QStringLiteral("/qv_tpjson"), QStringLiteral("127.0.0.1:9"));
        using namespace OrgTestData;
        HubFixture fx;
        // The hub gets one department with one person, u-wang, in it. The ids u-nobody and u-gone
        // used below are left out on purpose to reach the branches for people who are not found.
        QVERIFY(fx.write(batch({dept(QStringLiteral("d1"), QStringLiteral("c1"), QStringLiteral("部"))},
                               {person(QStringLiteral("u-wang"), QStringLiteral("王芳"))},
                               {mem(QStringLiteral("u-wang"), QStringLiteral("d1"))}, {})));
        fx.loaded();
        TaskHistoryInfo known;
        known.uuid = QStringLiteral("h1");
        known.creatorId = QStringLiteral("u-wang");
        known.content = QStringLiteral("改了<b>名字</b>");
        known.createDate = jsonAt(QStringLiteral("2026-12-01 10:00"));
        // The copy differs in the creator's id alone, so a difference in userInfo can come only
        // from the hub lookup.
        TaskHistoryInfo stranger = known;
        stranger.creatorId = QStringLiteral("u-nobody");
        const QJsonArray logs = taskHistoryToJson({known, stranger}).value("logs").toArray();
        QCOMPARE(logs.at(0).toObject().value("userInfo").toObject().value("name").toString(),
                 QStringLiteral("王芳"));
        // History dates end at the minute, unlike the task dates, which carry seconds.
        QCOMPARE(logs.at(0).toObject().value("createDate").toString(), QStringLiteral("2026-12-01 10:00"));
        // History content comes out as it was given, markup included; the comment content further
        // down is cut to the editor's elements.
        QCOMPARE(logs.at(0).toObject().value("content").toString(), known.content);
        const QJsonObject nobody = logs.at(1).toObject().value("userInfo").toObject();
        // An unknown person in the history gets the Man picture, while an unknown comment author
        // gets UnknownPerson, so the default depends on the builder.
        QCOMPARE(nobody.value("ico").toString(), QStringLiteral("qrc:/defaultHeadImg/Man.png"));

        TaskCmmtInfo c;
        c.uuid = QStringLiteral("c1");
        c.creatorId = QStringLiteral("u-nobody");
        c.creatorName = QStringLiteral("来访者");
        c.liked = true;
        c.likedNum = 2;
        c.content = QStringLiteral("<p onclick=\"x()\">好<script>alert(1)</script></p>");
        TaskAttachInfo f;
        f.uuid = QStringLiteral("f1");
        // The size is above 4294967295, the largest 32-bit unsigned number, so a conversion
        // through a 32-bit integer on the way would change it.
        f.size = 5000000000LL;
        c.attachments << f;
        const QJsonObject list = commentListToJson(40, 50, {c}, QStringLiteral("scroll"));
        // total and start are passed on as given and not adjusted to each other: start is 50
        // although total is 40, and the list holds one comment.
        QCOMPARE(list.value("total").toInt(), 40);
        QCOMPARE(list.value("start").toInt(), 50);
        const QJsonObject one = list.value("logs").toArray().at(0).toObject();
        QVERIFY(one.value("liked").isDouble()); // a number in comments
        QCOMPARE(one.value("content").toString(), QStringLiteral("<p>好</p>"));
        // The hub does not know this author, so the name falls back to the creatorName stored in
        // the comment itself.
        QCOMPARE(one.value("userInfo").toObject().value("name").toString(), QStringLiteral("来访者"));
        QCOMPARE(one.value("userInfo").toObject().value("ico").toString(),
                 QStringLiteral("qrc:/defaultHeadImg/UnknownPerson.png"));
        QVERIFY(!one.value("userInfo").toObject().contains("status"));
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53. toInt would
        // return its default for a value this large, so the test reads a double and casts it.
        QCOMPARE(qint64(one.value("files").toArray().at(0).toObject().value("fileSize").toDouble()),
                 5000000000LL);
        QCOMPARE(commentListToJson(0, 0, {}, "change").value("logs").toArray().size(), 0);

        TaskBaseInfo t;
        t.uuid = QStringLiteral("t1");
        t.liked = true;
        const QJsonObject node = taskTreeToJson({t}).value("list").toArray().at(0).toObject();
        QVERIFY(node.value("liked").isBool()); // a boolean in tasks
        QCOMPARE(node.value("planEndDate").toString(), QString());
        ActTaskListItem child;
        child.newStatus = true;
        const QJsonObject row =
            childTaskListToJson({child}, "refresh").value("list").toArray().at(0).toObject();
        // In a child row commentNew is the string "1", where the main list writes a boolean; here
        // too it comes from newStatus, the only flag set on the child.
        QCOMPARE(row.value("commentNew").toString(), QStringLiteral("1"));
        QVERIFY(!row.contains("summary"));

        TaskDetailInfo d;
        d.creatorId = QStringLiteral("u-gone");
        // Of the two links the first loses its element and keeps the text x, and the https link
        // stays whole, which shows that the detail text passes through the editor filter.
        d.detail = QStringLiteral("<a href=\"javascript:alert(1)\">x</a><a href=\"https://h/a\">y</a>");
        const QJsonObject info = TaskMakeDetailInfoJson::taskInfoToJson(&d);
        QCOMPARE(info.value("detail").toString(), QStringLiteral("x<a href=\"https://h/a\">y</a>"));
        QVERIFY(info.value("liked").isDouble());
        // A creator the directory no longer knows counts as gone (state 1); a known one has the
        // directory's state, 0 for a colleague still there.
        QVERIFY(!fx.hub->getUserItem("u-gone"));
        // The default of -1 stands for a missing key, so neither this check nor the one for state
        // 0 below can pass when status is not written at all.
        QCOMPARE(info.value("ctor").toObject().value("status").toInt(-1), 1);
        d.creatorId = QStringLiteral("u-wang");
        QCOMPARE(
            TaskMakeDetailInfoJson::taskInfoToJson(&d).value("ctor").toObject().value("status").toInt(-1), 0);
        // A null record is accepted and gives an empty object, so callers may pass one without a
        // check of their own.
        QCOMPARE(TaskMakeDetailInfoJson::taskInfoToJson(nullptr), QJsonObject());
        QCOMPARE(TaskMakeDetailInfoJson::taskBriefToJson(nullptr), QJsonObject());
        QCOMPARE(TaskMakeDetailInfoJson::idNameMapToJson({}), QJsonArray());
        // The entries are given as b, a and must come out by id as a, b.
        const QJsonArray sorted = TaskMakeDetailInfoJson::idNameMapToJson({{"b", "乙"}, {"a", "甲"}});
        QCOMPARE(sorted.at(0).toObject().value("id").toString(), QStringLiteral("a"));
    }

    // Members and followers in the order of the organisation's lists, the same in every run.
    void membersInPinyinOrder() {
        // By character code the members would run Bob, 刘洋, 安娜, 张伟, 王芳. By pinyin they run an, Bob,
        // liu, wang, zhang, with Latin names sorted in among the Chinese ones. The two people
        // named 王芳 come in the order of their ids, u2 before u6.
        TaskDetailInfo d;
        d.partners = {{"u1", QStringLiteral("张伟")}, {"u2", QStringLiteral("王芳")},
                      {"u3", QStringLiteral("刘洋")}, {"u4", QStringLiteral("安娜")},
                      {"u6", QStringLiteral("王芳")}, {"u5", QStringLiteral("Bob")}};
        d.followers = {{"f1", QStringLiteral("赵敏")}, {"f2", QStringLiteral("陈静")}};
        const QJsonObject info = TaskMakeDetailInfoJson::taskInfoToJson(&d);
        // Joins name and id, because the name alone could not show which of the two people of the
        // same name comes first.
        auto people = [&info](const char* key) {
            QStringList out;
            for (const QJsonValue& v : info.value(QLatin1String(key)).toArray())
                out << v.toObject().value("name").toString() + ":" + v.toObject().value("id").toString();
            return out;
        };
        QCOMPARE(people("mems"), (QStringList{QStringLiteral("安娜:u4"), QStringLiteral("Bob:u5"),
                                              QStringLiteral("刘洋:u3"), QStringLiteral("王芳:u2"),
                                              QStringLiteral("王芳:u6"), QStringLiteral("张伟:u1")}));
        QCOMPARE(people("atts"), (QStringList{QStringLiteral("陈静:f2"), QStringLiteral("赵敏:f1")}));
    }

    // The change column selects the one edit made to a copy of the task; keys lists what the diff
    // may then contain, in sorted order because the test sorts the keys it gets.
    void modificationDiff_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("keys");
        // A changed status is not part of this diff, so the task object stays empty.
        QTest::newRow("status only") << "status" << QStringList();
        QTest::newRow("name") << "name" << QStringList{"name"};
        // Removing the parent sends pid alone; parentName goes along only when there is a new
        // parent to name.
        QTest::newRow("to no parent") << "noParent" << QStringList{"pid"};
        QTest::newRow("new parent") << "newParent" << QStringList{"parentName", "pid"};
        // Partners are compared by id, so a new name under the same id u1 is no change, whereas
        // the added id u3 in the next row is.
        QTest::newRow("partner renamed") << "partnerName" << QStringList();
        QTest::newRow("partner added") << "partnerAdded" << QStringList{"mems"};
        // Attachments count as the same set in any order: f1, f2 against f2, f1 gives no key.
        QTest::newRow("files reordered") << "filesReordered" << QStringList();
        QTest::newRow("planned end and principal") << "endAndMgr" << QStringList{"mgr", "planEndDate"};
    }
    void modificationDiff() {
        QFETCH(QString, change);
        QFETCH(QStringList, keys);
        TaskDetailInfo a;
        a.name = QStringLiteral("任务");
        a.parentUuid = QStringLiteral("p1");
        a.partners = {{"u1", "甲"}, {"u2", "乙"}};
        TaskAttachInfo f1, f2;
        f1.uuid = "f1";
        f2.uuid = "f2";
        a.attachments = {f1, f2};
        a.managerId = QStringLiteral("m1");
        // Starting from a full copy makes each row's edit the only difference between the two
        // sides.
        TaskDetailInfo b = a;
        // This parent is passed in every row, also where the task keeps p1 or loses its parent, so
        // parentName has to depend on the changed id and not on the argument being there.
        TaskBrief parent{QStringLiteral("p2"), QStringLiteral("T2"), QStringLiteral("新父"), 0};
        if (change == "status")
            b.status = QStringLiteral("FINISH");
        if (change == "name")
            b.name = QStringLiteral("新名字");
        if (change == "noParent")
            b.parentUuid.clear();
        if (change == "newParent")
            b.parentUuid = QStringLiteral("p2");
        if (change == "partnerName")
            b.partners["u1"] = QStringLiteral("甲二");
        if (change == "partnerAdded")
            b.partners["u3"] = QStringLiteral("丙");
        if (change == "filesReordered")
            b.attachments = {f2, f1};
        if (change == "endAndMgr") {
            b.planEndDate = jsonAt(QStringLiteral("2026-12-20 18:00"));
            b.managerId = QStringLiteral("m2");
        }
        const QJsonObject o = TaskMakeModifyInfoJson::makeModifyJson("t1", "", "", "", a, b, parent);
        QStringList got = o.value("task").toObject().keys();
        got.sort();
        // Comparing the whole key list also catches a field that was sent without having changed,
        // not just one that is missing.
        QCOMPARE(got, keys);
        QCOMPARE(o.value("version").toString(), QString()); // the given strings stay, also empty
        QVERIFY(o.contains("page"));
        if (change == "newParent")
            QCOMPARE(o.value("task").toObject().value("parentName").toString(), QStringLiteral("新父"));
    }

    // Elements fall into three groups: allowed ones stay with their listed attributes, unknown
    // ones are replaced by their content, and a few such as script, iframe and svg go together
    // with what they contain.
    void editorAllowList_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");
        QTest::newRow("formatting")
            << "<p style=\"color: #ff0000; text-align: center\"><b>粗</b><i>斜</i><u>下</u></p>"
            << "<p style=\"color: #ff0000; text-align: center\"><b>粗</b><i>斜</i><u>下</u></p>";
        QTest::newRow("script and its text") << "a<script>alert(1)</script>b"
                                             << "ab";
        QTest::newRow("handler") << "<img src=\"https://h/x.png\" onerror=\"alert(1)\">"
                                 << "<img src=\"https://h/x.png\">";
        // The space before the scheme must not hide it. The link is removed as an element and its
        // text stays, unlike a handler, where only the attribute goes.
        QTest::newRow("javascript link") << "<a href=\" javascript:alert(1)\">x</a>"
                                         << "x";
        QTest::newRow("mailto link") << "<a href=\"mailto:a@b.cn\" target=\"_top\">m</a>"
                                     << "<a href=\"mailto:a@b.cn\">m</a>";
        // Style declarations are judged one by one: the background with url() goes and the colour
        // beside it stays. In the next row nothing is left, so the style attribute itself is
        // dropped.
        QTest::newRow("style url") << "<span style=\"background-color: url(http://x); color: red\">s</span>"
                                   << "<span style=\"color: red\">s</span>";
        QTest::newRow("expression") << "<div style=\"width: expression(alert(1))\">d</div>"
                                    << "<div>d</div>";
        QTest::newRow("iframe") << "<iframe src=\"https://evil\"></iframe>ok"
                                << "ok";
        QTest::newRow("unknown element keeps text") << "<marquee>走</marquee>"
                                                    << "走";
        // A picture whose source is refused leaves nothing to show, so the whole element goes
        // instead of an img without src.
        QTest::newRow("data picture") << "<img src=\"data:image/png;base64,AAA\">"
                                      << "";
        // Text has to be escaped again on output; a decoded &lt; written back as it is would turn
        // into the start of a tag.
        QTest::newRow("entities stay text") << "1 &lt; 2 &amp; <b>3</b>"
                                            << "1 &lt; 2 &amp; <b>3</b>";
        QTest::newRow("unclosed tags are closed") << "<b><i>x"
                                                  << "<b><i>x</i></b>";
        QTest::newRow("font") << "<font color=\"#00f\" size=\"3\" face=\"SimSun\">f</font>"
                              << "<font color=\"#00f\" size=\"3\" face=\"SimSun\">f</font>";
        // The input uses single quotes and holds a double quote in the value. The output uses
        // double quotes, so the inner one must become &quot; or it would end the attribute early.
        QTest::newRow("attribute quote") << "<a href='https://h/\"onmouseover=x'>q</a>"
                                         << "<a href=\"https://h/&quot;onmouseover=x\">q</a>";
        QTest::newRow("svg") << "<svg><script>alert(1)</script></svg>t"
                             << "t";
    }
    void editorAllowList() {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        QCOMPARE(cutToEditorHtml(html), kept);
        // Cutting twice changes nothing more.
        QCOMPARE(cutToEditorHtml(kept), kept);
    }

    // Nesting costs the parser about its square: a body nested deeper than an editor writes is
    // cut to its text at once, and a deep but plausible one still keeps its formatting.
    void deepNesting() {
        QElapsedTimer timer;
        timer.start();
        // Each repeat opens two elements, so the body is 40000 levels deep. The expected text
        // keeps the entity escaped and drops the open script even on this shortcut.
        const QString deep =
            QString(QStringLiteral("<div><b x=1>")).repeated(20000) + QStringLiteral("x&amp;<script>");
        QCOMPARE(cutToEditorHtml(deep), QStringLiteral("x&amp;"));
        // The limit is generous for a slow machine but far below what a full parse at this depth
        // would need; the message prints the milliseconds measured.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        // The cut-off lies somewhere between 100 and 40000 levels. Checking the first two elements
        // is enough to tell kept formatting from bare text.
        const QString fine = QString(QStringLiteral("<div>")).repeated(100) + QStringLiteral("y");
        QVERIFY(cutToEditorHtml(fine).startsWith(QStringLiteral("<div><div>")));
    }

    // An address counts as the service's own only when scheme, host and port all match the
    // configured one; most rows change a single part of an otherwise matching address.
    void attachmentAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("service host") << "http://127.0.0.1:9/qtask/file/a.png" << true;
        QTest::newRow("other port") << "http://127.0.0.1:10/a.png" << false;
        QTest::newRow("other host") << "http://evil.example/a.png" << false;
        QTest::newRow("file scheme") << "file:///etc/passwd" << false;
        // Host and port match here, but a user name in front of the host is enough for a refusal.
        QTest::newRow("user info") << "http://x@127.0.0.1:9/a.png" << false;
        QTest::newRow("https on the http host") << "https://127.0.0.1:9/a.png" << false;
        // The host as written, never a number read into it.
        QTest::newRow("decimal host") << "http://2130706433:9/a.png" << false;
        // Some address parsers read 0x7f.1 and 127.1 as 127.0.0.1. The comparison must work on the
        // written host, so these spellings are refused.
        QTest::newRow("hexadecimal host") << "http://0x7f.1:9/a.png" << false;
        QTest::newRow("short host") << "http://127.1:9/a.png" << false;
        // Scheme names ignore case, so HTTP matches http; the capitals in the path play no part in
        // the decision.
        QTest::newRow("host in capitals") << "HTTP://127.0.0.1:9/A.png" << true;
    }
    void attachmentAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, fetched);
        // Sets the service address the rows are measured against; it must come before isService,
        // and the port 9 here has to agree with the rows.
        pointClientAt(QDir::tempPath() + QStringLiteral("/qv_tpjson"), QStringLiteral("127.0.0.1:9"));
        QCOMPARE(ServiceAddress::isService(url), fetched);
    }
};

// Supplies main and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_TaskPageJson)
#include "tst_TaskPageJson.moc"
#include "web/ServiceAddress.h"
