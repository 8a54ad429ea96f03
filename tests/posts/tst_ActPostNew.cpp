// The post creation action on the HTTP test server: the form in its pairing order for every
// kind, the reply table, nothing after a cancel, and a server that stops answering.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "PostActionEnv.h"
#include "posts/ActPostNew.h"

using PostPairs = QList<QPair<QString, QString>>;
// Lets the data tables carry a list of pairs as a column. The alias is what goes into the macro,
// because the comma inside QPair<QString, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(PostPairs)

namespace {
// Used twice in a test: the key under which the reply is scripted, and the path the sent request
// must have.
const QString kPostPath = QStringLiteral("/qtask/api/v2/post.json");

// The eight fields every kind sends, with the values of a request left at its defaults.
PostPairs postFixedPairs(const ActPostNewReq& r) {
    // The position counts as much as the value. Lists compare in order, and
    // defaultsSendPushAndNoLimit reads entries 1, 2 and 7 by index, so a new field in the middle
    // moves those too.
    return {{"summary", r.summary},
            {"is_activity_limited", r.isActivityLimited ? "1" : "0"},
            {"activity_limit_num", QString::number(r.activityLimitNum)},
            {"name", r.name},
            {"content", r.content},
            {"preview_image", r.previewImage},
            {"open_type", QString::number(r.openType)},
            {"send_push", r.sendPush ? "1" : "0"}};
}

// Lets a test read the exchange's time-out.
struct PostNewPeek : ActPostNew {
    // Works by derivation: m_http is within reach of a subclass, so the test can read the value
    // that was set without waiting for it to run out.
    int timeoutMs() const { return m_http.timeout(); }
};
} // namespace

// One environment, and so one server and one signal hub, is shared by all tests here. Each test
// makes its own action, but whatever the server has recorded or scripted has to be reset between
// rows.
class tst_ActPostNew : public QObject {
    Q_OBJECT
    PostActionEnv m_env;

private slots:
    void initTestCase() {
        // QSignalSpy can record only arguments whose type is known to the meta-type system, and
        // the action reports its result as this type.
        qRegisterMetaType<ActPostNewRsp>("ActPostNewRsp");
        // A failure here makes QtTest skip the tests, so none of them runs against a server that
        // did not start.
        QVERIFY(m_env.start());
    }
    // QtTest calls this before each data row, not just once per function. The checks for exactly
    // one request depend on that.
    void init() { m_env.server.clear(); }

    void formKeepsItsPairingOrder_data() {
        QTest::addColumn<ActPostNewReq>("req");
        QTest::addColumn<PostPairs>("tail"); // the pairs after the eight fixed ones

        // With no options in the request there is no vote_type either, only the kind.
        ActPostNewReq plain;
        plain.summary = QStringLiteral("今天的心得");
        plain.content = QStringLiteral("<p>今天的心得</p>");
        QTest::newRow("plain share: DEF and no vote type") << plain << PostPairs{{"post_type", "DEF"}};

        // voteType stays at its default, which is sent as RADIO. Option keys repeat, so an order
        // number belongs to a text only by standing right before it: 0 with 西湖, 1 with 千岛湖, 2 with
        // 莫干山.
        ActPostNewReq vote;
        vote.postType = PostKindVote;
        vote.name = QStringLiteral("季度团建去哪里？");
        vote.items = QStringList{QStringLiteral("西湖"), QStringLiteral("千岛湖"), QStringLiteral("莫干山")};
        QTest::newRow("vote: one vote type, then order and text per option")
            << vote << PostPairs{{"vote_type", "RADIO"},  {"post_type", "VOTE"},    {"item.order_num", "0"},
                                 {"item.detail", "西湖"}, {"item.order_num", "1"},  {"item.detail", "千岛湖"},
                                 {"item.order_num", "2"}, {"item.detail", "莫干山"}};

        // Copied from the vote above, so kind and title carry over and the changed vote type is
        // what turns RADIO into CHECKBOX.
        ActPostNewReq multi = vote;
        multi.voteType = 1;
        multi.items = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("multiple choice")
            << multi << PostPairs{{"vote_type", "CHECKBOX"}, {"post_type", "VOTE"},   {"item.order_num", "0"},
                                  {"item.detail", "A"},      {"item.order_num", "1"}, {"item.detail", "B"}};

        // vote_type follows from having options, not from being a vote: a notice with one option
        // sends RADIO as well.
        ActPostNewReq notice;
        notice.postType = PostKindNotice;
        notice.items = QStringList{QStringLiteral("x")};
        QTest::newRow("options of a notice are still sent") << notice
                                                            << PostPairs{{"vote_type", "RADIO"},
                                                                         {"post_type", "NOTICE"},
                                                                         {"item.order_num", "0"},
                                                                         {"item.detail", "x"}};

        // Type 2 has no word of its own. The vote_type pair is then left out entirely rather than
        // sent empty, while kind and option stay.
        ActPostNewReq oddVote = vote;
        oddVote.voteType = 2;
        oddVote.items = QStringList{QStringLiteral("only")};
        QTest::newRow("unknown vote type: options without a vote type")
            << oddVote << PostPairs{{"post_type", "VOTE"}, {"item.order_num", "0"}, {"item.detail", "only"}};

        // The tail is empty, so the form ends after the eight fixed pairs and the post still goes
        // out.
        ActPostNewReq unknownKind;
        unknownKind.postType = 7;
        QTest::newRow("unknown kind: no post type") << unknownKind << PostPairs{};

        // Each id is followed at once by its partner key, so two people give four pairs, not two
        // ids and then two types. People come before attachments. The open type 1 shows up among
        // the fixed pairs.
        ActPostNewReq people;
        people.openType = 1;
        people.userIds = QStringList{QStringLiteral("u-A"), QStringLiteral("u-B")};
        people.resIds = QStringList{QStringLiteral("r-1")};
        QTest::newRow("people and attachments, each with its partner key")
            << people << PostPairs{{"post_type", "DEF"},           {"user_id", "u-A"},
                                   {"user_type", "PARTNER"},       {"user_id", "u-B"},
                                   {"user_type", "PARTNER"},       {"res_id", "r-1"},
                                   {"res_rel_type", "attach_file"}};

        // The limit, the number 9999 and the push setting change the fixed pairs to "1", "9999"
        // and "0". The tail holds just the kind.
        ActPostNewReq activity;
        activity.postType = PostKindActivity;
        activity.isActivityLimited = true;
        activity.activityLimitNum = 9999;
        activity.sendPush = false;
        QTest::newRow("limited activity without push") << activity << PostPairs{{"post_type", "ACTIVITY"}};

        // These characters have a meaning in a form body or lie outside ASCII. If the option text
        // were not encoded, its & would start a second item.detail pair and the list would grow by
        // one.
        ActPostNewReq hostile;
        hostile.name = QStringLiteral("a&b=c%d+e;f'g\"h 李 😀");
        hostile.content = QStringLiteral("<p>x&amp;y</p>\n<script>alert(1)</script>");
        hostile.items = QStringList{QStringLiteral("&item.detail=forged")};
        QTest::newRow("hostile text arrives unchanged") << hostile
                                                        << PostPairs{{"vote_type", "RADIO"},
                                                                     {"post_type", "DEF"},
                                                                     {"item.order_num", "0"},
                                                                     {"item.detail", "&item.detail=forged"}};
    }

    void formKeepsItsPairingOrder() {
        QFETCH(ActPostNewReq, req);
        QFETCH(PostPairs, tail);
        // Scripted before the start, so the answer is in place when the request arrives.
        m_env.server.script(kPostPath, HttpTestReply::json(R"({"result":0,"msg":"ok"})"));
        ActPostNew act;
        int count = 0;
        postActionResult(
            act, &ActPostNew::sigGetHttpResult, [&] { act.start(req); }, &count);
        // One start must give one result signal, neither none nor two.
        QCOMPARE(count, 1);
        QCOMPARE(m_env.server.requestCount(), 1);
        // first() needs a non-empty list. The count check above returns from the test when that
        // does not hold.
        const HttpTestRequest sent = m_env.server.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, kPostPath);
        QCOMPARE(sent.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
        // Checked by itself because the list comparison below covers only the action's own pairs,
        // and the token is not among them.
        QCOMPARE(sent.formValue(QStringLiteral("token")), QStringLiteral("tok-posts"));
        // Compares the whole list, so a missing, extra, doubled or moved pair fails the row.
        QCOMPARE(postOwnPairs(sent), postFixedPairs(req) + tail);
    }

    // The form test derives its expected values from the request itself, so a changed default
    // would pass there unnoticed. This test pins them: not limited, number 0, push on.
    void defaultsSendPushAndNoLimit() {
        const ActPostNewReq defaults;
        QVERIFY(defaults.sendPush);
        const PostPairs pairs = postFixedPairs(defaults);
        QCOMPARE(pairs.at(1).second, QStringLiteral("0"));
        QCOMPARE(pairs.at(2).second, QStringLiteral("0"));
        QCOMPARE(pairs.at(7).second, QStringLiteral("1"));
    }

    void replies_data() {
        // The last two columns are numbers of hub signals expected for the row, not flags or
        // codes.
        QTest::addColumn<HttpTestReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("tokenExpired");
        QTest::addColumn<int>("forceUpdate");
        // The action's own text, expected when an answer arrived but brought no usable message.
        // Failures of the connection or the HTTP status have a different text.
        const QString fail = QStringLiteral("新建帖子失败！！！");
        QTest::newRow("ok with message") << HttpTestReply::json(R"({"result":0,"msg":"发布成功"})") << true
                                         << QStringLiteral("发布成功") << 0 << 0;
        QTest::newRow("error without message")
            << HttpTestReply::json(R"({"result":-1})") << false << fail << 0 << 0;
        QTest::newRow("error with message") << HttpTestReply::json(R"({"result":3,"msg":"标题过长"})")
                                            << false << QStringLiteral("标题过长") << 0 << 0;
        // Both of these bodies arrive over a working connection, so they end with the action's
        // text and not with the network one.
        QTest::newRow("empty body") << HttpTestReply::json("") << false << fail << 0 << 0;
        QTest::newRow("not JSON") << HttpTestReply::json("<html>502</html>") << false << fail << 0 << 0;
        // The text "0" is not the number 0: success needs a numeric result.
        QTest::newRow("result as text")
            << HttpTestReply::json(R"({"result":"0"})") << false << fail << 0 << 0;
        // The code raises the hub's signal once, and the result is still reported with the
        // server's message.
        QTest::newRow("expired token") << HttpTestReply::json(R"({"result":-10001,"msg":"过期"})") << false
                                       << QStringLiteral("过期") << 1 << 0;
        QTest::newRow("forced update")
            << HttpTestReply::json(R"({"result":-10100})") << false << fail << 0 << 1;
        // No HTTP answer at all, so the network text is expected.
        HttpTestReply dropped;
        dropped.closeWithoutReply = true;
        QTest::newRow("connection dropped") << dropped << false << networkFailureText() << 0 << 0;
        // The body claims success, but the status 500 decides and the body's result is not used.
        QTest::newRow("server error page")
            << HttpTestReply::json(R"({"result":0})", 500) << false << networkFailureText() << 0 << 0;
    }

    void replies() {
        QFETCH(HttpTestReply, reply);
        // The hub outlives the rows, but a spy counts from its creation. Making both here, before
        // the start, lets each row begin at zero.
        QSignalSpy token(&m_env.hub, &Qv_PublicSignal::sigTokenExpired);
        QSignalSpy update(&m_env.hub, &Qv_PublicSignal::sigForceUpdate);
        m_env.server.script(kPostPath, reply);
        ActPostNew act;
        int count = 0;
        const ActPostNewRsp rsp = postActionResult(
            act, &ActPostNew::sigGetHttpResult, [&] { act.start(ActPostNewReq()); }, &count);
        QCOMPARE(count, 1);
        QTEST(rsp.isSucced, "ok");
        QTEST(rsp.msg, "msg");
        // QTEST compares with the column's own type, hence the int.
        QTEST(int(token.count()), "tokenExpired");
        QTEST(int(update.count()), "forceUpdate");
    }

    // The same action object is started twice, first answered with a failure and then with
    // success. A failure must leave it usable, and the last request must carry the new title
    // rather than the first one.
    void startsAgainAfterAResult() {
        m_env.server.scriptSequence(
            kPostPath, {HttpTestReply::json(R"({"result":-1})"), HttpTestReply::json(R"({"result":0})")});
        ActPostNew act;
        ActPostNewReq req;
        req.name = QStringLiteral("first");
        QVERIFY(!postActionResult(act, &ActPostNew::sigGetHttpResult, [&] { act.start(req); }).isSucced);
        req.name = QStringLiteral("second");
        QVERIFY(postActionResult(act, &ActPostNew::sigGetHttpResult, [&] { act.start(req); }).isSucced);
        QCOMPARE(m_env.server.requests().last().formValue(QStringLiteral("name")), QStringLiteral("second"));
    }

    void cancelledPostReportsNothing() {
        HttpTestReply stall = HttpTestReply::json(R"({"result":0})");
        // The server takes the request but holds back the reply, so the post stays in flight for
        // as long as the test needs.
        stall.stallAfter = 0;
        m_env.server.script(kPostPath, stall);
        ActPostNew act;
        QSignalSpy spy(&act, &ActPostNew::sigGetHttpResult);
        act.start(ActPostNewReq());
        // Waiting for the request makes sure that the cancel hits a post already on its way, not
        // one still to be sent.
        QVERIFY(m_env.server.waitForRequests(1));
        act.cancel();
        // Runs the event loop for a moment, so that a late result would still reach the spy before
        // the count is read.
        QTest::qWait(100);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!act.isBusy());
    }

    void silentServerEndsAsNetworkFailure() {
        PostNewPeek act;
        // Read before setTimeout replaces it, otherwise the test would see its own 150.
        QCOMPARE(act.timeoutMs(), 30000);
        HttpTestReply stall = HttpTestReply::json(R"({"result":0})");
        stall.stallAfter = 0;
        m_env.server.script(kPostPath, stall);
        act.setTimeout(150); // the same path as after 30 s
        int count = 0;
        const ActPostNewRsp rsp = postActionResult(
            act, &ActPostNew::sigGetHttpResult, [&] { act.start(ActPostNewReq()); }, &count);
        QCOMPARE(count, 1);
        QVERIFY(!rsp.isSucced);
        QCOMPARE(rsp.msg, networkFailureText());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_ActPostNew)
#include "tst_ActPostNew.moc"
