// qv-local-service: serves the demo company on 127.0.0.1 until it is stopped (SIGTERM), and
// prints the path of the installation-settings file that points the client at it.

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "tests/support/localservice/DemoOrgApi.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"

// Runs the demo service as a process of its own: it reads the options, picks the people, starts
// both servers and then stays in the event loop, where requests are served. The order matters: the
// directory and the peer's state are set before start(), and the ports are printed only once
// start() has succeeded. Exit code 2 means unusable numbers, 1 a failed start.
int main(int argc, char** argv) {
    // Head images are painted; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Where the settings file is written."),
                              QStringLiteral("path"), QDir::tempPath() + QStringLiteral("/qv-local-service"));
    parser.addOption(folder);
    QCommandLineOption people(QStringLiteral("people"),
                              QStringLiteral("Generate an organisation of this many people."),
                              QStringLiteral("N"));
    QCommandLineOption departments(QStringLiteral("departments"),
                                   QStringLiteral("Departments of the generated organisation."),
                                   QStringLiteral("M"));
    parser.addOption(people);
    parser.addOption(departments);
    QCommandLineOption quietPeer(QStringLiteral("quiet-peer"),
                                 QStringLiteral("zhangwei neither answers nor writes in the group."));
    parser.addOption(quietPeer);
    // process() ends the program itself on --help or an unknown option, so nothing below runs
    // then.
    parser.process(app);

    LocalDemoService service;
    if (parser.isSet(people) || parser.isSet(departments)) {
        // An option left out yields an empty text, which toInt() turns into 0: --people 50 alone
        // gives n = 50, m = 0 and exit code 2.
        const int n = parser.value(people).toInt();
        const int m = parser.value(departments).toInt();
        if (n <= 0 || m <= 0) {
            QTextStream(stderr) << "qv-local-service: --people and --departments need numbers above 0\n";
            return 2;
        }
        QList<DemoPerson> persons;
        QList<DemoDepartment> depts;
        DemoOrgApi::generate(n, m, persons, depts);
        service.setDirectory(persons, depts);
    }
    // zhangwei answers in the demo; a client signed in as him silences him.
    service.scriptedPeer()->setActive(!parser.isSet(quietPeer));
    QTextStream out(stdout);
    if (!service.start(parser.value(folder))) {
        QTextStream(stderr) << "qv-local-service: could not start the servers or write the settings\n";
        return 1;
    }
    out << "settings " << service.settingsPath() << "\n"
        << "http 127.0.0.1:" << service.httpPort() << "\n"
        << "msg 127.0.0.1:" << service.msgPort() << "\n";
    // stdout is buffered when it goes to a pipe; without the flush a waiting script might not see
    // the ports while exec() runs.
    out.flush();
    return app.exec();
}
