// Message summaries, the list and tooltip helpers and the customer-service entry.
#include <QtTest>

#include "app/ChatListHelpers.h"
#include "app/CustomerService.h"
#include "app/InstallSettings.h"
#include "app/MessageSummary.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "tests/support/FakeChatRecordStore.h"
#include "tests/support/FakeDirectoryLookup.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QToolTip>

// Checks summary, sorting, tooltip and customer-service functions against fakes and literal
// results. Qt Test feeds the rows of a _data slot one at a time to the slot named without that
// suffix; the metatype declaration lets a list of roles be a column there. Slots that need names
// or stored records build their own fake, so none of these carry over between rows or slots. The
// signed-in ids and the settings file path are set through free or static functions and outlive a
// slot, so a slot that changes the path has to change it again before it ends.
Q_DECLARE_METATYPE(QList<GroupMemberRole>)

class TestChatSummaries : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. The summary rows use the sender s1, not me, so they
    // describe messages from somebody else.
    void initTestCase() {
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
    }

    // Every row is sent by s1, which summaries() registers both as user A and as application App.
    // The prefix therefore shows which directory was asked: A in a group, App in an application
    // chat, none in a private one.
    void summaries_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("expected");
        // The body is an empty object, so the voice label can't depend on any field in it.
        QTest::newRow("group voice") << int(GROUP_CHAT_WIDGET) << 2 << "{}" << true
                                     << QStringLiteral("A:发送语音消息");
        QTest::newRow("group text") << int(GROUP_CHAT_WIDGET) << 1 << "hi" << true << "A:hi";
        QTest::newRow("private has no prefix") << int(USER_CHAT_WIDGET) << 1 << "hi" << true << "hi";
        QTest::newRow("quote") << int(USER_CHAT_WIDGET) << 1 << "a\"b" << true << "a&quot;b";
        // A second escaping pass would escape the ampersand of the entity itself, and the reader
        // would see the entity's letters.
        QTest::newRow("ampersand once") << int(USER_CHAT_WIDGET) << 1 << "a&b" << true << "a&amp;b";
        // The editor hands over a typed angle bracket already as an entity. It must come out as
        // that same entity, neither doubled nor turned into a bare bracket.
        QTest::newRow("typed angle from editor")
            << int(USER_CHAT_WIDGET) << 1 << "a&lt;b" << true << "a&lt;b";
        // The bold tags vanish but keep their text, the picture leaves a placeholder, and the line
        // end at the close adds nothing.
        QTest::newRow("markup dropped")
            << int(USER_CHAT_WIDGET) << 1 << "<b>x</b><img src=\"http://h/a.png\">\r\n"
            << true << QStringLiteral("x[图片]");
        // The limit is 40 characters: 41 of them become 40 and three dots. The next row passes the
        // same body with full set and gets all 41 back.
        QTest::newRow("41 cut") << int(USER_CHAT_WIDGET) << 1 << QString(41, 'x') << false
                                << QString(40, 'x') + "...";
        QTest::newRow("41 full") << int(USER_CHAT_WIDGET) << 1 << QString(41, 'x') << true
                                 << QString(41, 'x');
        QTest::newRow("file") << int(USER_CHAT_WIDGET) << 5
                              << "{\"msgopt\":\"onlinemsg\",\"data\":{\"filename\":\"a.txt\"}}" << true
                              << QStringLiteral("发送离线文件：a.txt");
        // A body that does not parse still yields the label and the sender prefix, with nothing
        // where the file name would stand.
        QTest::newRow("file not json")
            << int(GROUP_CHAT_WIDGET) << 5 << "x" << true << QStringLiteral("A:发送离线文件：");
        QTest::newRow("card title") << int(APP_CHAT_WIDGET) << 8 << "{\"body\":{\"title\":\"Pay <day>\"}}"
                                    << true << "App:Pay &lt;day&gt;";
        // For this type only the text before the first line break tag is used.
        QTest::newRow("local notice first line")
            << int(USER_CHAT_WIDGET) << 100 << "done<br>more" << true << "done";
        // Bodies of this type are HTML already, so entities are read as characters and escaped
        // again once. The picture name keeps its quotes and ampersand while the bold tags go.
        QTest::newRow("local notice HTML read as text")
            << int(USER_CHAT_WIDGET) << 100 << QStringLiteral("文件 &quot;a&amp;b.png&quot; <b>已发送</b>")
            << true << QStringLiteral("文件 &quot;a&amp;b.png&quot; 已发送");
        // The body has 41 characters, and the ampersand is the 40th. Cut first and escaped
        // afterwards, it stays a whole entity; the other order would split the entity and leave a
        // broken piece before the dots.
        QTest::newRow("cut before escaping") << int(USER_CHAT_WIDGET) << 1 << QString(39, 'x') + "&y" << false
                                             << QString(39, 'x') + "&amp;...";
        // A notice puts the operator's name into the sentence itself, so s1 appears as A without
        // the colon of an ordinary group message.
        QTest::newRow("group notice")
            << int(GROUP_CHAT_WIDGET) << 10000
            << "{\"group\":\"group_user_rel\",\"operation\":\"EXIT\",\"operator\":\"s1\"}" << true
            << QStringLiteral("A退出了群组");
        // Of a long body, the first page and as much of the rest as the line takes.
        QTest::newRow("long body cut")
            << int(USER_CHAT_WIDGET) << 1 << QStringLiteral("T1001 ").repeated(20000) << false
            << QStringLiteral("T1001 ").repeated(7).left(40) + "...";
        // 40000 characters of line ends come before the text and must not use up the 40 places,
        // nor may the summary stop at them and come out empty.
        QTest::newRow("long body, its first page of line ends")
            << int(USER_CHAT_WIDGET) << 1 << QStringLiteral("\r\n").repeated(20000) + QString(50, 'x')
            << false << QString(40, 'x') + "...";
        // The body is long but its visible text has three characters, so no dots are added: they
        // depend on the text left, not on the body's length.
        QTest::newRow("long body, short after its line ends")
            << int(USER_CHAT_WIDGET) << 1 << QStringLiteral("\r\n").repeated(20000) + "end" << false << "end";
        // An empty body gives an empty summary even in a group, not a lone sender prefix.
        QTest::newRow("empty body") << int(GROUP_CHAT_WIDGET) << 1 << "" << true << "";
        QTest::newRow("other type") << int(USER_CHAT_WIDGET) << 4 << "x" << true << "";
    }
    void summaries() {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, body);
        QFETCH(bool, full);
        FakeDirectoryLookup dir;
        dir.addUser("s1", "A");
        dir.apps.insert("s1", DirectoryItem{"s1", "App", QString()});
        QTEST(
            messageSummaryText(dir, UserChatWidgetType(kind), UserChatMsgType(type), "s1", body, "g1", full),
            "expected");
    }

    // The lists draw the summary as plain text: what they show is what was written.
    void linesShowTheText_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown");
        // Escaping in messageSummaryText and decoding in messageSummaryLine have to cancel out, so
        // quotes and ampersands come back exactly as written.
        QTest::newRow("quotes and ampersand") << 1 << "a \"b\" & c"
                                              << "a \"b\" & c";
        QTest::newRow("typed angles") << 1 << "a&lt;b&gt;"
                                      << "a<b>";
        QTest::newRow("file notice") << 100 << QStringLiteral("文件 &quot;设计稿.png&quot;<br>x")
                                     << QStringLiteral("文件 \"设计稿.png\"");
    }
    void linesShowTheText() {
        QFETCH(int, type);
        QFETCH(QString, body);
        FakeDirectoryLookup dir;
        // The two calls are chained as the lists need them: the first returns escaped text, the
        // second turns it into plain characters.
        QTEST(messageSummaryLine(
                  messageSummaryText(dir, USER_CHAT_WIDGET, UserChatMsgType(type), "s1", body, "g1", true)),
              "shown");
    }

    void groupManager_data() {
        QTest::addColumn<QList<GroupMemberRole>>("members");
        QTest::addColumn<bool>("manager");
        // Roles 0 and 1 count as managing, 2 does not. The entry of x comes first here and must be
        // passed over by id.
        QTest::newRow("creator") << QList<GroupMemberRole>{{"x", 2}, {"me", 0}} << true;
        QTest::newRow("manager") << QList<GroupMemberRole>{{"me", 1}} << true;
        // With me listed twice, the search stops at the first entry, role 2, and never reaches the
        // 1 that would say yes.
        QTest::newRow("first entry decides") << QList<GroupMemberRole>{{"me", 2}, {"me", 1}} << false;
        QTest::newRow("absent") << QList<GroupMemberRole>{{"x", 0}} << false;
    }
    void groupManager() {
        QFETCH(QList<GroupMemberRole>, members);
        QTEST(isGroupManagerInList("me", members), "manager");
    }

    void memberCheck() {
        FakeDirectoryLookup dir;
        dir.addDept("d1", "A");
        dir.addDept("d2", "B");
        // u2 is listed twice and the order is mixed on purpose; the check value must depend on
        // neither.
        dir.deptUsers.insert("d1", {"u2", "u10", "u1", "u2"});
        dir.deptUsers.insert("d2", {"u1", "u10", "u2"});
        // The hashed text is the department id followed by the distinct member ids in string
        // order, which places u10 before u2.
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash("d1u1u10u2", QCryptographicHash::Md5).toHex());
        QCOMPARE(deptMemberCheck(dir, "d1"), expected);
        // The same three members under another department id must give another value, because the
        // id is part of the hashed text.
        QVERIFY(deptMemberCheck(dir, "d2") != expected);
        dir.deptUsers.insert("d1", {"u10", "u1", "u2"});
        QCOMPARE(deptMemberCheck(dir, "d1"), expected);
        QCOMPARE(deptMemberCheck(dir, "unknown"), QString());
    }

    void toolTipWrap() {
        // Text that already fits comes back without a line feed.
        QCOMPARE(wrapToolTipText("short", 30), QString("short"));
        // The widths below are measured with QToolTip::font(), so its size and family are pinned
        // before anything is computed from them.
        QCOMPARE(QToolTip::font().pointSize(), 9);
        QCOMPARE(QToolTip::font().family(), QString("Microsoft YaHei"));
        const QString text = QString(95, 'A') + QStringLiteral("中文测试") + QString(40, 'b');
        const QString wrapped = wrapToolTipText(text, 30);
        // Wrapping may only insert line feeds. The source has none, so removing them must restore
        // it exactly.
        QCOMPARE(QString(wrapped).remove('\n'), text);
        const QFontMetrics fm(QToolTip::font());
        // The limit is a width in pixels, that of 30 capital A, not a character count; the Chinese
        // characters and the b take other widths.
        const int target = 30 * fm.horizontalAdvance('A');
        const QStringList lines = wrapped.split('\n');
        // The 95 A alone fill three lines of 30 and leave 5 over, so there are at least four
        // lines.
        QVERIFY(lines.size() >= 4);
        // The last line is left out because it may be short and has no following character to test
        // with.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            // Each line is as long as fits: its width reaches the target, one more character passes it.
            QVERIFY(fm.horizontalAdvance(lines.at(i)) <= target);
            QVERIFY(fm.horizontalAdvance(lines.at(i) + lines.at(i + 1).left(1)) > target ||
                    fm.horizontalAdvance(lines.at(i)) == target);
        }
        QVERIFY(fm.horizontalAdvance(lines.last()) <= target);
        QCOMPARE(wrapToolTipText(QString(), 30), QString());
    }

    void sorts() {
        QList<ActRecordInfo> recs;
        for (qint64 t : {30, 10, 20}) {
            ActRecordInfo r;
            r.recordTime = t;
            recs << r;
        }
        sortChatItems(recs);
        QCOMPARE(recs.first().recordTime, qint64(10));
        QCOMPARE(recs.last().recordTime, qint64(30));
        // A local type with nothing but time shows that the sort is a template needing no other
        // member. It puts the newest first, while sortChatItems above puts the oldest first.
        struct Row {
            qint64 time;
        };
        QList<Row> rows{{1}, {3}, {2}};
        sortRecentContactsByTime(rows);
        QCOMPARE(rows.first().time, qint64(3));
        QCOMPARE(rows.last().time, qint64(1));
    }

    void customerServiceOpens() {
        // openCustomerServiceChat() takes no hub, so this object and both spies must exist before
        // the calls for the signals to be seen.
        Qv_PublicSignal hub;
        QSignalSpy opened(&hub, &Qv_PublicSignal::sigOpenChatWin);
        QSignalSpy announced(&hub, &Qv_PublicSignal::sigLastSimpleChatMsg);
        CustomerService::openCustomerServiceChat();
        CustomerService::openCustomerServiceChat();
        // The second call must signal again although the chat was already asked for once.
        QCOMPARE(opened.count(), 2);
        QCOMPARE(announced.count(), 2);
        QCOMPARE(opened.at(0).at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
        QCOMPARE(opened.at(0).at(1).toString(), CustomerService::customerServiceChatId());
    }

    void customerServiceSettings() {
        // This is read before any file path is set, so it sees the id used without a settings
        // file.
        QCOMPARE(CustomerService::customerServiceChatId().size(), 22);
        // The process id in the name keeps test runs going on at the same time from writing one
        // another's file.
        const QString ini =
            QDir::tempPath() + "/qv_cs_" + QString::number(QCoreApplication::applicationPid()) + ".ini";
        {
            // The inner block ends this object before the file is read back, and its destructor
            // writes the pending values to disk.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("customerService/chatId", "svc");
            s.setValue("customerService/email", "help@x.test");
        }
        InstallSettings::setFilePath(ini);
        QCOMPARE(CustomerService::customerServiceChatId(), QString("svc"));
        QCOMPARE(CustomerService::customerServiceEmail(), QString("help@x.test"));
        // The path holds for the whole process, so it is changed before the file is removed; later
        // slots would otherwise still point at it.
        InstallSettings::setFilePath(QString());
        QFile::remove(ini);
    }

    void welcomeOnce() {
        FakeChatRecordStore store;
        // A distinctive number, so that the version checked below can only have come from the
        // store.
        store.maxVersion = 77;
        CustomerService::insertCustomerServiceWelcome(&store);
        // The second call must find the welcome already there and add nothing, which the size of 1
        // below confirms.
        CustomerService::insertCustomerServiceWelcome(&store);
        QCOMPARE(store.stored.size(), 1);
        const MsgSendInfo& r = store.stored.first().second;
        QCOMPARE(store.stored.first().first, 1);
        QCOMPARE(r.body, QStringLiteral("很高兴为您服务"));
        QCOMPARE(r.senderId, CustomerService::customerServiceChatId());
        QCOMPARE(r.version, qint64(77));
        QVERIFY(r.isSerial && r.isReaded && !r.isSendSucc);
        QCOMPARE(r.id.size(), 36);
    }
    // A store that can't be read, or none at all (nobody signed in), gets nothing.
    void welcomeWithoutStore() {
        FakeChatRecordStore failing;
        failing.failing = true;
        CustomerService::insertCustomerServiceWelcome(&failing);
        QVERIFY(failing.stored.isEmpty());
        // Nothing is compared here: returning without a crash is the whole check.
        CustomerService::insertCustomerServiceWelcome(nullptr);
    }
};

QTEST_MAIN(TestChatSummaries)
#include "tst_ChatSummaries.moc"
