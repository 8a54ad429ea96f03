// qv-local-service: serves the demo company on 127.0.0.1 until it is stopped (SIGTERM), and
// prints the path of the installation-settings file that points the client at it.

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "tests/support/localservice/LocalDemoService.h"

int main(int argc, char** argv)
{
    // Head images are painted; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Where the settings file is written."),
                              QStringLiteral("path"), QDir::tempPath() + QStringLiteral("/qv-local-service"));
    parser.addOption(folder);
    parser.process(app);

    LocalDemoService service;
    QTextStream out(stdout);
    if (!service.start(parser.value(folder))) {
        QTextStream(stderr) << "qv-local-service: could not start the servers or write the settings\n";
        return 1;
    }
    out << "settings " << service.settingsPath() << "\n"
        << "http 127.0.0.1:" << service.httpPort() << "\n"
        << "msg 127.0.0.1:" << service.msgPort() << "\n";
    out.flush();
    return app.exec();
}
