// zhangwei's client of the voice and head image end-to-end test, started by
// tst_VoiceAndHeadEndToEnd in a second process: signs in, answers "SIGNED", then for
// "EXPECT <user id> <sha1>" on stdin waits until that colleague's entry in the contact lists
// shows a picture whose file has that SHA-1, and answers "SHOWN" (or "FAILED <what it shows>").

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>

#include <cstdio>

#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "tests/support/localservice/DemoClient.h"
#include "workplace/Workplace.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QByteArray sha1Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}

QString shownHead(const QString& userId) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const Im_UserItemData* user = hub ? hub->findUserItem(userId) : nullptr;
    return user ? user->headImage() : QString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    demoUseService(qEnvironmentVariable("QV_E2E_SETTINGS"));
    Workplace workplace;
    MainWindow& main = workplace.mainWindow();
    if (!demoSignIn(main, QStringLiteral("zhangwei"), 30000)) {
        say("FAILED sign-in");
        return 1;
    }
    say("SIGNED");
    const auto input = demoReadStdinLines([](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() != 3 || words.at(0) != QLatin1String("EXPECT"))
            return;
        const QString user = words.at(1);
        const QByteArray sha1 = words.at(2).toLatin1();
        if (demoWaitFor([&] { return sha1Of(shownHead(user)) == sha1; }, 20000))
            say("SHOWN");
        else
            say(QStringLiteral("FAILED shows %1").arg(shownHead(user)));
    });
    const int rc = QCoreApplication::exec();
    main.on_MainQuit();
    return rc;
}
