// Run by hand (needs a display, e.g. under xvfb-run): 1 000 received text messages routed by the
// chat manager into the open conversation of the real chat window, against the same 1 000
// messages drawn straight into a transcript view of the same size. Both in one run, in turns,
// medians of the rounds; each side ends when the transcript has laid the blocks out.
//   xvfb-run -a build/tests/bench_chatmgr_routing

#include "app/ChatMessageHtml.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgAppendOption.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatwin/ChatCarrier.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeChatDirectory.h"
#include "tests/support/FakeChatNoticeOps.h"
#include "tests/support/FakeChatPageOps.h"
#include "tests/support/FakeChatSender.h"
#include "tests/support/FakeChatWindowOps.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebPage>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMessages = 1000;
// An odd count makes the median a measured value. With 5 rounds the manager goes first in rounds
// 0, 2 and 4, the direct view in 1 and 3.
constexpr int kRounds = 5;
const QString kPeer = QStringLiteral("peer");

// Takes a copy, so sorting leaves the caller's samples in order. Five values give index 2; an even
// count would give the upper of the two middle ones, and no values give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Gives each round ids, times and versions of its own, so no round repeats a message already
// stored. Rounds start 10 000 000 ms apart while 1 000 messages at one per second span 999 000 ms.
// Versions follow: round 0 uses 1700000000 to 1700000999, round 1 starts at 1700010000.
QList<ActRecordInfo> batchOf(int round) {
    QList<ActRecordInfo> out;
    const qint64 base = 1700000000000 + qint64(round) * 10000000;
    for (int i = 0; i < kMessages; ++i) {
        ActRecordInfo r;
        r.id = QStringLiteral("b%1-%2").arg(round).arg(i);
        r.tempId = r.id;
        r.chatObjectId = kPeer;
        r.senderId = kPeer;
        r.body =
            QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10}*第 %1 轮第 %2 条：明天上午的评审材料已更新。")
                .arg(round)
                .arg(i);
        r.recordType = 1;
        r.isReaded = false;
        r.isSendSucc = true;
        r.isSerial = true;
        r.recordTime = base + qint64(i) * 1000;
        r.version = base / 1000 + i;
        r.sessionType = 10001;
        out << r;
    }
    return out;
}

// Counts every element below the body, not messages. One message may add several and an empty page
// may hold some, so callers subtract the count taken after clearing.
int blocksIn(MsgContentWebView* view) {
    // Reading the height makes the page lay out what was appended.
    QWebFrame* frame = view->page()->mainFrame();
    frame->evaluateJavaScript(QStringLiteral("document.body.offsetHeight"));
    return frame->evaluateJavaScript(QStringLiteral("document.body.getElementsByTagName('*').length"))
        .toInt();
}

// The spy is connected before the state is asked, so a load that finishes in between is not
// missed. A page already loaded returns at once; otherwise false comes after 10 seconds.
bool waitLoaded(MsgContentWebView* view) {
    QSignalSpy loaded(view, &MsgContentWebView::sigMsgContentWebLoaded);
    return view->isLoaded() || loaded.wait(10000);
}

} // namespace

int main(int argc, char** argv) {
    // The user's folders go under a home of their own, as in the tests.
    QTemporaryDir dir;
    // Set before the application and the stores exist, so that nothing looks up a folder under the
    // real home first.
    qputenv("HOME", QFile::encodeName(dir.path()));
    QApplication app(argc, argv);
    TestStores stores;
    // A loopback port on which normally nothing listens: a stray request fails on this machine
    // instead of reaching a server.
    pointClientAt(dir.path(), QStringLiteral("127.0.0.1:1"));
    registerHubMetaTypes();
    Qv_PublicSignal hub;
    setUserId(QStringLiteral("me"));
    setApiUserId(QStringLiteral("me"));
    setUserStatus(UserStatus(1));
    setHintVoiceNotice(true);
    setGetMessageNotice(true);

    // The real chat window; a directory of the two people, no engine, silent alerts.
    FakeChatDirectory directory;
    for (const QString& id : {kPeer, QStringLiteral("me")})
        directory.users.insert(
            id, DirectoryItem{id, id == kPeer ? QStringLiteral("张伟") : QStringLiteral("李娜"), QString()});
    FakeChatNoticeOps notices;
    FakeChatSender engine;
    ModalBoxAnswerer boxes;
    HttpPictureDownloads http;
    MsgImageDownloadQueue pictures(http);
    FakeDirectoryLookup names; // the chat text helpers find nobody
    FakeChatPageOps pageOps;
    FakeChatWindowOps windowOps;
    // The synchronisation source is null because the rounds call slotRecvMsg() directly, which
    // keeps signal delivery out of the measured time.
    MsgChatManager mgr(&notices, {WebViewDeps{}, names, pictures, stores, nullptr}, &pageOps, &windowOps,
                       MsgChatManager::Sources{nullptr, nullptr, &hub}, nullptr, &directory, &engine);
    mgr.recvOrgTreeInitFinish();
    mgr.recvShowUserChatWinSig(10001, kPeer);
    const ChatCarrier* carrier = mgr.carrierForm();
    QWidget* window = carrier ? carrier->widget : nullptr;
    const QList<MsgContentWebView*> views =
        window ? window->findChildren<MsgContentWebView*>() : QList<MsgContentWebView*>();
    // Exactly one transcript is required; with several it would be unclear which one the manager
    // draws into and which one to count.
    if (views.size() != 1 || !waitLoaded(views.first())) {
        std::printf("the chat window shows no transcript\n");
        return 1;
    }
    MsgContentWebView* routed = views.first();
    QApplication::setActiveWindow(window);

    MsgContentWebView direct({WebViewDeps{}, names, pictures, stores, nullptr});
    // The same width wraps the text at the same places, so both pages have equal layout work.
    direct.resize(routed->size());
    direct.show();
    if (!waitLoaded(&direct)) {
        std::printf("transcript page did not load\n");
        return 1;
    }

    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    std::vector<double> viaManager, straight;
    int routedBlocks = 0;
    int directBlocks = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QList<ActRecordInfo> batch = batchOf(round);
        QList<ActRecordInfo> fresh;
        // Storing stays outside both timers. The list of fresh records is not used: both sides
        // always get the whole batch.
        store->updateRecordForSync(batch, 1, fresh); // as the sync stores before it hands over
        // Converted ahead of the timers, so the direct side measures drawing alone, while the
        // routed side also pays for whatever slotRecvMsg() does with the raw records.
        QList<MsgInformation> blocks;
        for (const ActRecordInfo& r : batch) {
            MsgInformation m;
            recordToMsgInformation(names, r, USER_CHAT_WIDGET, m);
            blocks << m;
        }
        // Both pages start each round empty, otherwise later rounds would be laid out in an ever
        // longer page.
        routed->clearContent();
        direct.clearContent();
        const int emptyRouted = blocksIn(routed);
        const int emptyDirect = blocksIn(&direct);
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer t;
            // Swaps the order each round so that warm caches don't favour one side. In round 0
            // side 0 is the manager; in round 1 side 0 compares true with false and takes the
            // direct branch, leaving the manager to side 1.
            if ((side == 0) == (round % 2 == 0)) {
                t.start();
                mgr.slotRecvMsg(batch, MSG_ORIGIN_SYNC);
                // Counting inside the timed part is intended: it forces the layout, without which
                // only the appending would be measured.
                routedBlocks = blocksIn(routed) - emptyRouted;
                viaManager.push_back(t.nsecsElapsed() / 1e6);
            } else {
                t.start();
                // Invalid for the first message, which has no predecessor; after that each message
                // gets the time of the one before it.
                QDateTime previous;
                for (const MsgInformation& m : qAsConst(blocks)) {
                    MsgAppendOption option;
                    option.previousTime = previous;
                    direct.appendPeerBubbleMsg(m, option);
                    previous = m.time;
                }
                directBlocks = blocksIn(&direct) - emptyDirect;
                straight.push_back(t.nsecsElapsed() / 1e6);
            }
        }
    }
    const double a = median(viaManager);
    const double b = median(straight);
    // The element counts are those of the last round. They show whether both sides drew comparable
    // content, without which the ratio means little.
    std::printf("%d received text messages, %d rounds, medians:\n", kMessages, kRounds);
    std::printf("  routed by the chat manager into the open conversation: %8.1f ms (%d elements)\n", a,
                routedBlocks);
    std::printf("  drawn straight into a transcript view:                 %8.1f ms (%d elements)\n", b,
                directBlocks);
    // The target is only printed: a higher ratio still ends with exit code 0. A zero median prints
    // 0 instead of dividing by it.
    std::printf("  ratio %.2f (target at most 2)\n", b > 0 ? a / b : 0);
    mgr.closeCarrierForm();
    return 0;
}
