#include <QApplication>
#include <QTextStream>

#include <cstring>

#include "updater/ClientWatch.h"
#include "updater/UpdSettings.h"
#include "updater/UpdUrls.h"
#include "updater/UpdaterArgs.h"
#include "updater/VersionDetect.h"
#include "updater/VersionedTarInstaller.h"

namespace {

// "--rollback": "current" back on "previous", without a window.
int rollback(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = upd::UpdSettings::installRoot();
    QTextStream err(stderr);
    if (root.isEmpty()) {
        err << "QuorVane-upd: no install root (update/installRoot) in " << upd::UpdSettings::filePath()
            << "\n";
        return 1;
    }
    upd::VersionedTarInstaller installer(root);
    QString why;
    if (!installer.rollback(&why)) {
        err << "QuorVane-upd: " << why << "\n";
        return 1;
    }
    QTextStream(stdout) << "current -> " << installer.linkTarget(QStringLiteral("current")) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--rollback") == 0)
            return rollback(argc, argv);
    upd::setUseHttpsScheme(updaterSchemeIsHttps(argc, argv));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    // Started by a client, the updater ends with it, however the client ended.
    upd::ClientWatch client;
    QObject::connect(&client, &upd::ClientWatch::clientGone, &app, &QCoreApplication::quit);
    upd::VersionDetect window;
    window.show();
    return app.exec();
}
