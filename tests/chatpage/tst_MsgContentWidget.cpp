// The content area: where each record goes (by version, then time), the answers handed to the
// transcript, unread numbers, the tip bar, the font panel and the layout switch.
#include <QtTest>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/page/FontSettingWidget.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"

#include <QWebFrame>
#include <QWebPage>

namespace {
// Times count from a fixed moment, so secs alone orders records of equal version. The sender is
// the peer; a test that needs an own message overwrites senderId with "me". The displayed text is
// the id, which makes records easy to recognise.
MsgInformation rec(const QString& id, qint64 version, int secs, const QString& temp = QString()) {
    MsgInformation m;
    m.msgId = id;
    m.tempId = temp;
    m.chatObjId = "peer";
    m.senderId = "peer";
    m.version = version;
    m.time = QDateTime(QDate(2026, 1, 2), QTime(10, 0)).addSecs(secs);
    m.displayHtml = id;
    return m;
}

// The ids in list order, which is the order the placement rules produced.
QStringList listed(const MsgContentWidget& w) {
    QStringList out;
    for (const MsgInformation& m : w.records())
        out << m.msgId;
    return out;
}
} // namespace

class tst_MsgContentWidget : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    FakeDirectoryLookup m_names; // the records' senders are nobody known

private slots:
    // The own id decides which records count as own messages, so it is set before any widget is
    // made.
    void initTestCase() { setUserId("me"); }
    void placementOrder_data();
    void placementOrder();
    void placementAnswers_data();
    void placementAnswers();
    void duplicatesFollowListChanges_data();
    void duplicatesFollowListChanges();
    void drawnInTranscriptOrder();
    void spacesOutsideTags_data();
    void spacesOutsideTags();
    void spacesOfALongBodyCostLittle();
    void spacesKeptInTheDrawnBlock();
    void emptyListAnswers();
    void deleteMatchesKind();
    void tipAndFontPanel();
    void layoutSwitch();
};

// Records are sorted by version first, by time when versions are equal, and by arrival when both
// are equal. The columns are read by index: the record r1 has the second version and the second
// time.
void tst_MsgContentWidget::placementOrder_data() {
    QTest::addColumn<QList<qint64>>("versions");
    QTest::addColumn<QList<int>>("secs");
    QTest::addColumn<QStringList>("order");
    // Ids are "r<index of arrival>".
    QTest::newRow("ascending") << QList<qint64>{1, 2, 3} << QList<int>{0, 0, 0}
                               << QStringList{"r0", "r1", "r2"};
    QTest::newRow("older before first")
        << QList<qint64>{5, 6, 1} << QList<int>{0, 0, 0} << QStringList{"r2", "r0", "r1"};
    // All versions are 4, so the times 20, 10 and 15 decide: r1 at 10 s, r2 at 15 s, r0 at 20 s.
    QTest::newRow("equal version by time")
        << QList<qint64>{4, 4, 4} << QList<int>{20, 10, 15} << QStringList{"r1", "r2", "r0"};
    // A record equal to listed ones goes after them, so r1, r2 and r3 keep their order; 9 then
    // goes to the end although its time is earlier, because the version counts first.
    QTest::newRow("equal in both keep arrival") << QList<qint64>{1, 3, 3, 3, 9} << QList<int>{0, 5, 5, 5, 0}
                                                << QStringList{"r0", "r1", "r2", "r3", "r4"};
    // The first eight arrive in order as 10 to 80. Then 35 goes between r2 (30) and r3 (40), 75
    // between r6 (70) and r7 (80), 15 between r0 and r1, and 45 between r3 (40) and r4 (50).
    QTest::newRow("binary search into a long list")
        << QList<qint64>{10, 20, 30, 40, 50, 60, 70, 80, 35, 75, 15, 45}
        << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{"r0", "r10", "r1", "r2", "r8", "r3", "r11", "r4", "r5", "r6", "r9", "r7"};
    // An unsigned comparison would take -5 for a huge number and put r1 last instead of first.
    QTest::newRow("negative versions compare signed")
        << QList<qint64>{0, -5, 7} << QList<int>{0, 0, 0} << QStringList{"r1", "r0", "r2"};
}

void tst_MsgContentWidget::placementOrder() {
    QFETCH(QList<qint64>, versions);
    QFETCH(QList<int>, secs);
    QFETCH(QStringList, order);
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    // Mode 0 places by order and refuses duplicates with insertMode 0; the ids here are all
    // different, so no record may be refused.
    for (int i = 0; i < versions.size(); ++i)
        QVERIFY(w.placeRecord(rec(QString("r%1").arg(i), versions.at(i), secs.at(i)), 0).insertMode != 0);
    QCOMPARE(listed(w), order);
}

// The place column is the drawing instruction handed back: 0 draws nothing, 1 appends, 2 inserts
// before the anchor and 3 replaces the anchor. The replaced column names a listed record that was
// taken out because the new one goes elsewhere.
void tst_MsgContentWidget::placementAnswers_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tempId");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QStringList>("after");
    // The list holds a(1), b(2, temp tb), c(3), times 0, 10, 20 seconds.
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("0 same id not drawn") << 0 << "b"
                                         << "" << qint64(9) << 0 << ""
                                         << "" << abc;
    QTest::newRow("0 same temp id not drawn") << 0 << "x"
                                              << "tb" << qint64(9) << 0 << ""
                                              << "" << abc;
    QTest::newRow("0 before the first") << 0 << "z"
                                        << "" << qint64(0) << 2 << "a"
                                        << "" << QStringList{"z", "a", "b", "c"};
    QTest::newRow("0 append") << 0 << "d"
                              << "" << qint64(4) << 1 << ""
                              << "" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("1 appends even when older") << 1 << "n"
                                               << "" << qint64(0) << 1 << ""
                                               << "" << QStringList{"a", "b", "c", "n"};
    // The new id equals the temp id of b, which is how the earlier attempt is found. It leaves the
    // list, its id is returned so that the drawn block can be removed, and the record is appended
    // at the end.
    QTest::newRow("2 resend moves to the end") << 2 << "tb"
                                               << "tb" << qint64(9) << 1 << ""
                                               << "b" << QStringList{"a", "c", "tb"};
    QTest::newRow("3 unlisted appends") << 3 << "q"
                                        << "" << qint64(1) << 1 << ""
                                        << "" << QStringList{"a", "b", "c", "q"};
    // Record b is found by the shared temp id and srv takes its position. The anchor is the old id
    // b, since that is the name under which the block is still drawn.
    QTest::newRow("4 replaces in place") << 4 << "srv"
                                         << "tb" << qint64(2) << 3 << "b"
                                         << "" << QStringList{"a", "srv", "c"};
    QTest::newRow("4 unlisted draws nothing") << 4 << "q"
                                              << "" << qint64(1) << 0 << ""
                                              << "" << abc;
    QTest::newRow("9 draws nothing") << 9 << "q"
                                     << "" << qint64(1) << 0 << ""
                                     << "" << abc;
}

void tst_MsgContentWidget::placementAnswers() {
    QFETCH(int, mode);
    QFETCH(QString, id);
    QFETCH(QString, tempId);
    QFETCH(qint64, version);
    QFETCH(int, place);
    QFETCH(QString, anchor);
    QFETCH(QString, replaced);
    QFETCH(QStringList, after);
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    w.placeRecord(rec("a", 1, 0), 0);
    w.placeRecord(rec("b", 2, 10, "tb"), 0);
    w.placeRecord(rec("c", 3, 20), 0);
    // The new record is at 30 s, later than all listed ones, so where mode 0 puts it before the
    // first, the version alone has done it.
    const MsgAppendOption pos = w.placeRecord(rec(id, version, 30, tempId), mode);
    QCOMPARE(pos.placementKind, mode);
    QCOMPARE(pos.insertMode, place);
    QCOMPARE(pos.anchorId, anchor);
    QCOMPARE(pos.replacedId, replaced);
    QCOMPARE(listed(w), after);
    // The previous time is that of the record just before the new place. Replacing b gives the
    // time of a, 10:00:00, and appending d gives that of c, 10:00:20.
    if (mode == 4 && place == 3)
        QCOMPARE(pos.previousTime, rec("a", 1, 0).time);
    if (mode == 0 && place == 1)
        QCOMPARE(pos.previousTime, rec("c", 3, 20).time);
}

// A new record is a duplicate when its id or its temp id equals the id or temp id of a listed one,
// in any combination. Whatever keeps track of the listed ids has to follow replacement, resending,
// clearing and deletion, or it would refuse free ids or let duplicates in.
void tst_MsgContentWidget::duplicatesFollowListChanges_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tempId");
    QTest::addColumn<bool>("refused");
    // The list holds a(1), b(2, temp tb), c(3) before the change; then a new record is placed.
    QTest::newRow("temp id equal to a listed id") << "none"
                                                  << "x"
                                                  << "c" << true;
    QTest::newRow("id equal to a listed temp id") << "none"
                                                  << "tb"
                                                  << "" << true;
    QTest::newRow("replaced in place: new id refused") << "replace b by srv"
                                                       << "srv"
                                                       << "" << true;
    QTest::newRow("replaced in place: old id free") << "replace b by srv"
                                                    << "b"
                                                    << "" << false;
    QTest::newRow("replaced in place: kept temp refused") << "replace b by srv"
                                                          << "tb"
                                                          << "" << true;
    QTest::newRow("resent: old id free") << "resend tb"
                                         << "b"
                                         << "" << false;
    QTest::newRow("resent: temp id refused") << "resend tb"
                                             << "tb"
                                             << "" << true;
    QTest::newRow("cleared: listed id free") << "clear"
                                             << "a"
                                             << "" << false;
    QTest::newRow("cleared: temp id free") << "clear"
                                           << "x"
                                           << "tb" << false;
    QTest::newRow("deleted: id free") << "delete a"
                                      << "a"
                                      << "" << false;
    QTest::newRow("deleted: others refused") << "delete a"
                                             << "c"
                                             << "" << true;
    // Mode 1 lists a second time without checking for duplicates. Deleting a then takes away one
    // of the two, and the one left must still refuse a third; tracking ids without counting them
    // would lose it.
    QTest::newRow("listed twice, one deleted") << "append a, delete a"
                                               << "a"
                                               << "" << true;
}

void tst_MsgContentWidget::duplicatesFollowListChanges() {
    QFETCH(QString, change);
    QFETCH(QString, id);
    QFETCH(QString, tempId);
    QFETCH(bool, refused);
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    w.placeRecord(rec("a", 1, 0), 0);
    w.placeRecord(rec("b", 2, 10, "tb"), 0);
    w.placeRecord(rec("c", 3, 20), 0);
    if (change == "replace b by srv") {
        // The answers of the change itself are checked too, so that a row cannot pass because its
        // change never took place.
        QCOMPARE(w.placeRecord(rec("srv", 2, 10, "tb"), 4).insertMode, 3);
    } else if (change == "resend tb") {
        QCOMPARE(w.placeRecord(rec("tb", 9, 30, "tb"), 2).replacedId, QString("b"));
    } else if (change == "clear") {
        w.clearTranscript();
    } else if (change == "delete a") {
        w.slotDeleteMsgFromMsgList("peer", "a", USER_CHAT_WIDGET);
    } else if (change == "append a, delete a") {
        w.placeRecord(rec("a", 1, 0), 1);
        w.slotDeleteMsgFromMsgList("peer", "a", USER_CHAT_WIDGET);
    }
    // Taken after the change, as that alters the size: "delete a" leaves 2 records, after which
    // placing a gives 3 and placing c leaves 2.
    const int before = w.records().size();
    const MsgAppendOption pos = w.placeRecord(rec(id, 5, 40, tempId), 0);
    QCOMPARE(pos.insertMode == 0, refused);
    QCOMPARE(w.records().size(), before + (refused ? 0 : 1));
}

void tst_MsgContentWidget::drawnInTranscriptOrder() {
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QSignalSpy loaded(&w, &MsgContentWidget::sigMsgContentWebLoaded);
    // The page may have loaded before the spy was connected, in which case the signal would never
    // come again; hence the flag is asked first and the wait is the second choice.
    QVERIFY(w.webView()->isLoaded() || loaded.wait(10000));
    w.showPeerRecord(rec("m2", 2, 0), 0);
    w.showPeerRecord(rec("m1", 1, 0), 0);
    w.showPeerRecord(rec("m2", 2, 0), 0); // read again: not drawn twice
    MsgInformation own = rec("m3", 3, 0);
    own.senderId = "me";
    w.addOwnMessage(own, 0, 1);
    // querySelectorAll returns elements in document order, so the joined ids show the order on the
    // page and not that of the list. The filter drops elements of the page with other ids. A
    // second m2 block would show up as a repeated id.
    const QString ids =
        w.webView()
            ->page()
            ->mainFrame()
            ->evaluateJavaScript(
                "Array.prototype.map.call(document.querySelectorAll('[id]'), function(e){return e.id;})"
                ".filter(function(i){return /^m[0-9]$/.test(i);}).join(',')")
            .toString();
    QCOMPARE(ids, QString("m1,m2,m3"));
    w.clearTranscript();
    QVERIFY(w.records().isEmpty());
    QCOMPARE(w.firstRecordId(), QString());
}

// A space is left alone when the next bracket after it is a closing one, since it then counts as
// part of a tag. In "a > b" this spares the first space but not the second; in "a < b" neither is
// followed by a closing bracket, so both are replaced. A tab becomes four.
void tst_MsgContentWidget::spacesOutsideTags_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("text") << "a b"
                          << "a&nbsp;b";
    QTest::newRow("inside a tag kept") << "<img src=\"x\" alt=\"y\"> z"
                                       << "<img src=\"x\" alt=\"y\">&nbsp;z";
    QTest::newRow("tab") << "a\tb"
                         << "a&nbsp;&nbsp;&nbsp;&nbsp;b";
    QTest::newRow("before a stray close bracket kept") << "a > b"
                                                       << "a >&nbsp;b";
    QTest::newRow("around a stray open bracket") << "a < b"
                                                 << "a&nbsp;<&nbsp;b";
    QTest::newRow("between tags") << "<b> </b>"
                                  << "<b>&nbsp;</b>";
}

void tst_MsgContentWidget::spacesOutsideTags() {
    QFETCH(QString, html);
    QFETCH(QString, drawn);
    QCOMPARE(MsgContentWidget::protectSpaces(html), drawn);
}

// Words from any colleague: the pass must not scan to the end of the body for every space.
void tst_MsgContentWidget::spacesOfALongBodyCostLittle() {
    QString html;
    // The body has 131072 words of five characters, 655360 in all, and no bracket that could end a
    // search early. Looking ahead to the end from each space would take about 43 thousand million
    // steps, far beyond the second allowed below.
    for (int i = 0; i < (1 << 17); ++i)
        html += QLatin1String("word ");
    QElapsedTimer timer;
    timer.start();
    const QString drawn = MsgContentWidget::protectSpaces(html);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    QCOMPARE(drawn.count(QLatin1String("&nbsp;")), 1 << 17);
}

// The view keeps the spaces when it builds the block, also of a block drawn lazily.
void tst_MsgContentWidget::spacesKeptInTheDrawnBlock() {
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QSignalSpy loaded(&w, &MsgContentWidget::sigMsgContentWebLoaded);
    QVERIFY(w.webView()->isLoaded() || loaded.wait(10000));
    MsgInformation spaced = rec("s1", 1, 0);
    spaced.displayHtml = "a  b";
    w.showPeerRecord(spaced, 0);
    // Records shown between the begin and end calls belong to one page of history, whose blocks
    // may be drawn lazily; s1 above takes the direct way, so both ways of building a block are
    // covered.
    w.beginPageOfRecords();
    MsgInformation lazy = rec("s2", 2, 0);
    lazy.displayHtml = "c\td";
    w.showPeerRecord(lazy, 0);
    w.endPageOfRecords();
    // Lazy blocks are built from the event loop, which QTRY_COMPARE keeps running until none is
    // left. Reading the body earlier could miss the text of s2.
    QTRY_COMPARE(w.webView()->lazyBlockCount(), 0);
    const QString html = w.webView()->page()->mainFrame()->findFirstElement("body").toInnerXml();
    QVERIFY2(html.contains("a&nbsp;&nbsp;b"), qPrintable(html));
    QVERIFY2(html.contains("c&nbsp;&nbsp;&nbsp;&nbsp;d"), qPrintable(html));
}

// An empty list answers with version 0 and an empty id, so callers need no check of their own
// before asking.
void tst_MsgContentWidget::emptyListAnswers() {
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QCOMPARE(w.firstRecordVersion(), qint64(0));
    QCOMPARE(w.firstRecordId(), QString());
    QVERIFY(!w.hasUnreadOwnMessage());
    MsgInformation own = rec("o", 5, 0);
    own.senderId = "me";
    own.unreadNum = 2;
    w.placeRecord(own, 0);
    // The newer record goes behind the own one, so the first version remains 5.
    w.placeRecord(rec("p", 6, 0), 0);
    QVERIFY(w.hasUnreadOwnMessage());
    QCOMPARE(w.firstRecordVersion(), qint64(5));
}

void tst_MsgContentWidget::deleteMatchesKind() {
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    w.placeRecord(rec("a", 1, 0), 0);
    // The chat id and the message id both match, but the kind does not, so the record must stay: a
    // group and a person can have the same id.
    w.slotDeleteMsgFromMsgList("peer", "a", GROUP_CHAT_WIDGET);
    QCOMPARE(listed(w), QStringList{"a"});
    w.slotDeleteMsgFromMsgList("peer", "a", USER_CHAT_WIDGET);
    QVERIFY(w.records().isEmpty());
}

void tst_MsgContentWidget::tipAndFontPanel() {
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(!w.isTipShown());
    w.showTip(true, "t1");
    QVERIFY(w.isTipShown());
    QCOMPARE(w.tipText(), QString("t1"));
    // Hiding leaves the last text in place and ignores the one passed in, so tipText() alone does
    // not tell whether a tip is shown; isTipShown() does.
    w.showTip(false, "ignored");
    QVERIFY(!w.isTipShown());
    QCOMPARE(w.tipText(), QString("t1"));
    w.showFontPanel(false, MsgFontStyle()); // none shown: nothing
    QVERIFY(!w.fontPanel());
    w.showFontPanel(true, MsgFontStyle());
    QVERIFY(w.fontPanel());
    QSignalSpy relayed(&w, &MsgContentWidget::fontColorBtnClicked);
    // The panel is made when shown and gone when hidden, so its signals have to be relayed through
    // the widget, which lives longer than a panel.
    emit w.fontPanel()->fontColorBtnClicked();
    QCOMPARE(relayed.count(), 1);
    w.showFontPanel(false, MsgFontStyle());
    QVERIFY(!w.fontPanel());
}

void tst_MsgContentWidget::layoutSwitch() {
    MsgContentWidget w({WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
    QVERIFY(w.bubbleMode()); // no setting stored
    w.slotChatModelChange(CHAT_MODEL_STANDARD);
    QVERIFY(!w.bubbleMode());
    // A value that is neither layout changes nothing. It is sent while the standard layout is set,
    // so falling back to bubbles, the layout at the start, would be noticed.
    w.slotChatModelChange(ChatModelType(5));
    QVERIFY(!w.bubbleMode());
    w.slotChatModelChange(CHAT_MODEL_CONVERSATION);
    QVERIFY(w.bubbleMode());
}

QTEST_MAIN(tst_MsgContentWidget)
#include "tst_MsgContentWidget.moc"
