// Run by hand under an X server: two clients signed in to the local demo service on loopback,
// lina in this process and zhangwei in a second one (this program with --receiver). lina types
// 200 private and then 200 group messages into her chat window and presses Enter; zhangwei's
// process reports when each block is in his transcript. Both stamp with the system clock of the
// one machine. The demo service runs in a third process, its scripted zhangwei silent while the
// real one is signed in. Prints the median, the 95th percentile and the maximum in milliseconds.
//   tests/run_isolated.sh --xvfb build/tests/bench_chatlatency [messages per kind]

#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/DemoServiceProcess.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

#include <QApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

bool signIn(MainWindow& main, const QString& account) {
    return demoSignIn(main, account, 20000, [] { return MsgChatManager::instance() != nullptr; });
}

MsgChatBaseControl* openChat(int type, const QString& id) { return demoOpenChat(type, id, 20000, true); }

// zhangwei: opens what he is told on stdin ("OPEN <type> <id>"), answers "READY", and reports
// "DRAWN <marker> <ms since the epoch>" for each bench block that reaches his transcript.
int receiver() {
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    if (!signIn(main, QStringLiteral("zhangwei"))) {
        std::printf("FAILED sign-in\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("SIGNED\n");
    std::fflush(stdout);
    QSet<QString> reported;
    // When his engine heard the last chat notice: one bench message is in flight at a time.
    qint64 noticed = 0;
    QObject::connect(main.msgManager(), &ZulMsgManager::sigUserChatNotify,
                     [&noticed] { noticed = QDateTime::currentMSecsSinceEpoch(); });
    QObject::connect(main.msgManager(), &ZulMsgManager::sigGroupChatNotify,
                     [&noticed] { noticed = QDateTime::currentMSecsSinceEpoch(); });
    static const QRegularExpression marker(QStringLiteral("bench-[pg]-\\d+"));
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        MsgChatBaseControl* page = demoChatPage();
        if (!page)
            return;
        const QList<MsgInformation>& records = page->contentWidget()->records();
        for (int i = qMax(0, records.size() - 8); i < records.size(); ++i) {
            const QRegularExpressionMatch m = marker.match(records.at(i).body);
            if (m.hasMatch() && !reported.contains(m.captured(0))) {
                reported.insert(m.captured(0));
                std::printf("DRAWN %s %lld %lld\n", qPrintable(m.captured(0)),
                            QDateTime::currentMSecsSinceEpoch(), noticed);
                std::fflush(stdout);
            }
        }
    });
    poll.start();
    const auto input = demoReadStdinLines([](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 3 && words.at(0) == QLatin1String("OPEN")) {
            const bool ok = openChat(words.at(1).toInt(), words.at(2));
            std::printf(ok ? "READY\n" : "FAILED open\n");
            std::fflush(stdout);
        }
    });
    const int rc = QCoreApplication::exec();
    main.on_MainQuit();
    return rc;
}

struct Receiver {
    QProcess process;
    QByteArray buffer;
    QHash<QString, qint64> drawn;
    QHash<QString, qint64> noticed;
    QStringList lines;

    void read() {
        buffer += process.readAllStandardOutput();
        int nl;
        while ((nl = buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffer.left(nl));
            buffer.remove(0, nl + 1);
            const QStringList w = line.split(QLatin1Char(' '));
            if (w.size() == 4 && w.at(0) == QLatin1String("DRAWN")) {
                drawn.insert(w.at(1), w.at(2).toLongLong());
                noticed.insert(w.at(1), w.at(3).toLongLong());
            } else
                lines << line;
        }
    }
    bool waitLine(const QString& text, int ms) {
        return demoWaitFor(
                   [&] {
                       read();
                       return lines.contains(text) || lines.contains(QStringLiteral("FAILED sign-in"));
                   },
                   ms) &&
               lines.contains(text);
    }
};

void report(const char* what, QVector<qint64> v) {
    if (v.isEmpty()) {
        std::printf("%-8s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v.at(qMin(v.size() - 1, int(q * (v.size() - 1) + 0.5))); };
    std::printf("%-8s n=%d median=%lld ms p95=%lld ms max=%lld ms\n", what, v.size(), at(0.5), at(0.95),
                v.last());
}

int sender(int count) {
    // The demo service runs in its own process, as scripts/run.sh starts it.
    QTemporaryDir dir;
    DemoServiceProcess service;
    const QString settingsPath = service.start(dir.path());
    if (settingsPath.isEmpty()) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(service.error()));
        return 1;
    }
    demoUseService(settingsPath);
    const LocalDemoService directory; // the demo people, not started

    Receiver peer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_BENCH_SETTINGS"), settingsPath);
    peer.process.setProcessEnvironment(env);
    peer.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--receiver")});
    if (!peer.waitLine(QStringLiteral("SIGNED"), 30000)) {
        std::fprintf(stderr, "bench: zhangwei's client did not sign in\n");
        return 1;
    }
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    if (!signIn(main, QStringLiteral("lina"))) {
        std::fprintf(stderr, "bench: lina's client did not sign in\n");
        return 1;
    }
    const QString lina = directory.findByAccount(QStringLiteral("lina"))->uuid;
    const QString zhangwei = directory.findByAccount(QStringLiteral("zhangwei"))->uuid;
    QVector<qint64> all;
    const struct {
        int type;
        QString mine;
        QString his;
        char tag;
        const char* name;
    } rounds[] = {{USER_CHAT_WIDGET, zhangwei, lina, 'p', "private"},
                  {GROUP_CHAT_WIDGET, DemoChatApi::groupId(), DemoChatApi::groupId(), 'g', "group"}};
    for (const auto& round : rounds) {
        peer.process.write(QStringLiteral("OPEN %1 %2\n").arg(round.type).arg(round.his).toUtf8());
        MsgChatBaseControl* page = openChat(round.type, round.mine);
        if (!page || !peer.waitLine(QStringLiteral("READY"), 30000)) {
            std::fprintf(stderr, "bench: the %s conversation did not open\n", round.name);
            return 1;
        }
        QVector<qint64> samples, toNotice;
        MsgTextEdit* edit = page->editor()->textEdit();
        for (int i = 0; i < count; ++i) {
            const QString marker = QStringLiteral("bench-%1-%2").arg(QLatin1Char(round.tag)).arg(i);
            edit->setFocus();
            QInputMethodEvent typed; // Chinese comes committed by the input method
            typed.setCommitString(QStringLiteral("测试消息 ") + marker);
            QCoreApplication::sendEvent(edit, &typed);
            const qint64 enter = QDateTime::currentMSecsSinceEpoch();
            QTest::keyClick(edit, Qt::Key_Return);
            if (!demoWaitFor(
                    [&] {
                        peer.read();
                        return peer.drawn.contains(marker);
                    },
                    10000)) {
                std::fprintf(stderr, "bench: %s never reached zhangwei\n", qPrintable(marker));
                continue;
            }
            samples << peer.drawn.value(marker) - enter;
            toNotice << peer.noticed.value(marker) - enter;
        }
        report(round.name, samples);
        report("  notice", toNotice); // Enter to zhangwei's engine hearing of it
        all += samples;
    }
    report("all", all);
    peer.process.closeWriteChannel();
    peer.process.waitForFinished(5000);
    main.on_MainQuit();
    demoWaitFor([] { return false; }, 500);
    service.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ModalBoxAnswerer boxes; // a box of the chat manager would hold the run
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--receiver"))) {
        demoUseService(qEnvironmentVariable("QV_BENCH_SETTINGS"));
        return receiver();
    }
    const int count = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 200;
    return sender(count);
}
