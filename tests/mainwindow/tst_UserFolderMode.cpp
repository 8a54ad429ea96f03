// The signed-in user's folders are created for the owner alone.
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QFileInfo>
#include <QTest>

// Sets a user, asks for each folder path and checks its mode on disk: full access for the owner,
// none for group or others.
class tst_UserFolderMode : public QObject {
    Q_OBJECT
private slots:
    void foldersAreOwnerOnly();
};

void tst_UserFolderMode::foldersAreOwnerOnly() {
    setApiUserId(QStringLiteral("u-mode"));
    setUserId(QStringLiteral("u-mode"));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString& dir : {usersDir(), currentUserDir(), userDbDir(), logDir(), fileRecvDir()}) {
        QVERIFY2(!dir.isEmpty(), "no folder");
        // Masks are used because Qt also reports the current user's rights in separate bits. A
        // missing folder has no bits and fails the second check.
        const QFile::Permissions p = QFileInfo(dir).permissions();
        QVERIFY2((p & others) == 0, qPrintable(dir));
        QVERIFY2((p & ownerOnly) == ownerOnly, qPrintable(dir));
    }
}

QTEST_GUILESS_MAIN(tst_UserFolderMode)
#include "tst_UserFolderMode.moc"
