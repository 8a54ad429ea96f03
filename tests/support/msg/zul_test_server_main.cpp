// Serves the messaging test server to a running client, on 127.0.0.1.
//   zul_test_server [--port N] [--account ident:password:userId[:name]]... [--group id:member,member...]...
// Port 0 (the default) lets the system choose; the chosen port is printed on the first line.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "tests/support/msg/ZulTestServer.h"

// Turns the command line into accounts and groups on a server object, then starts listening and
// enters the Qt event loop. Everything is registered before start, so a client that connects finds
// the data complete. Exit code 2 means a bad argument and 1 means the server could not listen.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ZulTestServer server;
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    quint16 wantedPort = 0;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--port")) {
            wantedPort = quint16(value.toUInt());
            ++i;
        } else if (a == QLatin1String("--account")) {
            const QStringList p = value.split(QLatin1Char(':'));
            if (p.size() < 3) {
                err << "bad --account " << value << "\n";
                return 2;
            }
            // The name is optional: value(3) gives an empty string when there is no fourth part.
            server.addAccount(p.at(0), p.at(1), p.at(2), p.value(3));
            ++i;
        } else if (a == QLatin1String("--group")) {
            const int colon = value.indexOf(QLatin1Char(':'));
            // This rejects both a missing colon (-1) and an empty group id (0).
            if (colon <= 0) {
                err << "bad --group " << value << "\n";
                return 2;
            }
            server.addGroup(value.left(colon),
                            value.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts));
            ++i;
        } else {
            err << "unknown argument " << a << "\n";
            return 2;
        }
    }
    if (!server.start(wantedPort)) {
        err << "cannot listen\n";
        return 1;
    }
    // Qt::endl also flushes, so a parent process reading through a pipe gets the port before the
    // event loop starts.
    QTextStream(stdout) << server.port() << Qt::endl;
    return app.exec();
}
