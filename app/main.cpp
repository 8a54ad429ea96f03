#include "app/AppEntry.h"
#include "app/CrashReport.h"
#include "app/SessionValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NeighbourHooks.h"

#include <QApplication>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

// Start-up: scheme switch, application, style sheet, translators, the hidden main window
// (which decides what is shown first), then the event loop until something quits.
int main(int argc, char** argv)
{
    setUseHttpsScheme(schemeFromArguments(argc, argv, useHttpsScheme()));
    // No window of the client draws with OpenGL; left alone, the X platform plug-in loads the GL
    // driver stack at start (on a software renderer about 50 MB resident). A user's own setting
    // still wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Without TZ the C library looks at /etc/localtime again on every local-time conversion, and
    // every stored date is one (a 500-task sync page made some 30 000 such calls). Naming the
    // zone file reads it once; a zone the user set still wins.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    CrashReport::install(CrashReport::defaultReportPath());
    app.setStyleSheet(QStringLiteral("QWidget { font-family: Microsoft YaHei; }"));
    auto qtTr = std::make_unique<QTranslator>();
    if (qtTr->load(QStringLiteral(":/ZWTranslation/qt_zh_CN.qm")))
        app.installTranslator(qtTr.get());
    auto widgetsTr = std::make_unique<QTranslator>();
    if (widgetsTr->load(QStringLiteral(":/ZWTranslation/widgets.qm")))
        app.installTranslator(widgetsTr.get());
    app.setQuitOnLastWindowClosed(false);
    int rc = 0;
    {
        // Before the window builds its managers, which look for these hooks.
        installNeighbourHooks();
        MainWindow w;
        w.setStyleSheet(QStringLiteral("QFrame{border: none;}"));
        rc = app.exec();
    }
    widgetsTr.reset();
    qtTr.reset();
    return rc;
}
