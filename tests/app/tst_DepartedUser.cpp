/*
 * Checks the removal of a departed user's data, using real folders below usersDir() and a callback
 * in place of the account row delete. The callback records each id it gets and returns a result
 * the test chooses. The row goes first, and the folder follows only when that delete succeeded;
 * the second argument tells whether logging resumes afterwards or stays shut down. The callback
 * and the logger registry are global, so init() sets both afresh before every test.
 */
#include "app/DepartedUser.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QtTest>

class tst_DepartedUser : public QObject {
    Q_OBJECT
    QStringList m_deleted;
    bool m_deleteOk = true;

    // Returns the user's folder without a trailing slash, so callers add "/db/chat.db" or "/log"
    // themselves.
    QString makeUserFolder(const QString& id) {
        const QString dir = usersDir() + id + QStringLiteral("/db");
        QDir().mkpath(dir);
        QFile f(dir + QStringLiteral("/chat.db"));
        f.open(QIODevice::WriteOnly);
        f.write("data");
        return usersDir() + id;
    }

private slots:
    void init() {
        m_deleted.clear();
        m_deleteOk = true;
        LoggerRegistry::instance()->resetForTesting();
        setDepartedAccountDelete([this](const QString& id) {
            m_deleted << id;
            return m_deleteOk;
        });
    }

    void removesRowThenFolderAndReopensLoggers() {
        const QString folder = makeUserFolder(QStringLiteral("u-left"));
        // This logger lives inside the folder about to be deleted, so the removal has to close it.
        FileLogger* before = LoggerRegistry::instance()->getLogger("infoLog", folder + "/log", 5, false);
        removeDepartedUserDir(QStringLiteral("u-left"), false);
        QCOMPARE(m_deleted, QStringList{"u-left"});
        QVERIFY(!QDir(folder).exists());
        QVERIFY(QDir(usersDir()).exists());
        // The old pointer is read after the removal, so closing a logger must not destroy the
        // object.
        QVERIFY(!before->isInitialised());
        QVERIFY(LoggerRegistry::instance()
                    ->getLogger("infoLog", usersDir() + "other/log", 5, false)
                    ->isInitialised());
    }

    void quittingShutsLoggersDown() {
        makeUserFolder(QStringLiteral("u-quit"));
        removeDepartedUserDir(QStringLiteral("u-quit"), true);
        // After a removal while quitting, even a request for an unrelated folder gets a logger
        // that is not open.
        QVERIFY(!LoggerRegistry::instance()
                     ->getLogger("infoLog", usersDir() + "x/log", 5, false)
                     ->isInitialised());
        LoggerRegistry::instance()->resetForTesting();
    }

    void failedRowDeleteKeepsEverything() {
        const QString folder = makeUserFolder(QStringLiteral("u-keep"));
        FileLogger* log = LoggerRegistry::instance()->getLogger("infoLog", folder + "/log", 5, false);
        // From here the callback reports failure, and both the folder and its open logger must be
        // left alone.
        m_deleteOk = false;
        removeDepartedUserDir(QStringLiteral("u-keep"), false);
        QVERIFY(QFile::exists(folder + "/db/chat.db"));
        QVERIFY(log->isInitialised());
    }

    // The id is appended to usersDir(), so an empty one would name the folder of all users and
    // ".." its parent. Such ids have to be refused before the row delete, which is why m_deleted
    // must stay empty as well.
    void unsafeOrEmptyIdsTouchNothing_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("parent") << "..";
        QTest::newRow("climbs") << "../Users";
        QTest::newRow("separator") << "a/b";
        QTest::newRow("backslash") << "a\\..\\..";
    }
    void unsafeOrEmptyIdsTouchNothing() {
        QFETCH(QString, id);
        // A real neighbour named "a" gives the ids "a/b" and "a\..\.." something to damage if they
        // got through.
        const QString sibling = makeUserFolder(QStringLiteral("a"));
        removeDepartedUserDir(id, false);
        QVERIFY(m_deleted.isEmpty());
        QVERIFY(QFile::exists(sibling + "/db/chat.db"));
        QVERIFY(QDir(usersDir()).exists());
    }

    void withoutAccountsStoreNothingIsRemoved() {
        const QString folder = makeUserFolder(QStringLiteral("u-nostore"));
        // Without a callback the row cannot be deleted, and that counts like a failed delete: the
        // folder stays.
        setDepartedAccountDelete(nullptr);
        removeDepartedUserDir(QStringLiteral("u-nostore"), false);
        QVERIFY(QDir(folder).exists());
    }

    void missingFolderStillDeletesRow() {
        removeDepartedUserDir(QStringLiteral("never-had-folder"), false);
        QCOMPARE(m_deleted, QStringList{"never-had-folder"});
    }
};

QTEST_GUILESS_MAIN(tst_DepartedUser)
#include "tst_DepartedUser.moc"
