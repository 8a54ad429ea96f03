// Long mail bodies in the real mail box page, under an X server: a body of one unbroken run (a
// megabyte of "{", of "<", of one letter, one letter under half a million marks) took the web
// engine minutes to lay out in the reading pane, and the next mail's arrival drew the pane and
// paid again. Now the pane shows the body's first part with break points, a control adds the
// rest, and an arrival leaves a pane whose mail did not change alone. Times are the GUI thread's
// CPU time (a loaded machine stretches the wall clock, not the work).

#include <QSignalSpy>
#include <QtTest>

#include "app/HeapTrim.h"
#include "app/LongBody.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailWebview.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/client/MailBodyShelf.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/HostileBodyRows.h"
#include "tests/support/LongRunShapes.h"
#include "tests/support/ResidentMemory.h"

class tst_MailLongBodies : public QObject {
    Q_OBJECT
    TestStores m_stores;
    MailClientWorld m_world{m_stores, WebViewDeps{}};

    static QVariant run(QWebView* view, const QString& script) {
        return view->page()->mainFrame()->evaluateJavaScript(script);
    }

    static constexpr const char* kFrame = "document.querySelector('iframe.body')";

    static QString frameText(QWebView* view) {
        return run(view,
                   QStringLiteral("(function(){var f=%1;return f&&f.contentDocument&&f.contentDocument.body?"
                                  "f.contentDocument.body.textContent:'';})()")
                       .arg(QLatin1String(kFrame)))
            .toString();
    }

    // Lays the frame's body out now, as the next paint would, and paints.
    static void layOut(QWidget* form, QWebView* view) {
        run(view, QStringLiteral("(function(){var f=%1;return f.contentDocument.body.scrollHeight;})()")
                      .arg(QLatin1String(kFrame)));
        form->repaint();
    }

    static int count(QWebView* view, const char* selector) {
        return run(view,
                   QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector)))
            .toInt();
    }

    // The box page shown and loaded, its list not asked for yet; null when it did not load.
    std::unique_ptr<EmailBoxForm> loadedBox() {
        auto form = std::make_unique<EmailBoxForm>(WebViewDeps{}, m_stores);
        form->resize(1000, 700);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()) ||
            !QTest::qWaitFor([&] { return form->webView()->isLoaded(); }, 10000))
            return nullptr;
        return form;
    }

    // Fresh stores holding one mail of that id and body; its id empty when it was not stored.
    InboxMailInfo storeOnly(const QString& id, const QString& body) {
        m_world.freshStores();
        InboxMailInfo m = storedMail(id, 1);
        m.content = body;
        if (!m_world.inbox->syncInBox(mailPage({m})))
            m.id.clear();
        return m;
    }

    // The box page showing the stored mails, their cuts come; null when the page or a cut did not.
    std::unique_ptr<EmailBoxForm> showBox(int cuts) {
        std::unique_ptr<EmailBoxForm> form = loadedBox();
        if (!form)
            return nullptr;
        form->initInbox();
        if (!QTest::qWaitFor([&] { return form->webView()->bodyShelf()->count() == cuts; }, 60000))
            return nullptr;
        return form;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_world.start(false));
        // Our own pages, as the build copies them beside the program.
        WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
        QVERIFY(QFile::exists(WebOrigin::programDir() + "tasktemplate/inbox/list.html"));
        m_world.answerMailRequests();
    }
    void cleanupTestCase() { m_world.stop(); }

    void longMailOpensInParts_data() {
        longruns::addRows([](int n, const QString& size) {
            const QString markup = QStringLiteral("<b>%1</b>").arg(QString(n / 2, QLatin1Char('x')));
            QTest::newRow(qPrintable("a run in markup" + size))
                << markup << QString(n / 2, QLatin1Char('x')) << true;
        });
    }
    void longMailOpensInParts() {
        QFETCH(QString, body);
        QFETCH(QString, text);
        QFETCH(bool, parts);
        const InboxMailInfo m = storeOnly(QStringLiteral("long1"), body);
        QVERIFY(!m.id.isEmpty());
        const std::unique_ptr<EmailBoxForm> form = showBox(1);
        QVERIFY(form);
        EmailWebview* view = form->webView();

        FuzzCpuTimer opening;
        run(view, QStringLiteral("emailList.choose('%1')").arg(m.id));
        QTRY_VERIFY_WITH_TIMEOUT(!frameText(view).isEmpty(), 30000);
        layOut(form.get(), view);
        const qint64 opened = opening.elapsed();
        const int shown = frameText(view).size();
        QCOMPARE(count(view, ".showrest"), parts ? 1 : 0);
        FuzzCpuTimer rest;
        if (parts) {
            QVERIFY2(shown < text.size(), qPrintable(QString::number(shown)));
            QVERIFY(text.startsWith(frameText(view)));
            run(view, "document.querySelector('.showrest').onclick()");
            QTRY_COMPARE_WITH_TIMEOUT(frameText(view).size(), text.size(), 60000);
            layOut(form.get(), view);
        }
        const qint64 whole = rest.elapsed();
        QCOMPARE(frameText(view), text);
        QCOMPARE(count(view, ".showrest"), 0);
        qInfo("%d chars: opened in %lld ms, the rest in %lld ms of the GUI thread", int(body.size()),
              static_cast<long long>(opened), static_cast<long long>(whole));
        // The first screen at once; without break points 100 KB of "{" took 1.6 s, a megabyte 181 s.
        QVERIFY2(opened < 500, qPrintable(QString::number(opened) + " ms"));
        QVERIFY2(whole < 100 + 2000 * qint64(body.size()) / (1024 * 1024),
                 qPrintable(QString::number(whole) + " ms"));
    }

    // Blanks kept by a style, however it names white-space, open at once: the first part breaks
    // them where the engine keeps them, as its computed style says. A style naming white-space
    // twice kept 16 000 tabs in one piece, half a second of the GUI thread.
    void keptBlanksOpenAtOnce_data() { longruns::addKeptBlankRows(); }
    void keptBlanksOpenAtOnce() {
        QFETCH(QString, body);
        const InboxMailInfo m = storeOnly(QStringLiteral("blanks1"), body);
        QVERIFY(!m.id.isEmpty());
        const std::unique_ptr<EmailBoxForm> form = showBox(1);
        QVERIFY(form);
        EmailWebview* view = form->webView();

        FuzzCpuTimer opening;
        run(view, QStringLiteral("emailList.choose('%1')").arg(m.id));
        QTRY_VERIFY_WITH_TIMEOUT(!frameText(view).isEmpty(), 30000);
        layOut(form.get(), view);
        const qint64 opened = opening.elapsed();
        const int blanks =
            run(view,
                longruns::longestKeptBlanksScript(QStringLiteral("%1.contentDocument.body").arg(kFrame)))
                .toInt();
        QCOMPARE(count(view, ".showrest"), 1);
        qInfo("opened in %lld ms of the GUI thread, %d kept blanks in a row at most",
              static_cast<long long>(opened), blanks);
        QVERIFY2(blanks > 0 && blanks <= LongBody::kRunChars, qPrintable(QString::number(blanks)));
        QVERIFY2(opened < 100, qPrintable(QString::number(opened) + " ms"));
    }

    // Bodies that cost an HTML parser far more than their length: the list's cut on its worker,
    // then the first screen of the chosen mail, on a GUI thread that stays free. Set
    // QV_BODY_BENCH to measure every shape at 100 KB and 1 MB instead of the costliest few.
    void hostileMailOpensAtOnce_data() {
        hostilebodies::addRows({QStringLiteral("formatting with attributes before paragraphs"),
                                QStringLiteral("distinct formatting before blocks"),
                                QStringLiteral("formatting open at a table"),
                                QStringLiteral("rows inside SVG")});
    }
    void hostileMailOpensAtOnce() {
        QFETCH(QString, body);
        const InboxMailInfo m = storeOnly(QStringLiteral("hostile1"), body);
        QVERIFY(!m.id.isEmpty());
        const std::unique_ptr<EmailBoxForm> form = loadedBox();
        QVERIFY(form);
        EmailWebview* view = form->webView();

        const qint64 before = residentKb("VmRSS:");
        resetResidentPeak();
        // A short cut (a body cut to little text) stays in the page's list, off the shelf.
        QSignalSpy cuts(MailBodyCuts::instance(), &MailBodyCuts::sigCutReady);
        QElapsedTimer cutting;
        cutting.start();
        form->initInbox();
        QVERIFY(QTest::qWaitFor([&] { return cuts.size() == 1; }, 120000));
        const qint64 cut = cutting.elapsed();

        FuzzCpuTimer opening;
        QElapsedTimer wall;
        wall.start();
        run(view, QStringLiteral("emailList.choose('%1')").arg(m.id));
        QVERIFY(QTest::qWaitFor([&] { return frameText(view).contains(hostilebodies::kMarker); }, 60000));
        layOut(form.get(), view);
        const qint64 opened = opening.elapsed();
        const qint64 openedWall = wall.elapsed();
        const qint64 growth = residentKb("VmHWM:") - before;
        hostilebodies::report("mail", QTest::currentDataTag(), int(body.size()), cut, opened, openedWall,
                              growth);
        if (hostilebodies::benchMode())
            return;
        // Generous: these take a few tens of milliseconds; before the parser's budget the first of
        // them took seconds of the cut and hundreds of megabytes at this length.
        QVERIFY2(cut < 5000, qPrintable(QString::number(cut) + " ms"));
        QVERIFY2(opened < 1000, qPrintable(QString::number(opened) + " ms"));
    }

    // Opening a mail whose cut is known costs the process its first part, not its rest: the
    // shelf keeps the cut's first part ready and the rest packed. It made a copy of the rest for
    // each question of the page (has it a rest, fill the frame): a megabyte of "<" after markup
    // is a cut of eight megabytes, and the opening grew the process by as much again. After
    // the control the frame shows the whole body.
    void openingALongCutCostsItsFirstPart_data() {
        longruns::addLongCutRows();
        const int n = 1 << 20;
        QTest::newRow("angle brackets as text")
            << QString(n, QLatin1Char('<')) << QString(n, QLatin1Char('<'));
    }
    void openingALongCutCostsItsFirstPart() {
        QFETCH(QString, body);
        QFETCH(QString, text);
        const InboxMailInfo m = storeOnly(QStringLiteral("kept1"), body);
        QVERIFY(!m.id.isEmpty());
        const std::unique_ptr<EmailBoxForm> form = showBox(1);
        QVERIFY(form);
        EmailWebview* view = form->webView();
        HeapTrim::now();
        const qint64 before = residentKb("VmRSS:");
        resetResidentPeak();
        run(view, QStringLiteral("emailList.choose('%1')").arg(m.id));
        QVERIFY(QTest::qWaitFor([&] { return !frameText(view).isEmpty(); }, 30000));
        layOut(form.get(), view);
        const qint64 growth = residentKb("VmHWM:") - before;
        qInfo("the opening grew the process by %.1f MB", growth / 1024.0);
        // The first part and the engine's own for it: some five megabytes, where the copies of the
        // rest made it thirteen for the angle brackets after markup.
        QVERIFY2(growth < 8 * 1024, qPrintable(QString::number(growth) + " kB"));
        QCOMPARE(count(view, ".showrest"), 1);
        run(view, "document.querySelector('.showrest').onclick()");
        QVERIFY(QTest::qWaitFor([&] { return frameText(view).size() == text.size(); }, 60000));
        QVERIFY(frameText(view) == text);
    }

    // The first part of a body of small blocks or cells holds a bounded number of elements (the
    // engine lays each out: thousands of one-letter blocks cost the first screen over 100 ms),
    // and that of an ordinary long mail still fills the pane several times over.
    void firstPartIsSmallYetFillsThePane_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ordinary"); // fills the pane: not a hostile shape of little text
        QTest::newRow("table left open") << hostileShape("table left open", 300 * 1024) << false;
        QTest::newRow("crossed formatting") << hostileShape("crossed formatting", 300 * 1024) << false;
        const QString letter = QStringLiteral(
            "<p style=\"margin:0 0 10px 0\">各位同事：本周项目进展如下，<span "
            "style=\"color:#c00000;font-weight:bold\">请重点关注</span>接口联调与测试环境的部署"
            "安排，如有问题请及时反馈。</p>");
        QTest::newRow("a long letter")
            << QStringLiteral("<div style=\"font-family:sans-serif;font-size:14px;color:#333333\">") +
                   letter.repeated(200 * 1024 / letter.size()) + QStringLiteral("</div>")
            << true;
        const QString row = QStringLiteral(
            "<tr><td style=\"padding:8px 12px;border-bottom:1px solid #eeeeee\"><a "
            "href=\"https://news.example.invalid/a\" style=\"color:#1a5fb4\">季度报告发布</a><br><span "
            "style=\"color:#999999;font-size:12px\">2026-12-19 · 市场部</span></td><td>阅读</td></tr>");
        QTest::newRow("a newsletter")
            << QStringLiteral("<table width=\"600\" cellpadding=\"0\">") +
                   row.repeated(200 * 1024 / row.size()) + QStringLiteral("</table>")
            << true;
        const QString reply = QStringLiteral(
            "<div>回复：好的，收到。</div><blockquote style=\"margin:0 0 0 .8ex;border-left:1px solid "
            "#ccc;padding-left:1ex\"><div>原邮件：请确认周五的会议时间。</div><div><br></div></blockquote>");
        QTest::newRow("a quoted thread") << reply.repeated(200 * 1024 / reply.size()) << true;
    }
    void firstPartIsSmallYetFillsThePane() {
        QFETCH(QString, body);
        QFETCH(bool, ordinary);
        const InboxMailInfo m = storeOnly(QStringLiteral("first1"), body);
        QVERIFY(!m.id.isEmpty());
        const std::unique_ptr<EmailBoxForm> form = showBox(1);
        QVERIFY(form);
        EmailWebview* view = form->webView();
        run(view, QStringLiteral("emailList.choose('%1')").arg(m.id));
        QTRY_VERIFY_WITH_TIMEOUT(!frameText(view).isEmpty(), 30000);
        layOut(form.get(), view);
        QCOMPARE(count(view, ".showrest"), 1);
        const auto ofFrame = [&](const char* what) {
            return run(view, QStringLiteral("(function(){var f=%1;return %2;})()")
                                 .arg(QLatin1String(kFrame), QLatin1String(what)))
                .toInt();
        };
        const int elements = ofFrame("f.contentDocument.body.getElementsByTagName('*').length");
        const int height = ofFrame("f.contentDocument.body.scrollHeight");
        qInfo("first part: %d characters of text, %d elements, %d px high", int(frameText(view).size()),
              elements, height);
        // Beyond the part's own, the few the engine adds (a body, a table's section, formatting it
        // opens again after a block).
        QVERIFY2(elements <= MailBodyShelf::kShownTags + 100, qPrintable(QString::number(elements)));
        if (ordinary)
            QVERIFY2(height >= 3 * form->height(), qPrintable(QString::number(height)));
    }

    // A short mail has nothing to show later.
    void shortMailShowsWhole() {
        const InboxMailInfo m = storeOnly(QStringLiteral("short1"), QStringLiteral("words ").repeated(2000));
        QVERIFY(!m.id.isEmpty());
        const std::unique_ptr<EmailBoxForm> form = showBox(1);
        QVERIFY(form);
        run(form->webView(), QStringLiteral("emailList.choose('%1')").arg(m.id));
        QTRY_COMPARE_WITH_TIMEOUT(frameText(form->webView()).size(), m.content.size(), 10000);
        QCOMPARE(count(form->webView(), ".showrest"), 0);
    }

    // The shown mail's cut came after the list, so its row was completed on the page; another
    // mail's arrival brings the same mail in a new list, and the pane stays as it is.
    void arrivalLeavesTheShownPaneAlone() {
        const InboxMailInfo m = storeOnly(QStringLiteral("long2"), QString(200 * 1024, QLatin1Char('{')));
        QVERIFY(!m.id.isEmpty());
        auto form = std::make_unique<EmailBoxForm>(WebViewDeps{}, m_stores);
        form->resize(1000, 700);
        form->show();
        QVERIFY(QTest::qWaitFor([&] { return form->webView()->isLoaded(); }, 10000));
        EmailWebview* view = form->webView();
        QSignalSpy cut(MailBodyCuts::instance(), &MailBodyCuts::sigCutReady);
        form->initInbox();
        run(view, QStringLiteral("emailList.choose('%1')").arg(m.id));
        QVERIFY(cut.wait(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!frameText(view).isEmpty(), 10000);
        run(view, QStringLiteral("%1.contentDocument.body.marked = 1").arg(QLatin1String(kFrame)));

        InboxMailInfo next = storedMail(QStringLiteral("next1"), 1, 5);
        next.isRead = false;
        QVERIFY(m_world.inbox->syncInBox(mailPage({next})));
        FuzzCpuTimer arrival;
        emit m_world.signalHub->sigInBoxSyncEnd();
        QTRY_COMPARE_WITH_TIMEOUT(count(view, "#list .row"), 2, 10000);
        QTest::qWait(200);
        layOut(form.get(), view);
        qInfo("the arrival took %lld ms of the GUI thread", static_cast<long long>(arrival.elapsed()));
        QVERIFY(run(view, QStringLiteral("%1.contentDocument.body.marked === 1").arg(QLatin1String(kFrame)))
                    .toBool());
        QCOMPARE(count(view, ".showrest"), 1);
    }
};

QTEST_MAIN(tst_MailLongBodies)
#include "tests/support/TestStores.h"
#include "tst_MailLongBodies.moc"
