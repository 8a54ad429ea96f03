// qv-relay: the relay server of the peer-to-peer file transfer. It prints "relay <address>:<port>"
// once it listens and runs until it is stopped (SIGTERM or SIGINT).

#include "transfer/udp/UTException.h"
#include "transfer/udp/UdpLog.h"
#include "transfer/udp/UdpRelay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Relay server of the peer-to-peer file transfer."));
    parser.addHelpOption();
    QCommandLineOption listen(
        QStringLiteral("listen"),
        QStringLiteral("Address to listen on (default 127.0.0.1; 0.0.0.0 for all, which "
                       "needs --advertise)."),
        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption port(QStringLiteral("port"),
                            QStringLiteral("UDP port; 0 picks a free one (default 3478)."),
                            QStringLiteral("port"), QStringLiteral("3478"));
    QCommandLineOption advertise(
        QStringLiteral("advertise"),
        QStringLiteral("Address the clients send relayed traffic to (default: the listen "
                       "address; required when listening on all)."),
        QStringLiteral("address"));
    QCommandLineOption rate(QStringLiteral("rate"),
                            QStringLiteral("Most bytes per second relayed for one session."),
                            QStringLiteral("bytes"), QStringLiteral("67108864"));
    QCommandLineOption verbose(QStringLiteral("verbose"),
                               QStringLiteral("Log what the relay does on stderr."));
    QCommandLineOption withStdin(
        QStringLiteral("exit-with-stdin"),
        QStringLiteral("Stop when standard input closes (when the starting program ends)."));
    parser.addOptions({listen, port, advertise, rate, verbose, withStdin});
    parser.process(app);

    const bool talk = parser.isSet(verbose);
    udplog::setSink([talk](int level, const char* line) {
        if (talk || level <= 1)
            std::fprintf(stderr, "qv-relay: %s\n", line);
    });

    bool ok = false;
    const uint16_t portNumber = uint16_t(parser.value(port).toUInt(&ok));
    const UdpAddress bind = UdpAddress::fromText(parser.value(listen), 0);
    if (!ok || (bind.isNull() && parser.value(listen) != QLatin1String("0.0.0.0"))) {
        QTextStream(stderr) << "qv-relay: bad --listen or --port\n";
        return 2;
    }
    UdpRelay::Options options;
    options.rateCap = parser.value(rate).toULongLong(&ok);
    if (!ok || options.rateCap < 1024) {
        QTextStream(stderr) << "qv-relay: bad --rate\n";
        return 2;
    }
    if (parser.isSet(advertise)) {
        options.advertised = UdpAddress::fromText(parser.value(advertise), 0);
        if (options.advertised.isNull()) {
            QTextStream(stderr) << "qv-relay: bad --advertise\n";
            return 2;
        }
    }
    if (bind.isNull() && options.advertised.isNull()) {
        QTextStream(stderr) << "qv-relay: listening on all addresses needs --advertise ADDRESS, the address "
                               "clients reach this relay at\n";
        return 2;
    }
    UdpRelay relay(options);
    try {
        relay.startRelay(portNumber, bind.ip);
    } catch (const UTException& e) {
        QTextStream(stderr) << "qv-relay: " << e.what() << "\n";
        return 1;
    }
    std::printf("relay %s:%d\n", bind.isNull() ? "0.0.0.0" : bind.ipText().constData(),
                int(relay.boundPort()));
    std::fflush(stdout);

    if (::pipe(g_signalPipe) != 0)
        return 1;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QSocketNotifier stopper(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopper, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::unique_ptr<QSocketNotifier> input;
    if (parser.isSet(withStdin)) {
        input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input.get(), &QSocketNotifier::activated, &app, [&app] {
            char buf[256];
            if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
                app.quit();
        });
    }
    const int rc = app.exec();
    relay.stop();
    return rc;
}
