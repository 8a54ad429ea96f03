// Long message bodies in the transcript, under a real X server: a page of hostile bodies that the
// transcript draws without holding the GUI thread long in any turn, each long one cut with a
// control that shows the hidden rest. The cut itself is tested with LongBody.
#include <QtTest>

#include "app/ChatMessageHtml.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatview/MsgLongBody.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"
#include "tests/support/WorstTurnMeter.h"

#include <QPainter>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

// A body as long as a colleague may well paste: 100 000 characters.
constexpr int kLongBodyChars = 100000;

class TestMsgLongBody : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    FakeDirectoryLookup m_names; // the peer is nobody known

    // A transcript shown with its page loaded; null when it did not load.
    std::unique_ptr<MsgContentWebView> shownView() {
        setApiUserId(QStringLiteral("me"));
        auto view = std::make_unique<MsgContentWebView>(
            ChatViewContext{WebViewDeps{}, m_names, m_pictures, m_stores, nullptr});
        view->resize(600, 500);
        view->show();
        QSignalSpy loaded(view.get(), &MsgContentWebView::sigMsgContentWebLoaded);
        if (!(view->isLoaded() || loaded.wait(10000)) || !QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    // A message of the peer as the transcript gets it; its id empty when it could not be made.
    MsgInformation peerMessage(const QString& id, const QString& body) {
        ActRecordInfo rec;
        rec.id = id;
        rec.senderId = QStringLiteral("peer");
        rec.chatObjectId = QStringLiteral("peer");
        rec.isSendSucc = true;
        rec.body = body;
        rec.recordTime = QDateTime::currentMSecsSinceEpoch();
        MsgInformation msg;
        if (!recordToMsgInformation(m_names, rec, USER_CHAT_WIDGET, msg))
            msg.msgId.clear();
        return msg;
    }

    static void appendAtTheEnd(MsgContentWebView& view, const MsgInformation& msg) {
        MsgAppendOption o;
        o.insertMode = 1;
        o.placementKind = 1;
        view.appendPeerBubbleMsg(msg, o);
    }

private slots:
    // A page of 20 bodies of 100 000 "{" froze the client for half a minute; 40 of "<" longer.
    // The time is the GUI thread's CPU time (a loaded machine stretches the wall clock, not the
    // work), counted turn by turn of the event loop: the turn that appends the page and every
    // later one, until each block is drawn.
    void openingAPageOfLongBodiesIsCheap_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("20 runs of {") << QString(kLongBodyChars, QLatin1Char('{')) << 20;
        QTest::newRow("40 runs of <") << QString(kLongBodyChars, QLatin1Char('<')) << 40;
        QTest::newRow("20 long words with spaces")
            << QString(QStringLiteral("abcdefghij ")).repeated(9000) << 20;
        QTest::newRow("20 short messages") << QStringLiteral("a short message") << 20;
    }
    void openingAPageOfLongBodiesIsCheap() {
        QFETCH(QString, body);
        QFETCH(int, count);
        const std::unique_ptr<MsgContentWebView> shown = shownView();
        QVERIFY(shown);
        MsgContentWebView& view = *shown;
        QList<MsgInformation> page;
        for (int i = 0; i < count; ++i) {
            page << peerMessage(QStringLiteral("m%1").arg(i), body);
            QVERIFY(!page.last().msgId.isEmpty());
        }
        FuzzCpuTimer turn;
        view.beginLazyBlocks();
        for (const MsgInformation& msg : page)
            appendAtTheEnd(view, msg);
        view.endLazyBlocks();
        // This turn's layout and paint, which would otherwise fall in the next one.
        view.repaint();
        const qint64 first = turn.elapsed();
        WorstTurnMeter meter(first, 1);
        QTRY_COMPARE_WITH_TIMEOUT(view.lazyBlockCount(), 0, 60000);
        QTest::qWait(50);
        meter.stop();
        const qint64 worst = meter.worst();
        const int turns = meter.turns();
        const int height = view.page()->mainFrame()->evaluateJavaScript("document.body.offsetHeight").toInt();
        qInfo("%d blocks: first turn %lld ms, worst of %d turns %lld ms of CPU (height %d)", count,
              static_cast<long long>(first), turns, static_cast<long long>(worst), height);
        QVERIFY(height > 0);
        QCOMPARE(view.page()->mainFrame()->findAllElements("div[id^=\"m\"]").count(), count);
        QCOMPARE(view.page()->mainFrame()->findAllElements("span.msg_showrest").count(),
                 body.size() > MsgLongBody::kShownChars ? count : 0);
        QCOMPARE(view.page()->mainFrame()->toHtml().contains(LongBody::showRestText()),
                 body.size() > MsgLongBody::kShownChars);
        // The newest message is in sight.
        QCOMPARE(view.page()->mainFrame()->scrollPosition().y(), view.verticalScrollMaximum());
        // The aim is 300 ms for a whole turn of the conversation page; the view's part stays well
        // under it (drawn at once, 40 runs of "<" took 220-250 ms here on a quiet machine).
        QVERIFY2(worst < 200, qPrintable(QString::number(worst) + " ms"));
        // The control, through the bridge, puts the rest in its place.
        if (body.size() <= MsgLongBody::kShownChars)
            return;
        QWebElement control = view.page()->mainFrame()->findFirstElement("div[id=\"m3\"] span.msg_showrest");
        QVERIFY(!control.isNull());
        const int shownText =
            view.page()->mainFrame()->findFirstElement("div[id=\"m3\"]").toPlainText().size();
        control.evaluateJavaScript("this.onclick()");
        QCOMPARE(view.page()->mainFrame()->findAllElements("span.msg_showrest").count(), count - 1);
        QVERIFY(view.page()->mainFrame()->findFirstElement("div[id=\"m3\"] span.msg_showrest").isNull());
        QVERIFY(view.page()->mainFrame()->findFirstElement("div[id=\"m3\"]").toPlainText().size() >
                10 * shownText);
    }

    // A body of line ends has no text to count: 50 000 of them were drawn as one bubble tens of
    // thousands of lines tall, which pushed the later messages out of view. Its first part holds
    // a few lines, and each click of the control the next few thousand, with the GUI thread's
    // time in the lines it shows: the transcript added the whole rest to the bubble's laid-out
    // block, 50 000 line breaks in 6 to 9 s of CPU, 50 000 lines of a letter 23 s, and the engine
    // kept some 22 MB of them.
    void aBodyOfLineEndsOpensInParts_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("moreParts"); // whether the control stays after a click
        QTest::newRow("CR LF") << QStringLiteral("\r\n").repeated(kLongBodyChars / 2) << true;
        QTest::newRow("LF") << QString(kLongBodyChars, QLatin1Char('\n')) << true;
        QTest::newRow("CR") << QString(kLongBodyChars, QLatin1Char('\r')) << true;
        QTest::newRow("line break tags") << QStringLiteral("<br>").repeated(kLongBodyChars / 4) << true;
        QTest::newRow("pre of short lines")
            << "<pre>" + QStringLiteral("a\n").repeated(kLongBodyChars / 2 - 6) + "</pre>" << true;
        QTest::newRow("400 CR LF") << QStringLiteral("\r\n").repeated(400) << false;
    }
    void aBodyOfLineEndsOpensInParts() {
        QFETCH(QString, body);
        QFETCH(bool, moreParts);
        const std::unique_ptr<MsgContentWebView> view = shownView();
        QVERIFY(view);
        const MsgInformation msg = peerMessage(QStringLiteral("ends"), body);
        QVERIFY(!msg.msgId.isEmpty());
        FuzzCpuTimer turn;
        appendAtTheEnd(*view, msg);
        QWebFrame* frame = view->page()->mainFrame();
        const auto height = [frame] {
            return frame->evaluateJavaScript("document.getElementById('ends').offsetHeight").toInt();
        };
        QTRY_COMPARE(frame->findAllElements("div[id=\"ends\"] span.msg_showrest").count(), 1);
        const int first = height();
        view->repaint();
        const qint64 opened = turn.elapsed();
        // A few dozen lines: a screen or two.
        QVERIFY2(first > 0 && first < 1200, qPrintable(QString::number(first)));
        QVERIFY2(opened < 200, qPrintable(QString::number(opened) + " ms"));
        FuzzCpuTimer click;
        frame->findFirstElement("div[id=\"ends\"] span.msg_showrest").evaluateJavaScript("this.onclick()");
        const int more = height();
        view->repaint();
        const qint64 shown = click.elapsed();
        const int lines = frame->findAllElements("div[id=\"ends\"] br").count();
        qInfo("%d chars: shown in %lld ms of CPU, %d px high; a click %lld ms, %d lines, %d px",
              int(body.size()), static_cast<long long>(opened), first, static_cast<long long>(shown), lines,
              more);
        QVERIFY2(more > 10 * first, qPrintable(QString::number(more)));
        // A few thousand lines a click, some MB of the engine's, and the control for the rest.
        QVERIFY2(lines < 5000, qPrintable(QString::number(lines)));
        QCOMPARE(frame->findAllElements("div[id=\"ends\"] span.msg_showrest").count(), moreParts ? 1 : 0);
        // Some 15-50 ms here on a quiet machine.
        QVERIFY2(shown < 500, qPrintable(QString::number(shown) + " ms"));
    }

    // Clicked until it is gone, the control has shown the whole body in its order, as one part
    // would.
    void theRestShowsWholeInParts() {
        const std::unique_ptr<MsgContentWebView> view = shownView();
        QVERIFY(view);
        QStringList lines;
        for (int i = 0; i < 3 * MsgLongBody::kMoreTags; ++i)
            lines << QString::number(i);
        const MsgInformation msg = peerMessage(QStringLiteral("lines"), lines.join(QLatin1Char('\n')));
        QVERIFY(!msg.msgId.isEmpty());
        appendAtTheEnd(*view, msg);
        QWebFrame* frame = view->page()->mainFrame();
        QTRY_COMPARE(frame->findAllElements("div[id=\"lines\"] span.msg_showrest").count(), 1);
        int clicks = 0;
        for (QWebElement control = frame->findFirstElement("div[id=\"lines\"] span.msg_showrest");
             !control.isNull() && clicks < 10;
             control = frame->findFirstElement("div[id=\"lines\"] span.msg_showrest")) {
            control.evaluateJavaScript("this.onclick()");
            ++clicks;
        }
        QVERIFY2(clicks > 1 && clicks < 10, qPrintable(QString::number(clicks)));
        const QWebElement text = frame->findFirstElement("div[id=\"lines\"] span.leftdialog > div");
        QCOMPARE(text.toPlainText().trimmed(), lines.join(QLatin1Char('\n')));
    }

    // The chat showed 100 000 characters of a body at most: of a megabyte of numbered lines,
    // 11 109 of 111 111 lines. Clicked until it is gone, the control shows every line, in order,
    // and no click costs the GUI thread long, the last ones with the whole body laid out above.
    void aMegabyteOfNumberedLinesIsReachableToTheEnd() {
        const std::unique_ptr<MsgContentWebView> view = shownView();
        QVERIFY(view);
        QStringList lines;
        for (int i = 0, size = 0; size < (1 << 20); ++i) {
            lines << QString::number(i);
            size += lines.last().size() + 1;
        }
        const QString body = lines.join(QLatin1Char('\n'));
        const MsgInformation msg = peerMessage(QStringLiteral("mega"), body);
        QVERIFY(!msg.msgId.isEmpty());
        appendAtTheEnd(*view, msg);
        QWebFrame* frame = view->page()->mainFrame();
        const QString control = QStringLiteral("div[id=\"mega\"] span.msg_showrest");
        QTRY_COMPARE(frame->findAllElements(control).count(), 1);
        int clicks = 0;
        qint64 worst = 0;
        for (QWebElement more = frame->findFirstElement(control); !more.isNull() && clicks < 200;
             more = frame->findFirstElement(control)) {
            FuzzCpuTimer click;
            more.evaluateJavaScript("this.onclick()");
            view->repaint();
            worst = qMax(worst, click.elapsed());
            ++clicks;
        }
        qInfo("%d lines in %d clicks, the worst %lld ms of CPU", int(lines.size()), clicks,
              static_cast<long long>(worst));
        QVERIFY(frame->findFirstElement(control).isNull());
        const QWebElement text = frame->findFirstElement("div[id=\"mega\"] span.leftdialog > div");
        const QString shown = text.toPlainText().trimmed();
        QVERIFY2(shown.endsWith(lines.last()), qPrintable(shown.right(40)));
        QCOMPARE(shown.split(QLatin1Char('\n')).size(), lines.size());
        QVERIFY(shown == body);
        QVERIFY2(worst < 500, qPrintable(QString::number(worst) + " ms"));
    }

    // A body that opens a right-to-left override and never closes it: the control after it still
    // reads "……显示全部", drawn exactly as the control of a plain body.
    void controlReadsTheSameAfterAnOpenOverride() {
        const std::unique_ptr<MsgContentWebView> view = shownView();
        QVERIFY(view);
        const QString plain = QString(MsgLongBody::kShownChars + 50, QLatin1Char('a'));
        for (const QString& body : {plain, QString(QChar(0x202E)) + plain}) {
            const MsgInformation msg =
                peerMessage(body == plain ? QStringLiteral("plain") : QStringLiteral("rlo"), body);
            QVERIFY(!msg.msgId.isEmpty());
            appendAtTheEnd(*view, msg);
        }
        QWebFrame* frame = view->page()->mainFrame();
        QTRY_COMPARE(frame->findAllElements("span.msg_showrest").count(), 2);
        QTest::qWait(50);
        auto picture = [&](const char* id) {
            QWebElement control = frame->findFirstElement(
                QStringLiteral("div[id=\"%1\"] span.msg_showrest").arg(QLatin1String(id)));
            QImage img(control.geometry().size(), QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter painter(&img);
            control.render(&painter);
            painter.end();
            return img;
        };
        // "……" inks a thin line at the left, "显示全部" whole glyphs at the right; turned round,
        // the thin ink is at the right.
        auto inkHeight = [](const QImage& img, int from, int to) {
            int top = img.height(), bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = from; x < to; ++x)
                    if (qGray(img.pixel(x, y)) < 200) {
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
            return bottom < 0 ? 0 : bottom - top + 1;
        };
        for (const char* id : {"plain", "rlo"}) {
            const QImage img = picture(id);
            QVERIFY2(img.width() > 40, id);
            const int quarter = img.width() / 4;
            const int left = inkHeight(img, 0, quarter);
            const int right = inkHeight(img, img.width() - quarter, img.width());
            QVERIFY2(left > 0 && left * 2 < right,
                     qPrintable(QStringLiteral("%1: ink %2 high at the left, %3 at the right")
                                    .arg(QLatin1String(id))
                                    .arg(left)
                                    .arg(right)));
        }
    }
};

QTEST_MAIN(TestMsgLongBody)
#include "tst_MsgLongBody.moc"
