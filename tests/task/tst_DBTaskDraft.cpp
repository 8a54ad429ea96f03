#include "storage/SqlCipherDriver.h"
#include "task/store/DBTaskDraft.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QString kDraftPassword = QStringLiteral("d9x1ab");

AttachItemInfo file(const QString& id, qint64 size = 10) {
    AttachItemInfo f;
    f.id = id;
    f.name = QStringLiteral("O'Neil's 报告.pdf");
    f.fileSize = size;
    f.localPath = QStringLiteral("/home/u/it's here.pdf");
    f.path = QStringLiteral("files/") + id;
    return f;
}

bool rawExec(const QString& path, const QStringList& statements) {
    SqlCipherDriver::registerDriver();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), "raw");
        db.setDatabaseName(path);
        db.setPassword(kDraftPassword);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : statements)
            ok = ok && q.exec(s);
        db.close();
    }
    QSqlDatabase::removeDatabase("raw");
    return ok;
}
} // namespace

class tst_DBTaskDraft : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_n = 0;

    std::unique_ptr<DBTaskDraft> store(QString* path = nullptr) {
        SqliteHelperV2::closeThreadConnections();
        const QString p = m_dir.filePath(QStringLiteral("draft%1.db").arg(++m_n));
        if (path)
            *path = p;
        return std::make_unique<DBTaskDraft>(p, kDraftPassword);
    }

private slots:
    void cleanup() { SqliteHelperV2::closeThreadConnections(); }

    void saveReplacesWholeDraft() {
        auto s = store();
        TaskCommentDraft d{
            "t1", QStringLiteral("<p>it's 'quoted' 100%</p>"), {file("a"), file("b", 5000000000LL)}};
        QVERIFY(s->saveDraft(d));
        TaskCommentDraft read;
        QVERIFY(s->loadDraft("t1", read));
        QCOMPARE(read.comment, d.comment);
        QCOMPARE(read.files.size(), 2);
        QCOMPARE(read.files.at(1).fileSize, 5000000000LL);
        QCOMPARE(read.files.at(0).name, d.files.at(0).name);
        QVERIFY(s->saveDraft({"t1", "second", {}}));
        TaskCommentDraft again;
        QVERIFY(s->loadDraft("t1", again));
        QCOMPARE(again.comment, QStringLiteral("second"));
        QVERIFY(again.files.isEmpty());
        QVERIFY(s->hasDraft("t1"));
        QVERIFY(s->deleteDraft("t1"));
        QVERIFY(!s->hasDraft("t1"));
    }

    void oneAttachmentInTwoDrafts() {
        auto s = store();
        QVERIFY(s->saveDraft({"t1", "one", {file("shared")}}));
        QVERIFY(s->saveDraft({"t2", "two", {file("shared")}}));
        TaskCommentDraft a, b;
        QVERIFY(s->loadDraft("t1", a));
        QVERIFY(s->loadDraft("t2", b));
        QCOMPARE(a.files.size(), 1);
        QCOMPARE(b.files.size(), 1);
    }

    // The same attachment twice in one draft cannot be stored: the old draft stays as it was.
    void failedSaveKeepsOldDraft() {
        auto s = store();
        QVERIFY(s->saveDraft({"t1", "kept", {file("a")}}));
        QVERIFY(!s->saveDraft({"t1", "lost", {file("x"), file("x")}}));
        TaskCommentDraft read;
        QVERIFY(s->loadDraft("t1", read));
        QCOMPARE(read.comment, QStringLiteral("kept"));
        QCOMPARE(read.files.size(), 1);
    }

    void emptyIdsAndMissingDrafts() {
        auto s = store();
        QVERIFY(!s->saveDraft({"", "x", {}}));
        TaskCommentDraft untouched{"keep", "keep", {}};
        QVERIFY(!s->loadDraft("", untouched));
        QVERIFY(!s->loadDraft("none", untouched));
        QCOMPARE(untouched.taskId, QStringLiteral("keep"));
        QVERIFY(!s->deleteDraft(""));
    }

    void versionTenMigratesKeepingDrafts_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("kept");
        QTest::newRow("10 migrated") << 10 << true;
        QTest::newRow("9 rebuilt") << 9 << false;
        QTest::newRow("12 rebuilt") << 12 << false;
    }
    void versionTenMigratesKeepingDrafts() {
        QFETCH(int, version);
        QFETCH(bool, kept);
        QString path;
        store(&path).reset();
        SqliteHelperV2::closeThreadConnections();
        QFile::remove(path);
        QVERIFY(!QFile::exists(path));
        // A file as the previous schema wrote it.
        QVERIFY(rawExec(
            path, {"CREATE TABLE DB_VER(VERSION VARCHAR(10))",
                   QStringLiteral("INSERT INTO DB_VER VALUES('%1')").arg(version),
                   "CREATE TABLE DB_TASK_DRAFT_BASE(ID VARCHAR PRIMARY KEY,COMMENT NVARCHAR)",
                   "CREATE TABLE DB_TASK_DRAFT_FILE(ID VARCHAR PRIMARY KEY,DRAFT_ID VARCHAR,NAME NVARCHAR,"
                   "SIZE INTERGER,PATH NVARCHAR,URL NVARCHAR)",
                   "INSERT INTO DB_TASK_DRAFT_BASE VALUES('t1','old text')",
                   "INSERT INTO DB_TASK_DRAFT_FILE VALUES('f1','t1','a.txt',3,'/a','u/a')"}));
        DBTaskDraft s(path, kDraftPassword);
        TaskCommentDraft read;
        QCOMPARE(s.loadDraft("t1", read), kept);
        if (kept) {
            QCOMPARE(read.files.size(), 1);
            QVERIFY(s.saveDraft({"t2", "", {file("f1")}}));
        }
    }
};

QTEST_MAIN(tst_DBTaskDraft)
#include "tst_DBTaskDraft.moc"
