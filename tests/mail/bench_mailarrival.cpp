// Run by hand under an X server: a mail of each hostile shape of tests/app/HostileHtml.h at
// 100 KB, 1 MB and 4 MB arrives in the mail box page (the real list page) and is read. Prints the
// GUI thread's own processor time for the arrival (from the list's reload to the cut body on the
// page) and for the reading (the pane drawn with its body frame), milliseconds a megabyte, the
// ratio to plain text of the same length, the wall time until the worker's cut came, and the
// growth of resident memory over the body's UTF-8 size.
//   tests/run_isolated.sh --xvfb build/tests/bench_mailarrival   (QV_BENCH_SIZES=100,1024 in KB)

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebFrame>

#include <cstdio>
#include <ctime>

#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailWebview.h"
#include "mail/client/MailBodyCuts.h"
#include "tests/app/HostileHtml.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/support/ResidentMemory.h"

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
    double arrival = 0; // GUI thread, ms
    double reading = 0; // GUI thread, ms
    double cutWall = 0; // until the cut came, ms
    double memory = 0;  // times the body's size
    bool ok = false;
};

Cost arriveAndRead(MailClientWorld& world, const QString& body, int serial) {
    Cost c;
    world.freshStores();
    InboxMailInfo m = storedMail(QStringLiteral("bench%1").arg(serial), serial + 1, 1);
    m.isRead = false;
    m.content = body;
    if (!world.inbox->syncInBox(mailPage({m})))
        return c;
    EmailBoxForm form;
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
    c.memory = (residentKb("VmHWM:") - before) / (body.toUtf8().size() / 1024.0);
    c.ok = true;
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MailClientWorld world;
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
    std::printf("%-26s %8s %12s %10s %12s %10s %10s %8s\n", "shape", "KB", "arrival ms", "ms/MB",
                "reading ms", "x plain", "cut wall", "memory");
    int serial = 0;
    for (const int kb : sizes) {
        double plainGui = 0;
        for (const HostileShape& s : hostileShapes()) {
            const QString body = s.make(kb * 1024);
            const Cost c = arriveAndRead(world, body, ++serial);
            if (!c.ok) {
                std::printf("%-26s %8d failed\n", s.name, kb);
                continue;
            }
            const double mb = body.toUtf8().size() / 1048576.0;
            const double gui = c.arrival + c.reading;
            if (plainGui == 0)
                plainGui = qMax(gui, 0.1);
            std::printf("%-26s %8d %12.1f %10.1f %12.1f %10.2f %10.0f %7.1fx\n", s.name, kb, c.arrival,
                        gui / mb, c.reading, gui / plainGui, c.cutWall, c.memory);
            std::fflush(stdout);
        }
    }
    world.stop();
    return 0;
}
