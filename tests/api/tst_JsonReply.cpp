// The reply envelope: the result codes, messages and the two application-wide signals.
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/Qv_PublicSignal.h"

// Feeds raw reply bytes through JsonValue::replyObject() and gives the resulting object to both
// readers of JsonReply, parseHeader() and checkResult(), so that one row pins down what the two
// must agree on. An Envelope holds the expected header fields, then the return value and message
// of checkResult(), then the signal counts of a single call. The signals are watched on a hub made
// inside the test; the readers get no pointer to it, so it has to exist before they run. A second
// table tests the repeated-key check by itself, because a text that repeats a key is read as an
// empty object.
struct Envelope {
    int error;
    int errorNo;
    QString msg;
    QString innerMsg;
    bool ok;
    QString checkMsg;
    int tokenSignals;
    int updateSignals;
};
// QFETCH takes the row out of a QVariant, which needs the struct known as a metatype.
Q_DECLARE_METATYPE(Envelope)

class tst_JsonReply : public QObject {
    Q_OBJECT
private slots:
    void envelope_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Envelope>("expected");
        // The fallback text: rows expecting f have a msg that is missing, not text or unreadable.
        // envelope() spells the same literal again, so both must change together.
        const QString f = QStringLiteral("操作失败");
        QTest::newRow("success") << QByteArray(R"({"result":0,"msg":"好"})")
                                 << Envelope{0, 0, "好", "", true, "好", 0, 0};
        QTest::newRow("success without msg")
            << QByteArray(R"({"result":0})") << Envelope{0, 0, f, "", true, f, 0, 0};
        // An empty string is still text, so it does not bring in the fallback.
        QTest::newRow("empty msg kept")
            << QByteArray(R"({"result":0,"msg":""})") << Envelope{0, 0, "", "", true, "", 0, 0};
        QTest::newRow("server error") << QByteArray(R"({"result":-3,"msg":"no right","ex":{"msg":"trace"}})")
                                      << Envelope{999, -3, "no right", "trace", false, "no right", 0, 0};
        // Here -10001 alone maps to error 2. The update code -10100 raises its signal but keeps
        // the general 999.
        QTest::newRow("token expired") << QByteArray(R"({"result":-10001,"msg":"expired"})")
                                       << Envelope{2, -10001, "expired", "", false, "expired", 1, 0};
        QTest::newRow("force update")
            << QByteArray(R"({"result":-10100})") << Envelope{999, -10100, f, "", false, f, 0, 1};
        QTest::newRow("result as text")
            << QByteArray(R"({"result":"0","msg":"m"})") << Envelope{999, 1, "m", "", false, "m", 0, 0};
        // Cutting 0.5 down to 0 would read as success; a result that is no whole number gives
        // errorNo 1, like a missing one.
        QTest::newRow("fractional result")
            << QByteArray(R"({"result":0.5})") << Envelope{999, 1, f, "", false, f, 0, 0};
        QTest::newRow("result missing")
            << QByteArray(R"({"msg":7})") << Envelope{999, 1, f, "", false, f, 0, 0};
        QTest::newRow("ex empty") << QByteArray(R"({"result":-2,"ex":{}})")
                                  << Envelope{999, -2, f, "", false, f, 0, 0};
        QTest::newRow("ex msg not text")
            << QByteArray(R"({"result":-2,"ex":{"msg":3}})") << Envelope{999, -2, f, "", false, f, 0, 0};
        QTest::newRow("not json") << QByteArray("{result:4;msg:timeout}")
                                  << Envelope{999, 1, f, "", false, f, 0, 0};
        QTest::newRow("array") << QByteArray("[1,2]") << Envelope{999, 1, f, "", false, f, 0, 0};
        // The closing brace is missing, so nothing in the text counts and the -10001 must not
        // raise the token signal.
        QTest::newRow("truncated") << QByteArray(R"({"result":-10001,"msg":"x")")
                                   << Envelope{999, 1, f, "", false, f, 0, 0};
        QTest::newRow("empty body") << QByteArray() << Envelope{999, 1, f, "", false, f, 0, 0};
        // The reader would keep the second value and leak the first: such a reply is refused.
        QTest::newRow("repeated key, arrays")
            << QByteArray(R"({"result":0,"a":[1],"a":[2]})") << Envelope{999, 1, f, "", false, f, 0, 0};
        QTest::newRow("repeated result")
            << QByteArray(R"({"result":-10001,"result":0})") << Envelope{999, 1, f, "", false, f, 0, 0};
    }

    void repeatedKeys_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("repeats");
        QTest::newRow("distinct keys") << QByteArray(R"({"a":1,"b":{"a":2},"c":[{"a":3},{"a":4}]})") << false;
        QTest::newRow("top level") << QByteArray(R"({"a":[1],"a":[2]})") << true;
        QTest::newRow("objects as values") << QByteArray(R"({"a":{"x":1},"a":{"y":2}})") << true;
        QTest::newRow("nested object") << QByteArray(R"({"list":[{"id":1,"id":2}]})") << true;
        QTest::newRow("same key once unescaped") << QByteArray("{\"ab\":1,\"a\\u0062\":2}") << true;
        // A scan that ended the key at the escaped quote would see the same start twice and refuse
        // a good reply.
        QTest::newRow("escaped quote in key") << QByteArray("{\"a\\\"b\":1,\"a\\\"c\":2}") << false;
        QTest::newRow("key text inside a value")
            << QByteArray("{\"a\":\"\\\"a\\\":1,\\\"a\\\":2\",\"b\":\"{\\\"a\\\":1}\"}") << false;
        QTest::newRow("values repeat, keys do not") << QByteArray(R"({"a":"a","b":"a"})") << false;
        QTest::newRow("after a closed object") << QByteArray(R"({"o":{"k":1},"k":2,"p":{"k":3}})") << false;
        QTest::newRow("array of strings") << QByteArray(R"(["a","a"])") << false;
        QTest::newRow("unclosed string") << QByteArray("{\"a\":1,\"a") << false;
        QTest::newRow("deep nesting") << QByteArray(3000, '[') << false;
    }
    void repeatedKeys() {
        QFETCH(QByteArray, json);
        QFETCH(bool, repeats);
        QCOMPARE(JsonValue::repeatsAKey(json), repeats);
        // Whatever is not refused reads as before.
        if (!repeats && QJsonDocument::fromJson(json).isObject())
            QCOMPARE(JsonValue::replyObject(json), QJsonDocument::fromJson(json).object());
        if (repeats)
            QVERIFY(JsonValue::replyObject(json).isEmpty());
    }
    void envelope() {
        QFETCH(QByteArray, reply);
        QFETCH(Envelope, expected);
        // Being local, the hub is gone after each row, which noHubNoCrash() relies on.
        Qv_PublicSignal hub;
        QSignalSpy token(&hub, &Qv_PublicSignal::sigTokenExpired);
        QSignalSpy update(&hub, &Qv_PublicSignal::sigForceUpdate);
        const QJsonObject obj = JsonValue::replyObject(reply);
        const QString f = QStringLiteral("操作失败");

        ActRspHeader head;
        head.innerMsg = QString();
        JsonReply().parseHeader(obj, f, head);
        QCOMPARE(head.error, expected.error);
        QCOMPARE(head.errorNo, expected.errorNo);
        QCOMPARE(head.msg, expected.msg);
        QCOMPARE(head.innerMsg, expected.innerMsg);
        QCOMPARE(token.count(), expected.tokenSignals);
        QCOMPARE(update.count(), expected.updateSignals);

        QString msg = "stale";
        QCOMPARE(JsonReply().checkResult(obj, f, msg), expected.ok);
        QCOMPARE(msg, expected.checkMsg);
        // Each reader raises the signals by itself and the spies are not cleared, so one expired
        // token counts 1 above and 2 here.
        QCOMPARE(token.count(), 2 * expected.tokenSignals);
        QCOMPARE(update.count(), 2 * expected.updateSignals);
    }

    // Without ex the old innerMsg stays, so whoever reuses a header has to clear it first.
    void innerMsgKeptWithoutEx() {
        ActRspHeader head;
        head.innerMsg = "earlier";
        JsonReply().parseHeader(JsonValue::replyObject(R"({"result":0})"), "f", head);
        QCOMPARE(head.innerMsg, QStringLiteral("earlier"));
    }

    void noHubNoCrash() {
        QVERIFY(!Qv_PublicSignal::instance());
        ActRspHeader head;
        JsonReply().parseHeader(JsonValue::replyObject(R"({"result":-10001})"), "f", head);
        QCOMPARE(head.error, 2);
        QString msg;
        QVERIFY(!JsonReply().checkResult(JsonValue::replyObject(R"({"result":-10100})"), "f", msg));
    }
};

QTEST_GUILESS_MAIN(tst_JsonReply)
#include "tst_JsonReply.moc"
