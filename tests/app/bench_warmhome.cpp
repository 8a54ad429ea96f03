// By hand: build/tests/bench_warmhome HOME-FOLDER
// Makes HOME-FOLDER the home of a warm start for tests/app/bench_start.sh: the users store holds
// one remembered account (no saved password, no auto-login), as after one sign-in, so the login
// window opens the store and shows the account the way it does for a returning user.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/TestStores.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_warmhome HOME-FOLDER\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(home + QStringLiteral("/Documents"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    QCoreApplication app(argc, argv);
    const TestStores stores;
    DBUsers* users = DBManager::instance()->userDb();
    DBUserInfo u;
    u.loginId = QStringLiteral("user00001");
    u.userId = QStringLiteral("u-00001");
    u.name = QStringLiteral("张伟");
    u.company = QStringLiteral("演示公司");
    u.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
    if (!users || !users->saveUser(u)) {
        std::fprintf(stderr, "bench_warmhome: the account could not be stored under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
