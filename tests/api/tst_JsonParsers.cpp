// The reply parsers on tables of small fixture objects: conversions, defaults for wrong types,
// untouched records on empty objects, and the list rules.
#include <QJsonDocument>
#include <QTest>

#include "api/FocusScroll.h"
#include "api/JsonImMessage.h"
#include "api/JsonInbox.h"
#include "api/JsonTaskParsers.h"
#include "api/JsonValues.h"
#include "app/SessionValues.h"

namespace {
// Stops the whole run on a malformed fixture. Otherwise a typing error would give an empty object,
// which the parsers refuse or ignore, and a test could pass or fail for the wrong reason.
QJsonObject obj(const char* json) {
    QJsonParseError err;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(json), &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return d.object();
}

QDateTime epochPlus(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

// Compares instants and validity; QDateTime's == treats two invalid dates as equal.
bool sameDate(const QDateTime& a, const QDateTime& b) {
    // The instants are compared only when both dates are valid. A local and a UTC date for the
    // same moment count as equal, which lets parsed local dates be checked against epochPlus().
    return a.isValid() == b.isValid() && (!a.isValid() || a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch());
}
} // namespace

// Fixture replies, in their own file: moc does not read raw strings.
const char* fx(int i);

// Feeds small JSON objects to the parsers and compares the filled records. Many records are given
// a value beforehand, because the difference between leaving a field alone, resetting it and
// adding to it is part of what is tested.
class tst_JsonParsers : public QObject {
    Q_OBJECT
private slots:
    void conversions_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<qint64>("longNumber");
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("boolean");
        // Each row gives one JSON value and what all six readers make of it. The readers do not
        // convert between types: the text 3 is a number for counterText() alone, and the number 3
        // is no text.
        QTest::newRow("string digits") << QByteArray("\"3\"") << "3" << 0 << false << qint64(0) << 3 << false;
        QTest::newRow("string mixed")
            << QByteArray("\"3a\"") << "3a" << 0 << false << qint64(0) << 0 << false;
        QTest::newRow("integer") << QByteArray("3") << "" << 3 << true << qint64(3) << 0 << false;
        // wholeNumber() refuses a fraction and gives 0 instead of 12, while longNumber() cuts it
        // off. flag() follows wholeNumber(), so 12.9 is false although 3 is true.
        QTest::newRow("fraction") << QByteArray("12.9") << "" << 0 << false << qint64(12) << 0 << false;
        // Cut towards zero: -2.5 becomes -2, not -3.
        QTest::newRow("negative fraction")
            << QByteArray("-2.5") << "" << 0 << false << qint64(-2) << 0 << false;
        QTest::newRow("true") << QByteArray("true") << "" << 0 << false << qint64(0) << 0 << true;
        QTest::newRow("null") << QByteArray("null") << "" << 0 << false << qint64(0) << 0 << false;
        // 3000000000 is above the int limit of 2147483647, so wholeNumber() gives 0 and flag()
        // false. longNumber() has 64 bits and keeps it.
        QTest::newRow("beyond int") << QByteArray("3000000000") << "" << 0 << false << qint64(3000000000LL)
                                    << 0 << false;
        // A number too large for 64 bits is held at the largest qint64 instead of being converted,
        // which C++ leaves undefined.
        QTest::newRow("huge") << QByteArray("1e300") << "" << 0 << false << std::numeric_limits<qint64>::max()
                              << 0 << false;
        QTest::newRow("array") << QByteArray("[1]") << "" << 0 << false << qint64(0) << 0 << false;
    }
    void conversions() {
        QFETCH(QByteArray, value);
        // The value is wrapped in an object because a QJsonDocument holds an object or an array at
        // its top, not a bare value.
        const QJsonValue v = QJsonDocument::fromJson("{\"v\":" + value + "}").object().value("v");
        QTEST(JsonValue::text(v), "text");
        QTEST(JsonValue::wholeNumber(v), "whole");
        QTEST(JsonValue::flag(v), "flag");
        QTEST(JsonValue::longNumber(v), "longNumber");
        QTEST(JsonValue::counterText(v), "counter");
        QTEST(JsonValue::boolean(v), "boolean");
    }

    void emptyObjectsLeaveRecordsUntouched() {
        const QJsonObject empty;
        TaskUserInfo user;
        // The records get values unlike their defaults, so a parser that resets a field before it
        // refuses the empty object is caught.
        user.creatorId = "keep";
        QVERIFY(!JsonTaskUser().parseTaskUser(empty, user));
        QCOMPARE(user.creatorId, QStringLiteral("keep"));
        TaskCmmtInfo c;
        c.uuid = "keep";
        QVERIFY(!JsonComment().parseComment(empty, c));
        QCOMPARE(c.uuid, QStringLiteral("keep"));
        TaskLastCmmtInfo lc;
        lc.attachNum = 7;
        QVERIFY(!JsonComment().parseLastComment(empty, lc));
        QCOMPARE(lc.attachNum, 7);
        TaskHistoryInfo h;
        QVERIFY(!JsonTaskHistory().parseHistory(empty, h));
        QVERIFY(!h.createDate.isValid());
        TaskTagInfo t;
        QVERIFY(!JsonTaskTag().parseTag(empty, t));
        TaskBaseInfo b;
        b.version = 9;
        QVERIFY(!JsonTask().parseTaskSimple(empty, b));
        QCOMPARE(b.version, 9);
        TaskDetailInfo d;
        QVERIFY(!JsonTask().parseTaskDetail(empty, d));
        ActRecordInfo r;
        QVERIFY(!JsonImMessage().parsePrivateMessage(empty, r));
        QVERIFY(!JsonImMessage().parseGroupMessage(empty, r));
        // Neither parser may touch the record, so these are the values a new record starts with:
        // -1 unread and a user chat.
        QCOMPARE(r.unreadNum, -1);
        QCOMPARE(r.sessionType, int(USER_CHAT_WIDGET));
        QString msg = "keep";
        QVERIFY(!JsonImResult().parseSuccess(empty, "f", msg));
        QCOMPARE(msg, QStringLiteral("keep"));
        InboxMailInfo m;
        QVERIFY(!JsonInbox().parseMail(empty, m));
        QCOMPARE(m.version, -1);
    }

    void taskPeopleAndFiles() {
        TaskUserInfo u;
        // The parser adds to the map it is given. This earlier entry must still be there
        // afterwards, next to the parsed ones.
        u.partners.insert("p0", "earlier");
        QVERIFY(JsonTaskUser().parseTaskUser(obj(fx(0)), u));
        QCOMPARE(u.managerId, QStringLiteral("m1"));
        QCOMPARE(u.managerName, QStringLiteral("甲"));
        QCOMPARE(u.partners.value("p1"), QStringLiteral("b"));
        // A partner without a usable id is not dropped but stored under the empty key.
        QCOMPARE(u.partners.value(""), QStringLiteral("c"));
        QCOMPARE(u.partners.value("p0"), QStringLiteral("earlier"));
        QVERIFY(u.followers.isEmpty()); // an object where an array belongs
        QCOMPARE(u.creatorId, QStringLiteral("c1"));
        QCOMPARE(u.creatorName, QString());
        QCOMPARE(u.attachments.size(), 3);
        const TaskAttachInfo& a = u.attachments[0];
        QCOMPARE(a.size, qint64(12));
        QCOMPARE(a.checkNum, QStringLiteral("md5"));
        QCOMPARE(a.creatorId, QStringLiteral("ac"));
        QVERIFY(a.deleted);
        // The dates of the two attachments differ on purpose: one reads as invalid and the others
        // as the epoch. The rows of tags_data() show the rule: a null date is invalid, a text
        // reads as 0.
        QVERIFY(!a.createDate.isValid());
        QVERIFY(sameDate(a.lastUpDate, epochPlus(1000)));
        QCOMPARE(a.version, 3);
        // Dates are handed out in local time, while sameDate() compares the instant and so does
        // not depend on the time zone of the machine.
        QCOMPARE(a.lastUpDate.timeSpec(), Qt::LocalTime);
        const TaskAttachInfo& b = u.attachments[1];
        QCOMPARE(b.size, qint64(0));
        QVERIFY(!b.deleted);
        QCOMPARE(b.version, 0);
        QVERIFY(sameDate(b.createDate, epochPlus(0)));
        QVERIFY(sameDate(b.lastUpDate, epochPlus(0)));
        QCOMPARE(b.creatorId, QString());
        // An attachment without an id still counts as an entry in the list.
        QCOMPARE(u.attachments[2].uuid, QString());
    }

    void managerAsObjectIsIgnored() {
        TaskUserInfo u;
        // A manager of the wrong JSON type is passed over, but the parse as a whole still
        // succeeds.
        QVERIFY(JsonTaskUser().parseTaskUser(obj(fx(1)), u));
        QCOMPARE(u.managerId, QString());
    }

    void comments() {
        const QJsonObject withFiles = obj(fx(2));
        TaskCmmtInfo c;
        // Set beforehand to see what a null date does to a field that already has a value.
        c.createDate = epochPlus(5);
        QVERIFY(JsonComment().parseComment(withFiles, c));
        QCOMPARE(c.creatorId, QStringLiteral("au"));
        QCOMPARE(c.creatorName, QStringLiteral("作者"));
        QCOMPARE(c.attachments.size(), 2);
        // The number follows the list of attachments, here two entries.
        QCOMPARE(c.attachNum, 2);
        QVERIFY(!c.liked);
        QCOMPARE(c.likedNum, 2);
        QCOMPARE(c.likedUsers.size(), 2);
        QCOMPARE(c.likedUsers[0].sex, 0);
        QCOMPARE(c.likedUsers[1].sex, 0);
        QVERIFY(sameDate(c.createDate, epochPlus(5))); // null keeps the date
        TaskLastCmmtInfo last;
        // The same object is read again as a last comment, whose record takes the number of
        // attachments and the author.
        QVERIFY(JsonComment().parseLastComment(withFiles, last));
        QCOMPARE(last.attachNum, 2);
        QCOMPARE(last.creatorId, QStringLiteral("au"));

        const QJsonObject noRel = obj(fx(3));
        TaskCmmtInfo c2;
        QVERIFY(JsonComment().parseComment(noRel, c2));
        QVERIFY(c2.liked);
        QCOMPARE(c2.attachNum, 0);
        QVERIFY(c2.creatorId.isEmpty());
        TaskLastCmmtInfo last2;
        // The earlier 4 must become 0: a comment without attachments resets the number. An empty
        // object, in contrast, leaves it as it was.
        last2.attachNum = 4;
        QVERIFY(JsonComment().parseLastComment(noRel, last2));
        QCOMPARE(last2.attachNum, 0);
    }

    void historyDatesAreAlwaysSet() {
        TaskHistoryInfo h;
        QVERIFY(JsonTaskHistory().parseHistory(obj(fx(4)), h));
        // Once the object is not empty, both dates are valid and fall back to the epoch. An empty
        // object leaves them invalid, as emptyObjectsLeaveRecordsUntouched() checks.
        QVERIFY(sameDate(h.createDate, epochPlus(0)));
        QVERIFY(sameDate(h.lastUpDate, epochPlus(0)));
        QCOMPARE(h.content, QString());
        QCOMPARE(h.version, 2);
    }

    void tags_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("createMs"); // -1: invalid
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("uuid");
        // The fraction of a millisecond is cut off, not rounded up to 1000.
        QTest::newRow("fraction date") << QByteArray(fx(5)) << qint64(999) << true << 4 << "g";
        // A date given as text reads as 0, which is the epoch and a valid date; the null in the
        // next row gives an invalid one.
        QTest::newRow("text date") << QByteArray(fx(6)) << qint64(0) << false << 0 << "";
        QTest::newRow("null date") << QByteArray(fx(7)) << qint64(-1) << false << 0 << "";
        // A number is no text, so the id comes out empty, yet the tag itself is still accepted.
        QTest::newRow("numeric uuid") << QByteArray(fx(8)) << qint64(0) << false << 0 << "";
    }
    void tags() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, createMs);
        TaskTagInfo t;
        QVERIFY(JsonTaskTag().parseTag(obj(json.constData()), t));
        // A negative number of milliseconds in the row stands for an invalid date, so the two
        // outcomes share one column.
        QVERIFY(sameDate(t.createDate, createMs < 0 ? QDateTime() : epochPlus(createMs)));
        QTEST(t.deleted, "deleted");
        QTEST(t.version, "version");
        QTEST(t.uuid, "uuid");
    }

    void taskFields() {
        const QJsonObject o = obj(fx(9));
        TaskBaseInfo b;
        QVERIFY(JsonTask().parseTaskSimple(o, b));
        QCOMPARE(b.showId, QStringLiteral("S-1"));
        // The two plan dates follow different rules: an unusable end date stays invalid, meaning
        // no end, while the start date falls back to the epoch.
        QVERIFY(!b.planEndDate.isValid());
        QVERIFY(sameDate(b.planStartDate, epochPlus(0)));
        QCOMPARE(b.fileNum, 0);
        QCOMPARE(b.memberSize, 3);
        QCOMPARE(b.commentTimes, 0);
        QCOMPARE(b.progressPercent, 99);
        QCOMPARE(b.lifecycle, qint64(2));
        QCOMPARE(b.status, QString());
        QVERIFY(b.newStatus);
        QVERIFY(!b.liked);
        QCOMPARE(b.groupType, 2);
        QCOMPARE(b.managerName, QStringLiteral("经理"));
        QCOMPARE(b.creatorId, QStringLiteral("c"));

        TaskDetailInfo d;
        // A tag put in beforehand shows that the parser appends to the list. Parsing into a used
        // record therefore adds to its old tags.
        d.tags.append(TaskTagInfo{});
        QVERIFY(JsonTask().parseTaskDetail(o, d));
        QCOMPARE(d.detail, QStringLiteral("long"));
        QCOMPARE(d.partners.keys(), QStringList{"p"});
        QCOMPARE(d.tags.size(), 3); // the earlier one, then g1 and g2; the empty tag is skipped
        QCOMPARE(d.tags[1].uuid, QStringLiteral("g1"));
        QCOMPARE(d.tags[2].uuid, QStringLiteral("g2"));
    }

    void taskWithoutRelKeepsPeople() {
        const QJsonObject o = obj(fx(10));
        TaskDetailInfo d;
        // Without the block that names the people, the manager and followers already in the record
        // are kept, while the task's own fields are still read.
        d.managerId = "m-old";
        d.followers.insert("f", "F");
        QVERIFY(JsonTask().parseTaskDetail(o, d));
        QCOMPARE(d.managerId, QStringLiteral("m-old"));
        QCOMPARE(d.followers.size(), 1);
        QVERIFY(sameDate(d.planEndDate, epochPlus(1500)));
        TaskBaseInfo b;
        QVERIFY(JsonTask().parseTaskSimple(obj(fx(11)), b));
        QVERIFY(!b.planEndDate.isValid());
        QVERIFY(sameDate(b.planStartDate, epochPlus(0)));
    }

    void messageEnvelope_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::newRow("success") << QByteArray(fx(12)) << true << "success";
        QTest::newRow("failure text") << QByteArray(fx(13)) << false << "没有权限";
        // A failure without a text of its own takes the default the caller passed in.
        QTest::newRow("failure no text") << QByteArray(fx(14)) << false << "默认";
        QTest::newRow("missing result") << QByteArray(fx(15)) << false << "默认";
        // The result has to be the JSON boolean true. The number 1 and the text true in the next
        // row both count as failures, and the latter keeps the reply's own text.
        QTest::newRow("number one") << QByteArray(fx(16)) << false << "默认";
        QTest::newRow("string true") << QByteArray(fx(17)) << false << "x";
    }
    void messageEnvelope() {
        QFETCH(QByteArray, json);
        QString msg;
        QTEST(JsonImResult().parseSuccess(obj(json.constData()), QStringLiteral("默认"), msg), "ok");
        QTEST(msg, "msg");
    }

    void privateMessages_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<bool>("read");
        QTest::newRow("other party sent")
            << QByteArray(fx(18)) << "o" << qint64(12345678901234LL) << qint64(9000000000LL) << true;
        QTest::newRow("owner sent") << QByteArray(fx(19)) << "me" << qint64(0) << qint64(0) << false;
        QTest::newRow("no type, no owner") << QByteArray(fx(20)) << "" << qint64(0) << qint64(0) << false;
    }
    void privateMessages() {
        QFETCH(QByteArray, json);
        ActRecordInfo r;
        // The body is not kept from before: after the parse it must be empty, whatever the record
        // held.
        r.body = "stale";
        QVERIFY(JsonImMessage().parsePrivateMessage(obj(json.constData()), r));
        QTEST(r.senderId, "sender");
        QTEST(r.recordTime, "time");
        QTEST(r.version, "version");
        QTEST(r.isReaded, "read");
        QCOMPARE(r.body, QString());
        QCOMPARE(r.recordType, 0);
        // Set to 0 by the parser, where a new record starts at -1. Together with the sent and
        // serial marks this is the same for all rows.
        QCOMPARE(r.unreadNum, 0);
        QVERIFY(r.isSendSucc);
        QVERIFY(r.isSerial);
        QCOMPARE(r.sessionType, int(USER_CHAT_WIDGET));
    }

    void groupMessages_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::newRow("department") << QByteArray(fx(21)) << int(DEPT_CHAT_WIDGET);
        QTest::newRow("ordinary") << QByteArray(fx(22)) << int(GROUP_CHAT_WIDGET);
        // Without a type the message counts as one of an ordinary group; a department has to be
        // named.
        QTest::newRow("no type") << QByteArray(fx(23)) << int(GROUP_CHAT_WIDGET);
    }
    void groupMessages() {
        QFETCH(QByteArray, json);
        ActRecordInfo r;
        QVERIFY(JsonImMessage().parseGroupMessage(obj(json.constData()), r));
        QCOMPARE(r.chatObjectId, QStringLiteral("g"));
        QCOMPARE(r.senderId, QStringLiteral("s"));
        QTEST(r.sessionType, "kind");
    }

    void mailOwner_data() {
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("converted");
        QTest::newRow("own") << "User1" << QByteArray(fx(24)) << true;
        // User ids are compared with exact case, so a mail whose owner differs only in case is
        // left out.
        QTest::newRow("case differs") << "User1" << QByteArray(fx(25)) << false;
        QTest::newRow("no owner") << "User1" << QByteArray(fx(26)) << false;
        QTest::newRow("nobody signed in") << "" << QByteArray(fx(27)) << false;
    }
    void mailOwner() {
        QFETCH(QString, signedIn);
        QFETCH(QByteArray, json);
        // The parser takes the signed-in user from the session, not from an argument, so the id
        // must be set before the call and is cleared afterwards.
        setUserId(signedIn);
        InboxMailInfo m;
        QTEST(JsonInbox().parseMail(obj(json.constData()), m), "converted");
        // Only the row named own may fill the record. For it the expected value is false, so the
        // id must be there; for the other rows the id must have stayed empty.
        QCOMPARE(m.id.isEmpty(), !QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "own");
        setUserId(QString());
    }

    void mailFields() {
        setUserId("u");
        InboxMailInfo m;
        // Parsed files are appended: this one stays first, and the two from the reply follow it,
        // which makes 3.
        m.files.append(InboxFileInfo{"old", "", "", 0});
        QVERIFY(JsonInbox().parseMail(obj(fx(28)), m));
        QVERIFY(m.isSent);
        QVERIFY(m.isRead);
        QVERIFY(sameDate(m.receiveDate, epochPlus(999)));
        QCOMPARE(m.isToEveryone, 1);
        QCOMPARE(m.deleteState, 2);
        QCOMPARE(m.version, 8);
        QCOMPARE(m.files.size(), 3);
        QCOMPARE(m.files[0].id, QStringLiteral("old"));
        QCOMPARE(m.files[1].name, QStringLiteral("a.doc"));
        QCOMPARE(m.files[1].size, qint64(0)); // a text is no size
        QCOMPARE(m.files[2].size, qint64(1));
        QCOMPARE(m.contacts.size(), 3);
        QCOMPARE(m.contacts[0].contact, QStringLiteral("a b@x.test"));
        QCOMPARE(m.contacts[1].uuid, QString());

        // A new record, because the first one already holds files and flags that would hide what
        // the second mail sets. Its date falls back to the epoch.
        InboxMailInfo r;
        QVERIFY(JsonInbox().parseMail(obj(fx(29)), r));
        QVERIFY(!r.isSent);
        QVERIFY(!r.isRead);
        QVERIFY(sameDate(r.receiveDate, epochPlus(0)));
        setUserId(QString());
    }

    // A mail or a task without its id is no record: it could be neither told apart nor
    // deleted, and was shown with no row to choose.
    void recordsWithoutTheirIdAreSkipped_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("converted");
        QTest::newRow("with its id") << QByteArray(R"({"user_id":"u","uuid":"m","title":"t"})") << true;
        QTest::newRow("without an id") << QByteArray(R"({"user_id":"u","title":"t"})") << false;
        QTest::newRow("an empty id") << QByteArray(R"({"user_id":"u","uuid":"","title":"t"})") << false;
        // Text fields accept JSON strings only, so the number 5 reads as an empty id and the
        // record is refused like one without an id.
        QTest::newRow("a numeric id") << QByteArray(R"({"user_id":"u","uuid":5,"title":"t"})") << false;
        QTest::newRow("a null id") << QByteArray(R"({"user_id":"u","uuid":null,"title":"t"})") << false;
    }
    void recordsWithoutTheirIdAreSkipped() {
        QFETCH(QByteArray, json);
        QFETCH(bool, converted);
        setUserId("u");
        // One object serves all three parsers. Its user_id matches the signed-in user, so a
        // refused mail can be put down to the id alone.
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        InboxMailInfo m;
        m.title = QStringLiteral("before");
        QCOMPARE(JsonInbox().parseMail(o, m), converted);
        // The id is checked before anything is written, so a refused record keeps its earlier
        // title.
        QCOMPARE(m.title, converted ? QStringLiteral("t") : QStringLiteral("before"));
        TaskBaseInfo b;
        b.name = QStringLiteral("before");
        QCOMPARE(JsonTask().parseTaskSimple(o, b), converted);
        TaskDetailInfo d;
        QCOMPARE(JsonTask().parseTaskDetail(o, d), converted);
        // The object has no name for the task, so an accepted record gets an empty one in place of
        // the earlier text. A field missing from an accepted object is thus overwritten, not kept.
        QCOMPARE(b.name, converted ? QString() : QStringLiteral("before"));
        setUserId(QString());
    }

    // A number no date can be (beyond year 9999, before year 1) reads as a missing date: a mail
    // received at 1e300 showed "NaN-NaN-NaN" and sorted above every mail, a task due at 1e23
    // showed the year 292278994.
    void impossibleDatesReadAsMissing_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("a date") << QByteArray("1700000000000") << true << qint64(1700000000000LL);
        // The last millisecond of the range is still a date. One more, in the row past year 9999,
        // is refused; the lower end works the same way.
        QTest::newRow("the last of year 9999")
            << QByteArray("253402300799999") << true << qint64(253402300799999LL);
        QTest::newRow("the first of year 1")
            << QByteArray("-62135596800000") << true << qint64(-62135596800000LL);
        QTest::newRow("past year 9999") << QByteArray("253402300800000") << false << qint64(0);
        QTest::newRow("before year 1") << QByteArray("-62135596800001") << false << qint64(0);
        // Too large even for 64 bits, so the range has to be checked on the number as it was read,
        // before or independently of a conversion that could wrap.
        QTest::newRow("twenty-three digits") << QByteArray("99999999999999999999999") << false << qint64(0);
        QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
        QTest::newRow("-1e300") << QByteArray("-1e300") << false << qint64(0);
    }
    void impossibleDatesReadAsMissing() {
        QFETCH(QByteArray, value);
        QFETCH(bool, possible);
        QFETCH(qint64, ms);
        setUserId("u");
        // The same value goes into three date fields, since each has its own fallback.
        const QJsonObject o =
            QJsonDocument::fromJson(R"({"user_id":"u","uuid":"r","receive_date":)" + value +
                                    R"(,"plan_end_date":)" + value + R"(,"create_date":)" + value + "}")
                .object();
        QVERIFY(!o.isEmpty());
        InboxMailInfo m;
        QVERIFY(JsonInbox().parseMail(o, m));
        // An impossible receive date becomes the epoch, the ms column being 0 in those rows, so
        // such a mail does not sort above the others.
        QVERIFY2(sameDate(m.receiveDate, epochPlus(ms)), qPrintable(m.receiveDate.toString()));
        TaskDetailInfo t;
        QVERIFY(JsonTask().parseTaskDetail(o, t));
        // The end date has no epoch fallback: an impossible one is invalid, so the task shows no
        // due date instead of one in 1970.
        QVERIFY2(sameDate(t.planEndDate, possible ? epochPlus(ms) : QDateTime()),
                 qPrintable(t.planEndDate.toString()));
        QVERIFY2(sameDate(t.createDate, epochPlus(ms)), qPrintable(t.createDate.toString()));
        setUserId(QString());
    }

    void focusScrollRoundTrip_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("scroll");
        QTest::newRow("plain") << "a1" << 120;
        QTest::newRow("only focus") << "a1" << -1;
        QTest::newRow("empty id") << "" << 0;
        // Quotes, braces, a backslash and characters outside ASCII must be escaped or encoded so
        // that they cannot end the text early. The int limits in this row and the next survive
        // because a JSON number read as a double is exact up to 2 to the power of 53.
        QTest::newRow("hostile id") << QStringLiteral("\"}\\,{任务😀") << std::numeric_limits<int>::min();
        QTest::newRow("max") << "x" << std::numeric_limits<int>::max();
    }
    void focusScrollRoundTrip() {
        QFETCH(QString, focus);
        QFETCH(int, scroll);
        // Start values that no row expects, so an output that is not written shows up as a
        // failure.
        QString f = "stale";
        int s = 77;
        parseFocusScroll(makeFocusScroll(focus, scroll), f, s);
        QCOMPARE(f, focus);
        QCOMPARE(s, scroll);
    }

    void focusScrollText() {
        // Fixes the exact text: compact, without spaces, and with focus before scroll.
        QCOMPARE(makeFocusScroll("a1", -1), QStringLiteral("{\"focus\":\"a1\",\"scroll\":-1}"));
    }

    void focusScrollUnreadable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("scroll");
        QTest::newRow("empty") << ""
                               << "" << 0;
        QTest::newRow("null") << "null"
                              << "" << 0;
        QTest::newRow("array") << "[1]"
                               << "" << 0;
        QTest::newRow("broken") << "{\"focus\":\"a"
                                << "" << 0;
        // The two fields are judged separately: a focus of the wrong type becomes empty, and the
        // scroll beside it is still read as 3.
        QTest::newRow("numeric focus") << "{\"focus\":5,\"scroll\":3}"
                                       << "" << 3;
        QTest::newRow("text scroll") << "{\"focus\":\"a\",\"scroll\":\"3\"}"
                                     << "a" << 0;
        // A fraction is refused as a whole and gives 0, not 7, the same rule as wholeNumber() in
        // the conversions rows.
        QTest::newRow("fraction") << "{\"focus\":\"a\",\"scroll\":7.5}"
                                  << "a" << 0;
        QTest::newRow("beyond int") << "{\"scroll\":3000000000}"
                                    << "" << 0;
    }
    void focusScrollUnreadable() {
        QFETCH(QString, text);
        // Unreadable text has to reset both outputs. The old focus and scroll must not survive, or
        // a caller would take them for parsed values.
        QString f = "stale";
        int s = 77;
        parseFocusScroll(text, &f, &s);
        QTEST(f, "focus");
        QTEST(s, "scroll");
    }
};

QTEST_GUILESS_MAIN(tst_JsonParsers)
#include "tst_JsonParsers.moc"
