// Markup of the transcript blocks: golden text for each layout, the send states, the unread
// mark, the voice parts and the 59-second rule of the time line.
#include <QtTest>

#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgHtmlBlocks.h"
#include "im/chatview/MsgScriptNotifyManager.h"

namespace {
// The common starting record: sent by "me", in a private conversation by default, at a fixed time.
// The name contains & and angle brackets, so each layout that shows it also tests its escaping.
MsgInformation record() {
    MsgInformation m;
    m.msgId = "m1";
    m.tempId = "t1";
    m.chatObjId = "peer";
    m.senderId = "me";
    m.senderName = "Li & <Na>";
    m.headImage = ":/defaultHeadImg/Man.png";
    m.displayHtml = "hi";
    m.time = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9));
    m.font.color = 0xff000000;
    return m;
}
// The envelope inside the golden texts comes from the code under test, so they fix only where it
// stands; ownBubbleGolden and voiceParts decode it to check its content.
QString envelopeOf(const MsgInformation& m) { return MsgHtmlBlocks::buildMsgEnvelope(m); }
// The opening tag for the default font. Both values are filled in by one arg() call, so a percent
// sign in the envelope cannot be taken for another place marker.
QString divOpen(const QString& env, const QString& colour = "000000") {
    return QStringLiteral(
               "<div "
               "style=\"font-family:微软雅黑;font-size:10pt;color:#%1;font-style:Normal;font-weight:Normal;"
               "text-decoration:Normal;word-break:break-all;padding:0px 12px;line-height:1.5;\" "
               "oncontextmenu=\"jsobject.MsgContextMenu('%2');\">")
        .arg(colour, env);
}
} // namespace

class TestMsgHtmlBlocks : public QObject {
    Q_OBJECT
private slots:
    // The user id decides whether a record counts as one's own, for instance for the unread mark
    // and the voice dot.
    void initTestCase() { setUserId("me"); }

    void ownBubbleGolden() {
        MsgInformation m = record();
        // Zero means read by the other side and gives the grey mark in the expected text; a
        // negative count gives none, see ownStates.
        m.unreadNum = 0;
        const QString expected =
            QStringLiteral(
                "<div id=\"m1\"><div class=\"listcon\">\n"
                "<div class=\"time\">2020-05-06 07:08:09</div>\n"
                "<div class=\"fr\">\n"
                "<img class=\"fr\" mntag=\"Li &amp; &lt;Na&gt;  2020-05-06 07:08:09\" width=\"26px\" "
                "height=\"26px\" src=\"qrc:/defaultHeadImg/Man.png\" style=\"border:1px solid #ccc; "
                "border-radius:13px; -webkit-border-radius:13px;\"></img>\n"
                "<div class=\"im_box\">\n"
                "<span class=\"rightdialog\">") +
            divOpen(envelopeOf(m)) +
            QStringLiteral(
                "hi</div><span class='unread_num' style=\"color:#b7b7b7;left:-64px;\" >已读</span></span>\n"
                "</div>\n</div>\n</div>\n<div class=\"clear\"> </div>\n</div>\n");
        // An invalid previous time stands for the first message, which always gets its time line.
        // The whole text is compared, line breaks included.
        QCOMPARE(MsgHtmlBlocks::ownBubble(m, QDateTime()), expected);
        // Decoding the envelope must give back the ids and kinds that went in; 10001 is the value
        // of the private conversation used here.
        const QJsonObject env = MsgScriptNotifyManager::decodeEnvelope(envelopeOf(m));
        QCOMPARE(env.value("msgId").toString(), QString("m1"));
        QCOMPARE(env.value("winType").toInt(), 10001);
        QCOMPARE(env.value("msgType").toInt(), 1);
    }

    // The method called decides the layout, not the sender: the record still belongs to "me". The
    // count and the failure are set to show that a received bubble ignores both. In a group the
    // name stands above the text, and the tooltip uses Qt's text date, unlike the own bubble.
    void peerGroupBubble() {
        MsgInformation m = record();
        m.chatType = DEPT_CHAT_WIDGET;
        m.unreadNum = 3;
        m.isSendFailed = true;
        const QString html = MsgHtmlBlocks::peerBubble(m, QDateTime());
        QVERIFY(html.contains("<div class=\"fl\">\n<img class=\"fl\" mntag=\"Li &amp; &lt;Na&gt;  " +
                              m.time.toString(Qt::TextDate) + "\""));
        QVERIFY(
            html.contains("<div class =\"leftname\">Li &amp; &lt;Na&gt;</div>\n<span class=\"leftdialog\">"));
        QVERIFY(!html.contains("unread_num"));
        QVERIFY(!html.contains("error"));
    }

    void ownStates_data() {
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("chatObj");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("errorPart");
        // Both flags are set: the sending mark wins and the error part with its resend link stays
        // away.
        QTest::newRow("sending beats failed") << true << true << 0 << 10001 << "peer"
                                              << "<span class=\"sending_alert\"></span>" << false;
        // The failure mark takes the place of the read mark that a count of 0 would otherwise
        // give.
        QTest::newRow("failed, no unread") << false << true << 0 << 10001 << "peer"
                                           << "<span class=\"error_alert\"></span>" << true;
        // -1 stands for no known count, so there is no mark at all.
        QTest::newRow("no count") << false << false << -1 << 10001 << "peer"
                                  << "" << false;
        QTest::newRow("unread private")
            << false << false << 2 << 10001 << "peer"
            << QStringLiteral("<span class='unread_num' style=\"color:dodgerblue;left:-64px;\" >未读</span>")
            << false;
        // The same count of 0 reads differently in a group: all have read it, not just one.
        QTest::newRow("group all read")
            << false << false << 0 << 20001 << "g"
            << QStringLiteral("<span class='unread_num' style=\"color:#b7b7b7;left:-64px;\" >全部已读</span>")
            << false;
        // The conversation partner is the user, so a read mark would have no meaning and is left
        // out.
        QTest::newRow("own conversation") << false << false << 0 << 10001 << "me"
                                          << "" << false;
    }
    void ownStates() {
        QFETCH(bool, sending);
        QFETCH(bool, failed);
        QFETCH(int, unread);
        QFETCH(int, kind);
        QFETCH(QString, chatObj);
        QFETCH(QString, mark);
        MsgInformation m = record();
        m.isSending = sending;
        m.isSendFailed = failed;
        m.failText = QStringLiteral("消息发送失败!");
        m.unreadNum = unread;
        m.chatType = UserChatWidgetType(kind);
        m.chatObjId = chatObj;
        const QString html = MsgHtmlBlocks::ownBubble(m, QDateTime());
        // The neighbours are part of the searched text, so an empty mark demands that nothing
        // stands between the end of the body and the end of the bubble.
        QVERIFY2(html.contains("</div>" + mark + "</span>\n"), qPrintable(html));
        QTEST(html.contains(
                  QStringLiteral("<div class=\"error\">消息发送失败!<span title=\"点击重新发送此消息\"")),
              "errorPart");
    }

    void groupUnreadClickable() {
        MsgInformation m = record();
        m.chatType = GROUP_CHAT_WIDGET;
        m.unreadNum = 3;
        // In a group the mark is a link to the list of readers and shows the number, here 3; a
        // private unread mark has neither.
        const QString mark = MsgHtmlBlocks::buildUnreadMark(m);
        QVERIFY(mark.startsWith("<span class='unread_num' onclick=\"jsobject.openUnreadUserWin('"));
        QVERIFY(
            mark.endsWith(QStringLiteral("');\" style=\"color:dodgerblue;left:-64px;\" >3人未读</span>")));
        // A voice bubble needs the mark further left, 99 px instead of 64.
        m.msgType = MSG_VOICE;
        QVERIFY(MsgHtmlBlocks::buildUnreadMark(m).contains("left:-99px;"));
    }

    void timeLine_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("shown");
        QTest::newRow("30 s") << 30 << false;
        // The edge of the rule: a gap of 59 s still hides the time line and 60 s shows it.
        QTest::newRow("59 s") << 59 << false;
        QTest::newRow("60 s") << 60 << true;
        // A negative offset puts the previous message 5 s after this one, as with records out of
        // order; no time line appears.
        QTest::newRow("previous later") << -5 << false;
    }
    void timeLine() {
        QFETCH(int, offset);
        MsgInformation m = record();
        // Counts back from the record's own time, so the offset is the gap between the two
        // messages in seconds.
        const QDateTime previous = m.time.addSecs(-offset);
        QTEST(MsgHtmlBlocks::ownBubble(m, previous).contains("<div class=\"time\">"), "shown");
        QTEST(MsgHtmlBlocks::peerBubble(m, previous).contains("<div class=\"time\">"), "shown");
    }

    void voiceParts() {
        MsgInformation m = record();
        m.msgType = MSG_VOICE;
        m.voice.duration = 10;
        m.voice.url = "http://h/v.amr";
        // Played already, so the dot in the prompt is hidden; the end of the test takes this back.
        m.isReaded = true;
        const MsgHtmlBlocks::VoiceParts v = MsgHtmlBlocks::buildVoiceHtml(m);
        QVERIFY(v.bar.startsWith("<span style=\"width:50px;height:24px;display:inline-block;\" onclick="));
        QVERIFY(v.prompt.contains("<span class='sound_time'>10''</span>"));
        QVERIFY(v.prompt.contains("style='display:none;'"));
        // The picture's id is "img_" and the message id, which is how page functions can find it
        // to show playing.
        QVERIFY(v.icon.startsWith("<img id=\"img_m1\" width='24' height='24'"));
        QVERIFY(!v.prompt.contains('{'));
        const QString html = MsgHtmlBlocks::ownBubble(m, QDateTime());
        // The first 40 characters are enough to show that the bubble uses the prompt built
        // separately.
        QVERIFY(html.contains(v.prompt.left(40)));
        // 14 is the length of the searched text, so the position lands on the first character of
        // the envelope, which runs to the next single quote.
        const int at = v.icon.indexOf("playVoiceMsg('") + 14;
        const QJsonObject env =
            MsgScriptNotifyManager::decodeEnvelope(v.icon.mid(at, v.icon.indexOf('\'', at) - at));
        QCOMPARE(env.value("url").toString(), m.voice.url);
        // Not played yet: the dot shows on a colleague's voice, never on one's own.
        m.isReaded = false;
        QVERIFY(MsgHtmlBlocks::buildVoiceHtml(m).prompt.contains("display:none"));
        m.senderId = "peer";
        QVERIFY(!MsgHtmlBlocks::buildVoiceHtml(m).prompt.contains("display:none"));
    }

    void plainLines() {
        MsgInformation m = record();
        // With 2 the name stands alone, followed by two spaces; with 1, as below, the date and
        // time come after it.
        const QString own = MsgHtmlBlocks::ownPlain(m, 2);
        QCOMPARE(
            own,
            QStringLiteral(
                "<div id=\"m1\"><span style='font-size:10pt;color:#3cb879;margin:3px 0px;"
                "padding:3px 12px;line-height:28px;font-family:微软雅黑;'>Li &amp; &lt;Na&gt;  </span>") +
                divOpen(envelopeOf(m)) + "hi</div></div>\n");
        // Another sender with the peer method gives the blue colour in place of the green one.
        m.senderId = "other";
        QVERIFY(MsgHtmlBlocks::peerPlain(m, 1).contains("color:#3996dc;"));
        QVERIFY(MsgHtmlBlocks::peerPlain(m, 1).contains("  2020-05-06 07:08:09</span>"));
        m.isSendFailed = true;
        // ownPlain adds the failure mark even though the sender is "other" now: again the method
        // decides, not the record.
        QVERIFY(MsgHtmlBlocks::ownPlain(m, 1).contains("<span class=\"error_alert_normal\"></span>"));
    }

    void notices() {
        MsgInformation m = record();
        // Kind 100 gets the success icon and shows only the time of day, not the date.
        m.msgType = UserChatMsgType(100);
        const QString notice = MsgHtmlBlocks::sysNotice(m);
        QVERIFY(notice.contains(QStringLiteral(
            "<img width='12px' height='12px' src='qrc:/im/systip_success.png'/>系统提示  07:08:09</span>")));
        // A kind without a system notice gives an empty text, which callers must expect; the
        // centred notice still draws the same record.
        m.msgType = UserChatMsgType(103);
        QCOMPARE(MsgHtmlBlocks::sysNotice(m), QString());
        QVERIFY(MsgHtmlBlocks::centerNotice(m).contains(
            "<div style=\"width:80%; margin:0 auto; text-align:center; line-height:18px;\">hi</div>\n"));
        QCOMPARE(
            MsgHtmlBlocks::tipLine(QStringLiteral("暂时无聊天记录")),
            QStringLiteral("<div><span style='font-size:10pt;color:#3cb879;margin:3px 0px;padding:3px 12px;"
                           "line-height:28px;font-family:微软雅黑;'>暂时无聊天记录</span></div>"));
    }

    void heads_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("address");
        // Backslashes become slashes and the drive letter follows three slashes, as a file address
        // needs.
        QTest::newRow("backslashes") << "C:\\Users\\x\\head.jpg" << 30001 << "file:///C:/Users/x/head.jpg";
        QTest::newRow("web") << "http://h/h.png" << 30001 << "http://h/h.png";
        // A resource path beginning with ":/" becomes a "qrc:" address, the form a page can load.
        QTest::newRow("default") << ":/defaultHeadImg/Woman.png" << 30001 << "qrc:/defaultHeadImg/Woman.png";
        QTest::newRow("unix path") << "/home/u/h.png" << 30001 << "file:///home/u/h.png";
    }
    void heads() {
        QFETCH(QString, head);
        QFETCH(int, kind);
        MsgInformation m = record();
        m.headImage = head;
        m.chatType = UserChatWidgetType(kind);
        QTEST(MsgHtmlBlocks::headAddress(m), "address");
    }

    void stylesFromTheSender() {
        MsgInformation m = record();
        // The family tries to end the style attribute and add a handler; the tag must fall back to
        // the default family.
        m.font.family = "x;\" onclick=\"alert(1)";
        // Colour 0 means none was set and leaves the value after # empty, where the opaque black
        // of record() gives 000000.
        m.font.color = 0;
        const QString div = MsgHtmlBlocks::buildMsgDivOpen(m);
        QVERIFY(div.startsWith(QStringLiteral("<div style=\"font-family:微软雅黑;")));
        QVERIFY(div.contains("color:#;"));
        // The id is written into attributes, so its quote and brackets must come out escaped.
        m.msgId = "\"><script>";
        QVERIFY(!MsgHtmlBlocks::ownBubble(m, QDateTime()).contains("<script>"));
    }

    // A conversation kind the builder does not know still gives a block with the message's id but
    // no content, so it can be found by id like any other.
    void unknownKindIsEmptyBlock() {
        MsgInformation m = record();
        m.chatType = UserChatWidgetType(5);
        QCOMPARE(MsgHtmlBlocks::ownBubble(m, QDateTime()), QString("<div id=\"m1\"></div>\n"));
    }
};

// As in the other test, the moc include has to follow the class it belongs to.
QTEST_MAIN(TestMsgHtmlBlocks)
#include "tst_MsgHtmlBlocks.moc"
