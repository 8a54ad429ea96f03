#include "app/AppEntry.h"
#include "app/CrashReport.h"
#include "workplace/WorkplaceProgram.h"

#include <QApplication>

// Start-up: scheme switch and environment, application, crash report, style sheet, translators,
// then the program (the sign-in's managers and the login window, or the automatic sign-in; the
// workplace made at sign-in) and its event loop until something quits.
int main(int argc, char** argv) {
    prepareProcess(argc, argv);
    QApplication app(argc, argv);
    CrashReport::install(CrashReport::defaultReportPath());
    setUpApplication(app);
    WorkplaceProgram program;
    return program.run();
}
