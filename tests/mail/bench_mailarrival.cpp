// Run by hand under an X server: a mail of each hostile shape of tests/app/HostileHtml.h at
// 100 KB, 1 MB and 4 MB arrives in the mail box page (the real list page) and is read. Prints the
// GUI thread's own processor time for the arrival (from the list's reload to the cut body on the
// page) and for the reading (the pane drawn with its body frame), milliseconds a megabyte, the
// ratio to plain text of the same length, the wall time until the worker's cut came, and the
// growth of resident memory over the body's UTF-8 size.
// A mail of a few characters arrives first (median of three): what the list's reload costs
// whatever the body; "over empty" is each body's GUI-thread time beyond it, per megabyte.
//   tests/run_isolated.sh --xvfb build/tests/bench_mailarrival   (QV_BENCH_SIZES=100,1024 in KB,
//   QV_BENCH_SHAPES=plain,tables for the shapes whose names start so, QV_BENCH_PLAIN_VIEW=0 without
//   the plain view)

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebView>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailWebview.h"
#include "mail/client/MailBodyCuts.h"
#include "tests/app/HostileHtml.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TestStores.h"

namespace {

QVariant run(QWebView* view, const QString& script) {
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Cost {
    double arrival = 0;     // GUI thread, ms
    double reading = 0;     // GUI thread, ms
    double cutWall = 0;     // until the cut came, ms
    double memory = 0;      // times the body's size
    double plainMemory = 0; // the same for a plain web view showing the cut body
    bool ok = false;
};

// What the web engine alone takes for the cut body: a plain view of the pane's size showing it,
// without the client's list, cuts and stores. The part of `memory` no client code can save.
double plainViewMemory(const QString& cut, double bodyKb) {
    QWebView view;
    view.resize(1000, 700);
    view.show();
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><body>") + cut + QStringLiteral("</body></html>");
    const qint64 before = residentKb("VmRSS:");
    resetResidentPeak();
    QSignalSpy loaded(&view, &QWebView::loadFinished);
    view.setHtml(page);
    // A small page may finish inside setHtml, before a wait would start.
    if (loaded.isEmpty() && !loaded.wait(120000))
        return 0;
    QTest::qWait(50); // painted
    return (residentKb("VmHWM:") - before) / bodyKb;
}

Cost arriveAndRead(MailClientWorld& world, const QString& body, int serial) {
    Cost c;
    // Before the peak is reset: the bench's own copy of the body counts in no figure.
    const double bodyKb = body.toUtf8().size() / 1024.0;
    world.freshStores();
    InboxMailInfo m = storedMail(QStringLiteral("bench%1").arg(serial), serial + 1, 1);
    m.isRead = false;
    m.content = body;
    if (!world.inbox->syncInBox(mailPage({m})))
        return c;
    // The running client opened its stores on this thread long before a mail arrives; a fresh
    // store's first connection derives its key, which is no cost of the mail.
    world.contacts->getContactByAddress(QStringLiteral("nobody@quorvane.com"));
    QList<MailDraft> drafts;
    world.drafts->getDraftPage(drafts, 1, 1, 0);
    EmailBoxForm form{WebViewDeps{}, world.stores};
    form.resize(1000, 700);
    form.show();
    if (!QTest::qWaitFor([&] { return form.webView()->isLoaded(); }, 10000))
        return c;
    QSignalSpy ready(MailBodyCuts::instance(), &MailBodyCuts::sigCutReady);
    const qint64 before = residentKb("VmRSS:");
    resetResidentPeak();
    QElapsedTimer wall;
    wall.start();
    double start = threadCpuMs();
    form.initInbox();
    if (!ready.wait(120000))
        return c;
    c.cutWall = double(wall.elapsed());
    std::fprintf(stderr, "at cut: rss %.1fx hwm %.1fx\n", (residentKb("VmRSS:") - before) / bodyKb,
                 (residentKb("VmHWM:") - before) / bodyKb);
    c.arrival = threadCpuMs() - start;
    start = threadCpuMs();
    run(form.webView(), QStringLiteral("emailList.choose('%1')").arg(m.id));
    const QString loaded = QStringLiteral(
        "(function(){var f=document.querySelector('iframe.body');"
        "return "
        "!!(f&&f.contentDocument&&f.contentDocument.readyState==='complete'&&f.contentDocument.body);})()");
    if (!QTest::qWaitFor([&] { return run(form.webView(), loaded).toBool(); }, 120000))
        return c;
    c.reading = threadCpuMs() - start;
    std::fprintf(stderr, "read: rss %.1fx hwm %.1fx\n", (residentKb("VmRSS:") - before) / bodyKb,
                 (residentKb("VmHWM:") - before) / bodyKb);
    c.memory = (residentKb("VmHWM:") - before) / bodyKb;
    c.ok = true;
    form.hide();
    const QString cut = ready.isEmpty() ? QString() : ready.first().at(3).value<MailCut>().html();
    // The plain view of a large body can take the engine minutes to lay out.
    if (qEnvironmentVariable("QV_BENCH_PLAIN_VIEW") != QLatin1String("0"))
        c.plainMemory = plainViewMemory(cut, bodyKb);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestStores stores;
    MailClientWorld world{stores, WebViewDeps{}};
    if (!world.start(false)) {
        std::fprintf(stderr, "bench: no world\n");
        return 1;
    }
    WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    world.answerMailRequests();
    QList<int> sizes{100, 1024, 4096};
    if (qEnvironmentVariableIsSet("QV_BENCH_SIZES")) {
        sizes.clear();
        for (const QString& kb : qEnvironmentVariable("QV_BENCH_SIZES").split(QLatin1Char(',')))
            sizes << kb.toInt();
    }
    const QStringList shapes =
        qEnvironmentVariable("QV_BENCH_SHAPES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    int serial = 0;
    QList<double> empties;
    for (int i = 0; i < 3; ++i) {
        const Cost c = arriveAndRead(world, QStringLiteral("Hello"), ++serial);
        if (c.ok)
            empties << c.arrival + c.reading;
    }
    std::sort(empties.begin(), empties.end());
    const double empty = empties.isEmpty() ? 0 : empties.at(empties.size() / 2);
    std::printf("empty body: %.1f ms of the GUI thread (arrival and reading)\n", empty);
    std::printf("%-26s %8s %12s %10s %12s %10s %10s %10s %8s %11s\n", "shape", "KB", "arrival ms", "ms/MB",
                "reading ms", "over empty", "x plain", "cut wall", "memory", "plain view");
    for (const int kb : sizes) {
        double plainGui = 0;
        for (const HostileShape& s : hostileShapes()) {
            const QString name = QString::fromLatin1(s.name);
            if (!shapes.isEmpty() && std::none_of(shapes.begin(), shapes.end(),
                                                  [&](const QString& p) { return name.startsWith(p); }))
                continue;
            const QString body = s.make(kb * 1024);
            const Cost c = arriveAndRead(world, body, ++serial);
            if (!c.ok) {
                std::printf("%-26s %8d failed\n", s.name, kb);
                continue;
            }
            const double mb = body.toUtf8().size() / 1048576.0;
            const double gui = c.arrival + c.reading;
            if (plainGui == 0 && name == QLatin1String("plain text"))
                plainGui = qMax(gui, 0.1);
            std::printf("%-26s %8d %12.1f %10.1f %12.1f %10.1f %10.2f %10.0f %7.1fx %10.1fx\n", s.name, kb,
                        c.arrival, gui / mb, c.reading, (gui - empty) / mb,
                        plainGui > 0 ? gui / plainGui : 0.0, c.cutWall, c.memory, c.plainMemory);
            std::fflush(stdout);
        }
    }
    world.stop();
    return 0;
}
