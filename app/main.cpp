#include "app/AppEntry.h"
#include "app/CrashReport.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NeighbourHooks.h"

#include <QApplication>

// Start-up: scheme switch and environment, application, style sheet, translators, the hidden main
// window (which decides what is shown first), then the event loop until something quits.
int main(int argc, char** argv)
{
    prepareProcess(argc, argv);
    QApplication app(argc, argv);
    CrashReport::install(CrashReport::defaultReportPath());
    setUpApplication(app);
    int rc = 0;
    {
        // Before the window builds its managers, which look for these hooks.
        installNeighbourHooks();
        MainWindow w;
        w.setStyleSheet(QStringLiteral("QFrame{border: none;}"));
        rc = app.exec();
    }
    return rc;
}
