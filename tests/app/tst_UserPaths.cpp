/*
 * Checks where a user's folders lie, when they are created and with which rights, and which ids
 * and places are refused. The paths start at the documents folder and depend on the ids given to
 * setApiUserId and setUserId, which are shared by the whole process. The ids are therefore cleared
 * before each test, but the folders on disk are not: a test that must see a folder being created
 * removes the old tree first. Where no path can be given, the functions return an empty string.
 */
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "platform/DocumentsFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class tst_UserPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void treeUnderDocuments();
    void logDirBeforeLoginCreatesNothing();
    void everyFolderMadeOnTheWayIsOwnerOnly();
    void unsafeIdsStayInside_data();
    void unsafeIdsStayInside();
    void taskFolderChainInOneCall();
    void settingsFileKinds();
    void saveAndOpenFolders();
    void folderWhereNothingCanBeSaved_data();
    void folderWhereNothingCanBeSaved();
    void unsavableHomeIsSaidOnce();
};

// Qt Test calls this before every test function and every data row, so each starts as if nobody
// had signed in.
void tst_UserPaths::init() {
    setApiUserId(QString());
    setUserId(QString());
}

void tst_UserPaths::treeUnderDocuments() {
    setApiUserId("u-1");
    setUserId("u-1");
    const QString root = platformDocumentsFolder() + "/Quorvane/Users/";
    QCOMPARE(usersDir(), root);
    QCOMPARE(currentUserDir(), root + "u-1/");
    QCOMPARE(userDbDir(), root + "u-1/db/");
    QCOMPARE(defaultFileRecvDir(), root + "u-1/FileRecv");
    QCOMPARE(logDir(), root + "u-1/log/");
    QCOMPARE(logBeforeLoginDir(), root + "LogBeforeLogin/");
    QVERIFY(QFileInfo(userDbDir()).isDir());
    // Asking for a folder also makes it: nothing here creates it separately.
    QVERIFY(QFileInfo(soundDir()).isDir());
}

void tst_UserPaths::logDirBeforeLoginCreatesNothing() {
    const QString root = platformDocumentsFolder() + "/Quorvane/Users/";
    // Folders left by an earlier test would hide whether the calls below create something.
    QDir(root).removeRecursively();
    QCOMPARE(logDir(), QString());
    QVERIFY(!QFileInfo::exists(root));
    // An empty id must not yield the users folder itself, which the path would be if the id were
    // simply appended.
    QCOMPARE(userDirFor(QString()), QString());
    QVERIFY(!QFileInfo::exists(root));
}

void tst_UserPaths::everyFolderMadeOnTheWayIsOwnerOnly() {
    // The log folder is often the first one asked for after sign-in; the user's folder it
    // makes on the way holds the chats and must not be left at the umask's mode.
    const QString app = platformDocumentsFolder() + "/Quorvane/";
    // Rights are given when a folder is created, so the whole chain has to be new for the check to
    // mean something.
    QDir(app).removeRecursively();
    setApiUserId("u-7");
    QCOMPARE(logDir(), app + "Users/u-7/log/");
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    for (const QString& dir : {app, app + "Users", app + "Users/u-7", app + "Users/u-7/log"}) {
        QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
        // A single group or other bit fails the check: mode 0750, for example, would leave
        // ReadGroup and ExeGroup.
        QVERIFY2((QFile::permissions(dir) & others) == QFile::Permissions(), qPrintable(dir));
    }
}

void tst_UserPaths::unsafeIdsStayInside_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("slash") << "../../etc";
    // The id is a, one backslash, b. Windows treats the backslash as a path separator, so it is
    // refused like the slash.
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("nested") << "a/b";
}

void tst_UserPaths::unsafeIdsStayInside() {
    QFETCH(QString, id);
    QVERIFY(!isSafeFolderName(id));
    QCOMPARE(userDirFor(id), QString());
    // With a valid user signed in, the empty result can only come from the task id.
    setApiUserId("u-1");
    QCOMPARE(taskFileDirFor(id), QString());
    // Now the same id is the user's own, and every path built on it must be empty too.
    setApiUserId(id);
    QCOMPARE(currentUserDir(), QString());
    QCOMPARE(logDir(), QString());
    QCOMPARE(userDbDir(), QString());
}

void tst_UserPaths::taskFolderChainInOneCall() {
    setApiUserId("u-2");
    const QString root = platformDocumentsFolder() + "/Quorvane/Users/u-2/";
    // Removes the user's folder as well, so the one call below has to make u-2, TaskFile and t-9.
    QDir(root).removeRecursively();
    QCOMPARE(taskFileDirFor("t-9"), root + "TaskFile/t-9/");
    QVERIFY(QFileInfo(root + "TaskFile/t-9").isDir());
}

void tst_UserPaths::settingsFileKinds() {
    setApiUserId("u-3");
    setUserId("u-3");
    // The number selects the file type, 1 for .ini and 2 for .qv; both files are named after the
    // user.
    QCOMPARE(userFilePath(1), currentUserDir() + "u-3.ini");
    QCOMPARE(userFilePath(2), currentUserDir() + "u-3.qv");

    // Owner-only from the start, and still after the settings are rewritten.
    const QString ini = userFilePath(1);
    ensureUserSettingsFile(); // as sign-in does
    // The temporary QSettings is destroyed at the end of the statement, which writes the value to
    // disk before the rights are read.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("k"), 1);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(QFile::permissions(ini) & others, QFile::Permissions());
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("k")).toInt(), 1);
}

void tst_UserPaths::saveAndOpenFolders() {
    setApiUserId("u-4");
    setUserId("u-4");
    // These fallbacks show only while no path has been chosen. init does not reset the two paths,
    // so the checks must come before the setters.
    QCOMPARE(getSaveAsPath(), currentUserDir());
    QCOMPARE(getOpenFilePath(), platformDocumentsFolder());
    // Only the folder is kept, up to and including the last slash.
    setSaveAsPath("C:/data/report.xlsx");
    QCOMPARE(getSaveAsPath(), QString("C:/data/"));
    setOpenFilePath("/home/x/pic.png");
    // A name without a slash has no folder to keep, so the earlier one stays.
    setOpenFilePath("bare-name.txt");
    QCOMPARE(getOpenFilePath(), QString("/home/x/"));
}

void tst_UserPaths::folderWhereNothingCanBeSaved_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("problem");
    QTest::newRow("writable") << "" << false;
    // Neither folder exists yet; what counts is that they could be made.
    QTest::newRow("new folder below a writable one") << "new/deeper" << false;
    QTest::newRow("below a plain file") << "file/below" << true;
    // Not writable even for the super-user.
    QTest::newRow("read-only system folder") << "/proc/self" << true;
}

void tst_UserPaths::folderWhereNothingCanBeSaved() {
    QFETCH(QString, folder);
    QFETCH(bool, problem);
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A row starting with a slash is used as it stands; the others lie inside the temporary
    // folder.
    const QString path = folder.startsWith('/') ? folder : dir.filePath(folder);
    // The text is the message for the user; empty means that saving there works.
    const QString text = folderWriteProblem(path);
    QCOMPARE(!text.isEmpty(), problem);
    if (problem)
        QVERIFY2(text.contains(path), qPrintable(text));
    // The check leaves nothing behind.
    if (!problem)
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 folder.isEmpty() ? QStringList{"file"} : QStringList());
}

void tst_UserPaths::unsavableHomeIsSaidOnce() {
    // A check that finds no problem must not use up the single message expected below.
    QVERIFY(usersDirWriteProblem().isEmpty());
    // The program's folder is taken by a plain file: no user folder can be made.
    const QString root = platformDocumentsFolder() + "/Quorvane";
    // The folder has to go before a plain file can take its name.
    QVERIFY(QDir(root).removeRecursively());
    QFile blocker(root);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString first = usersDirWriteProblem();
    const QString second = usersDirWriteProblem();
    // Removed before the results are compared: a failing check leaves the function at once, and
    // the file would go on blocking the folder.
    QVERIFY(QFile::remove(root));
    QVERIFY(!first.isEmpty());
    QCOMPARE(second, QString());
}

QTEST_GUILESS_MAIN(tst_UserPaths)
#include "tst_UserPaths.moc"
