// A burst of hostile bodies of 100 KB into an open conversation, one message a turn of the event
// loop as the chat manager hands them over: task numbers, addresses, emoticons, line ends and
// Chinese text. No turn holds the GUI thread long, and what the client keeps of the messages (the
// page's list, the transcript's rests, the drawn first pages) stays a small multiple of what
// arrived: 50 bodies of task numbers took a client from 149 to 705 MB, with 2.2-2.9 s stalls.
// What is held is counted by the allocator (bytes handed out and not given back), not by the
// resident size, which depends on where the allocator placed them.
#include <QtTest>

#include "ChatPageTestSupport.h"
#include "app/ChatMessageHtml.h"
#include "app/ImRecords.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/page/MsgWhisperWidget.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"
#include "tests/support/WorstTurnMeter.h"

#include <QTemporaryDir>

#include <malloc.h>

namespace {
// What the allocator has handed out and not had back, in every arena.
qint64 heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
}

constexpr int kBodyBytes = 100 * 1024;

// `unit` repeated to kBodyBytes of UTF-8.
QString bodyOf(const QString& unit) {
    const int unitBytes = unit.toUtf8().size();
    return unit.repeated(kBodyBytes / unitBytes);
}

MsgChatUserInfo burstPeer() {
    MsgChatUserInfo u;
    u.userId = QStringLiteral("burst");
    u.onlineState = 1;
    return u;
}

// Messages of each shape; QV_BURST_MESSAGES sets it for the notes' side-by-side runs.
int messagesPerShape() {
    const int set = qEnvironmentVariableIntValue("QV_BURST_MESSAGES");
    return set > 0 ? set : 40;
}
} // namespace

class tst_ChatPageBurst : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    FakeChatPageOps m_ops;
    FakeDirectoryLookup m_names;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    Qv_PublicSignal* m_hub = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiToken("tok");
        setApiUserId("me");
        setUserId("me");
        setUserStatus(ONLINE);
        m_hub = new Qv_PublicSignal;
    }
    void cleanupTestCase() { delete m_hub; }

    void aBurstOfHostileBodiesStaysSmallAndSmooth() {
        const QList<QPair<QString, QString>> shapes{
            {QStringLiteral("task numbers"), bodyOf(QStringLiteral("T1001 "))},
            {QStringLiteral("addresses"), bodyOf(QStringLiteral("http://example.com/a?b=1 "))},
            {QStringLiteral("emoticon codes"), bodyOf(QStringLiteral("<img src=\"faceimages/[001]\">"))},
            {QStringLiteral("line ends"), bodyOf(QStringLiteral("\r\n"))},
            {QStringLiteral("Chinese text"), bodyOf(QStringLiteral("中文的消息内容，"))},
        };
        ChatPageTestHead head;
        MsgWhisperWidget page(burstPeer(), &head, m_ops,
                              {WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        page.resize(600, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(waitForPageLoad(page));
        MsgContentWebView* view = page.contentWidget()->webView();
        const int count = messagesPerShape();
        int serial = 0;
        // One message a turn, converted on arrival as the chat manager does.
        const auto arrive = [&](const QString& body) {
            ActRecordInfo r;
            r.id = QStringLiteral("b%1").arg(serial);
            r.senderId = r.chatObjectId = QStringLiteral("burst");
            r.isSendSucc = true;
            // A body of its own, as each decoded from the wire is.
            r.body = QString(body.constData(), body.size());
            r.version = 100 + serial;
            r.recordTime = 1700000000000LL + serial * 1000;
            ++serial;
            MsgInformation m;
            if (recordToMsgInformation(m_names, r, USER_CHAT_WIDGET, m))
                page.showChatRecord(m);
        };
        // The first message draws the page's fonts and pictures once: not a cost of the burst.
        arrive(QStringLiteral("T1001 中文 www.example.com <img src=\"faceimages/[001]\">"));
        QTest::qWait(100);
        const qint64 start = heapInUse();
        qint64 received = 0;
        qint64 worst = 0;
        QStringList overBound;
        for (const auto& shape : shapes) {
            const qint64 before = heapInUse();
            WorstTurnMeter meter;
            for (int i = 0; i < count; ++i) {
                QTimer::singleShot(0, this, [&] { arrive(shape.second); });
                QTest::qWait(0);
            }
            // Until what the arrivals left to the event loop (layout, paint) is done.
            QTest::qWait(100);
            meter.stop();
            worst = qMax(worst, meter.worst());
            const qint64 bytes = qint64(shape.second.toUtf8().size()) * count;
            received += bytes;
            const qint64 kept = heapInUse() - before;
            qInfo("BURST|%s|%d|%lld|%.1f|%.2f", qPrintable(shape.first), count,
                  static_cast<long long>(meter.worst()), double(kept) / (1 << 20),
                  double(kept) / double(bytes));
            // Checked once every shape has its line.
            if (kept >= 10 * bytes)
                overBound << QStringLiteral("%1: %2 MB kept for %3 MB received")
                                 .arg(shape.first)
                                 .arg(double(kept) / (1 << 20), 0, 'f', 1)
                                 .arg(double(bytes) / (1 << 20), 0, 'f', 1);
        }
        const qint64 grown = heapInUse() - start;
        qInfo("BURST|all|%d|%lld|%.1f|%.2f", serial - 1, static_cast<long long>(worst),
              double(grown) / (1 << 20), double(grown) / double(received));
        QVERIFY2(overBound.isEmpty(), qPrintable(overBound.join(QStringLiteral("; "))));
        QCOMPARE(page.contentWidget()->records().size(), serial);
        QVERIFY2(grown < 10 * received, qPrintable(QString::number(grown >> 20) + " MB"));
        // The aim is 300 ms for a whole turn of the conversation page.
        QVERIFY2(worst < 200, qPrintable(QString::number(worst) + " ms"));
        // Every message was drawn, its first part at the bottom of the page.
        QCOMPARE(view->page()->mainFrame()->findAllElements("span.msg_showrest").count(), serial - 1);
        QCOMPARE(view->page()->mainFrame()->scrollPosition().y(), view->verticalScrollMaximum());
    }
};

QTEST_MAIN(tst_ChatPageBurst)
#include "tst_ChatPageBurst.moc"
