// Run by hand (needs a display, e.g. under xvfb-run): the history window's last page over one
// conversation of 100 000 stored messages. In one run, interleaved round by round: the page
// read with an offset from the oldest end (as the window did before), the same page read from
// the newest end, and the whole window opening the conversation on its last page. Medians.
//   xvfb-run -a build/tests/bench_history_lastpage

#include "app/ImRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/history/Change_page.h"
#include "im/history/Message_manager.h"
#include "im/history/Message_show.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTotal = 100000;
constexpr int kRounds = 21;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char** argv) {
    // The user's folders go under a home of their own, as in the tests.
    QTemporaryDir dir;
    qputenv("HOME", QFile::encodeName(dir.path()));
    QApplication app(argc, argv);
    TestStores stores;
    pointClientAt(dir.path(), QStringLiteral("127.0.0.1:1"));
    setApiUserId(QStringLiteral("me"));
    setUserId(QStringLiteral("me"));
    FakeDirectoryLookup directory;
    directory.addUser(QStringLiteral("me"), QStringLiteral("李娜"));
    directory.addUser(QStringLiteral("long"), QStringLiteral("张伟"));
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    const QString chat = QStringLiteral("long");

    QList<ActRecordInfo> batch;
    for (int i = 0; i < kTotal; ++i) {
        ActRecordInfo r;
        r.id = QStringLiteral("long-%1").arg(i);
        r.tempId = r.id;
        r.chatObjectId = chat;
        r.senderId = i % 2 ? QStringLiteral("me") : chat;
        r.body = QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10}*第 %1 条消息").arg(i);
        r.recordTime = 1600000000000 + qint64(i / 3) * 60000; // ties of three
        r.version = 1000 + i / 2;                             // ties of two
        r.isSendSucc = true;
        r.isSerial = true;
        r.unreadNum = 1;
        batch << r;
    }
    QList<ActRecordInfo> fresh;
    if (!store->updateRecordForSync(batch, 1, fresh)) {
        std::printf("seeding failed\n");
        return 1;
    }

    HttpPictureDownloads http;
    MsgImageDownloadQueue pictures(http);
    Message_manager window(nullptr, {WebViewDeps{}, directory, pictures, stores, nullptr});
    QSignalSpy loaded(&window, &Message_manager::sigMsgContentWebLoaded);
    window.show();
    if (!window.page()->view()->isLoaded() && !loaded.wait(10000)) {
        std::printf("transcript page did not load\n");
        return 1;
    }

    std::vector<double> oldQuery, newQuery, shown;
    bool same = true;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        int count = 0;
        QList<MsgSendInfo> before;
        t.start();
        store->getRecordCount(1, chat, count);
        store->getRecordsAscending(1, chat, count - Message_manager::kPageSize, Message_manager::kPageSize,
                                   before);
        oldQuery.push_back(msSince(t));

        QList<MsgSendInfo> after;
        t.start();
        store->getRecordCount(1, chat, count);
        store->getRecordsNewestFirst(1, chat, 0, Message_manager::kPageSize, after);
        newQuery.push_back(msSince(t));
        std::reverse(after.begin(), after.end());
        for (int i = 0; i < after.size() && i < before.size(); ++i)
            same = same && after.at(i).id == before.at(i).id;
        same = same && after.size() == before.size();

        // Switching away first makes each round open the long conversation afresh.
        window.getMessagerChange(QStringLiteral("other"), USER_CHAT_WIDGET, QStringLiteral("空"));
        t.start();
        window.getMessagerChange(chat, USER_CHAT_WIDGET, QStringLiteral("长会话"));
        shown.push_back(msSince(t));
        same = same && window.records().size() == Message_manager::kPageSize &&
               window.records().last().id == before.last().id && window.pager()->pageCount() == kTotal / 20;
    }
    std::printf("last page of %d stored messages, %d rounds, medians:\n", kTotal, kRounds);
    std::printf("  count + page by offset from the oldest end: %7.2f ms\n", median(oldQuery));
    std::printf("  count + page from the newest end:           %7.2f ms\n", median(newQuery));
    std::printf("  history window opening on its last page:    %7.2f ms\n", median(shown));
    std::printf("  same rows both ways: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
