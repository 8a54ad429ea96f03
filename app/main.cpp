#include "app/AppEntry.h"
#include "app/CrashReport.h"
#include "workplace/WorkplaceLoader.h"
#include "workplace/WorkplaceSignIn.h"

#include <QApplication>

// Start-up: scheme switch and environment, application, style sheet, translators, the sign-in
// (the first managers and the login window, or the automatic sign-in), then the event loop until
// something quits. The workplace (its other managers and the main window) is loaded and made at
// sign-in, and goes before the sign-in's managers.
int main(int argc, char** argv) {
    prepareProcess(argc, argv);
    QApplication app(argc, argv);
    CrashReport::install(CrashReport::defaultReportPath());
    setUpApplication(app);
    WorkplaceLoader loader;
    if (!loader.checkModuleFile())
        return 1;
    int rc = 0;
    {
        WorkplaceSignIn signIn(&loader);
        loader.follow(signIn);
        rc = app.exec();
        loader.destroyWorkplace();
    }
    return rc;
}
