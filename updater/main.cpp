#include "updater/UpdaterArgs.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const bool https = updaterSchemeIsHttps(argc, argv);
    QApplication app(argc, argv);
    app.setProperty("useHttpsScheme", https);
    app.setQuitOnLastWindowClosed(true);
    return 0;
}
