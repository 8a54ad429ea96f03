// Run by hand under an X server: the mail box page over 100 000 stored mails (60 000 received,
// 30 000 sent, 5 000 each in the dustbin and the deleted box) and 200 drafts - from initInbox to
// the first 50 received rows drawn, and the next page on scroll - then a 1 MB HTML mail of tables
// and paragraphs, from openMailDetail to painted against a plain QWebView::setHtml of the same
// HTML painted, the two sides alternating. Prints medians and the allow-list's time.
//   tests/run_isolated.sh --xvfb build/tests/bench_mailclient   (QV_BENCH_RUNS=n, default 9)

#include <QApplication>
#include <QElapsedTimer>
#include <QWebFrame>
#include <QWebView>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/SafeHtml.h"
#include "mail/client/EMailDetailPageItem.h"
#include "mail/client/EMailDetailSubPage.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailWebview.h"
#include "tests/mail/MailClientTestEnv.h"
#include "tests/mail/MailEndToEnd.h"
#include "tests/support/TestStores.h"

namespace {

// Takes the vector by value, so sorting leaves the caller's run order alone. An even count gives
// the upper of the two middle values, not their mean: four runs of 10, 20, 30 and 40 ms give 30.
// An empty vector gives 0, which the ratio printed at the end checks for before dividing.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Everything varies with `n` alone except the box, which `kind` picks: 0 received, 1 sent, 2 and 3
// the two delete states. `n` must be unique across the run, because mailPage keys a page by id and
// a repeated id would replace the earlier mail.
InboxMailInfo benchMail(int n, int kind) {
    InboxMailInfo m;
    m.id = QStringLiteral("bm-%1").arg(n, 6, 10, QLatin1Char('0'));
    m.title = QStringLiteral("项目进度第%1期").arg(n);
    m.content =
        QStringLiteral("<p>本周主要完成了登录模块的改版和消息同步的性能优化，剩余问题已经记录在任务中。</p>"
                       "<p>会议定在三楼东侧会议室，请提前准备好各自模块的进度和风险。</p>");
    m.version = n + 1;
    // One minute apart, so a higher `n` is a newer mail as well as a higher version.
    m.receiveDate = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1650000000000) + qint64(n) * 60000);
    m.isSent = kind == 1;
    m.isRead = n % 4 != 0;
    m.deleteState = kind == 2 ? 1 : kind == 3 ? 2 : 0;
    m.contacts << mailAddress(QStringLiteral("sender%1@quorvane.com").arg(n % 97), "FROM")
               << mailAddress("me@quorvane.com", "TO")
               << mailAddress(QStringLiteral("c%1@out.com").arg(n % 13), "COPY");
    if (n % 5 == 0)
        m.files << mailFile(QStringLiteral("f%1").arg(n), 4096);
    return m;
}

// Repeats one paragraph and a four-row table until the text reaches 1 MiB. The size is counted in
// UTF-8 because a Chinese character is one QString unit but three bytes; the result overshoots by
// less than one block.
QString megabyteHtml() {
    QString html;
    qint64 bytes = 0;
    for (int row = 0; bytes < 1024 * 1024; ++row) {
        QString block =
            QStringLiteral(
                "<p style=\"color:#333;margin:4px "
                "0\">第%1段：本周主要完成了登录模块的改版和消息同步的性能优化，"
                "剩余问题已经记录在任务中，预计周五之前全部关闭。</p><table border=\"1\" cellpadding=\"2\">")
                .arg(row);
        // In `%2%` the last percent sign is literal text: row 157 shows 57%.
        for (int r = 0; r < 4; ++r)
            block += QStringLiteral(
                         "<tr><td>模块%1</td><td>负责人</td><td style=\"text-align:right\">%2%</td></tr>")
                         .arg(r)
                         .arg(row % 100);
        block += QStringLiteral("</table>");
        bytes += block.toUtf8().size();
        html += block;
    }
    return html;
}

int rowsOf(QWebView* v) {
    return e2eRun(v, QStringLiteral("document.querySelectorAll('.row').length")).toInt();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An unset, zero or non-numeric QV_BENCH_RUNS reads as 0 and gives 9 runs; a negative one is
    // raised to 1, so the medians have at least one sample.
    const int runs = qMax(
        1, qEnvironmentVariableIntValue("QV_BENCH_RUNS") ? qEnvironmentVariableIntValue("QV_BENCH_RUNS") : 9);
    TestStores stores;
    MailClientWorld world{stores, WebViewDeps{}};
    // `false` leaves out the fake pages, so the program folder must be set below before the first
    // form loads its page.
    if (!world.start(false)) {
        std::fprintf(stderr, "bench: no world\n");
        return 1;
    }
    WebOrigin::setProgramDirForTest(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    world.answerMailRequests();

    QElapsedTimer fill;
    fill.start();
    const struct {
        int kind;
        int count;
    } boxes[] = {{0, 60000}, {1, 30000}, {2, 5000}, {3, 5000}};
    // Runs on across the boxes, which keeps the ids distinct: received mails take 0 to 59999, sent
    // ones 60000 to 89999, and the two deleted kinds the rest up to 99999.
    int n = 0;
    for (const auto& box : boxes) {
        // Written in pages of 1000, so the fill takes 100 syncInBox calls rather than one per
        // mail.
        for (int done = 0; done < box.count; done += 1000) {
            QList<InboxMailInfo> page;
            for (int i = 0; i < 1000 && done + i < box.count; ++i)
                page << benchMail(n++, box.kind);
            if (!world.inbox->syncInBox(mailPage(page))) {
                std::fprintf(stderr, "bench: store write failed\n");
                return 1;
            }
        }
    }
    for (int i = 0; i < 200; ++i) {
        MailDraft d;
        d.id = QStringLiteral("draft-%1").arg(i);
        d.title = QStringLiteral("草稿%1").arg(i);
        d.content = QStringLiteral("<p>草稿正文</p>");
        d.users << MailDraftUser{"", "a@x.com", 1};
        world.drafts->saveDraft(d);
    }
    std::printf("filled 100000 mails and 200 drafts in %lld ms\n", fill.elapsed());

    std::vector<double> first, scroll;
    for (int r = 0; r < runs; ++r) {
        EmailBoxForm form{WebViewDeps{}, world.stores};
        form.resize(1200, 760);
        form.show();
        // Page loading is waited for before the timer starts; the figure covers only the list's
        // own work.
        if (!demoWaitFor([&] { return form.webView()->isLoaded(); }, 10000))
            return 1;
        QElapsedTimer t;
        t.start();
        form.initInbox();
        demoWaitFor([&] { return rowsOf(form.webView()) >= 50; }, 10000);
        // repaint draws at once instead of queuing a paint event, which puts the drawing inside
        // the measured time.
        form.repaint();
        first.push_back(t.elapsed());
        t.restart();
        // 50 is the number of rows already shown; the next page is there once the count reaches
        // 100.
        form.slotMailScrollOccur(50);
        demoWaitFor([&] { return rowsOf(form.webView()) >= 100; }, 10000);
        form.repaint();
        scroll.push_back(t.elapsed());
    }
    std::printf("initInbox to 50 received rows drawn: median %.0f ms (%d runs)\n", median(first), runs);
    std::printf("next page on scroll drawn:          median %.0f ms\n", median(scroll));

    // 900000 lies beyond the filled range, so this mail has the highest version and the latest
    // date. Being divisible by 4 and by 5, it is also unread and carries one attachment.
    InboxMailInfo big = benchMail(900000, 0);
    big.id = QStringLiteral("big-1");
    big.content = megabyteHtml();
    world.inbox->syncInBox(mailPage({big}));
    QElapsedTimer ft;
    ft.start();
    // Timed by itself here, to show how much of the detail window's time the allow-list could
    // account for.
    const QString cut = cutToMailHtml(big.content);
    std::printf("1 MB mail (%d bytes UTF-8): allow-list %lld ms, %d bytes kept\n",
                int(big.content.toUtf8().size()), ft.elapsed(), int(cut.toUtf8().size()));
    std::vector<double> detail, plain;
    for (int r = 0; r < qMin(runs, 5); ++r) {
        QElapsedTimer t;
        t.start();
        EmailCtrlModel::instance()->openMailDetail(big.id, big.title);
        // This and the two later readings share one timer started before the call, so each printed
        // figure includes the ones before it.
        const qint64 opened = t.elapsed();
        EMailDetailSubPage* win = EmailCtrlModel::instance()->detailWin();
        EMailDetailPageItem* page = win ? win->pageOf(big.id) : nullptr;
        demoWaitFor([&] { return page && page->isLoaded(); }, 30000);
        const qint64 pageReady = t.elapsed();
        // A cheap test of the shown body: its text would cost a walk of the whole document each poll.
        demoWaitFor(
            [&] {
                // The body frame counts as shown once it holds a first element, which the
                // generated HTML provides with its opening paragraph; a body of bare text would
                // not satisfy this.
                return page && page->isLoaded() &&
                       e2eRun(page,
                              "(function(){var f=document.querySelector('iframe.body');return "
                              "!!(f&&f.contentDocument"
                              "&&f.contentDocument.body&&f.contentDocument.body.firstElementChild);})()")
                           .toBool();
            },
            30000);
        std::printf("  detail: opened %lld ms, page loaded and called %lld ms, body shown %lld ms\n", opened,
                    pageReady, t.elapsed());
        win->repaint();
        detail.push_back(t.elapsed());
        // Read before the tab is closed, since the window goes away with it.
        const QSize shownSize = win->size();
        win->closeTab(0);
        // The next round must open a new window, and the plain view must not be timed while the
        // old one is still closing.
        demoWaitFor([] { return !EmailCtrlModel::instance()->detailWin(); }, 5000);

        // The same area as the detail window, which opens maximised.
        QWebView view;
        view.resize(shownSize);
        view.show();
        bool loaded = false;
        // Connected before setHtml, because a load that finishes inside that call would otherwise
        // go unnoticed.
        QObject::connect(&view, &QWebView::loadFinished, [&loaded] { loaded = true; });
        // Restarted after the view is shown: the plain side leaves out creating its window, while
        // the detail side includes opening its own.
        t.restart();
        // The original HTML, not `cut`: the plain side carries no filtering cost and lays out the
        // full markup.
        view.setHtml(big.content);
        demoWaitFor([&] { return loaded; }, 30000);
        view.repaint();
        plain.push_back(t.elapsed());
    }
    std::printf("1 MB mail: openMailDetail to painted median %.0f ms, plain setHtml painted median %.0f ms, "
                "ratio %.2f\n",
                median(detail), median(plain), median(plain) > 0 ? median(detail) / median(plain) : 0.0);
    // Takes the stores out of use and closes this thread's database connections while the world
    // and its temporary folder still exist.
    world.stop();
    return 0;
}
