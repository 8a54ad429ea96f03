#include "app/AppEntry.h"
#include "app/CrashReport.h"
#include "workplace/Workplace.h"

#include <QApplication>

// Start-up: scheme switch and environment, application, style sheet, translators, the workplace
// (its managers and the hidden main window, which decides what is shown first), then the event
// loop until something quits.
int main(int argc, char** argv) {
    prepareProcess(argc, argv);
    QApplication app(argc, argv);
    CrashReport::install(CrashReport::defaultReportPath());
    setUpApplication(app);
    int rc = 0;
    {
        Workplace workplace;
        rc = app.exec();
    }
    return rc;
}
