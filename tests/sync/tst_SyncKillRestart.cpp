// Kill test: a child process runs the chat sync against the demo service holding a few thousand
// messages and is killed (SIGKILL) at random points, then started again. After every kill each
// record the child reported committed is stored, no message is stored twice, and the next run's
// conversation sync asks from the stored version; after the last, complete run the store holds
// the server's messages exactly once.

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Qv_PublicSignal.h"
#include <QSqlDatabase>
#include <QSqlQuery>

#include "storage/SqlCipherDriver.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/msg/ZulTestServer.h"
#include "tests/sync/SyncDemoClient.h"

namespace {

constexpr int kKills = 100;

struct RawCounts {
    int rows = 0;
    int distinctIds = 0;
    QSet<QString> ids;
};

// The first column of every row, read past the store from a file another process writes.
QList<QVariant> rawColumn(const QString& path, const QString& password, const QString& sql) {
    QList<QVariant> out;
    const QString name = QStringLiteral("kill-test-raw");
    {
        SqlCipherDriver::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqlCipherDriver::kDriverName), name);
        db.setDatabaseName(path);
        db.setPassword(password);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    out << q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

RawCounts readStore(const QString& path, const QString& password) {
    RawCounts c;
    for (const char* table : {"TBL_RECORD_PRI", "TBL_RECORD_GRP", "TBL_RECORD_OA"}) {
        const QList<QVariant> ids = rawColumn(path, password, QStringLiteral("SELECT ID FROM ") + table);
        c.rows += ids.size();
        for (const QVariant& id : ids)
            c.ids.insert(id.toString());
    }
    c.distinctIds = c.ids.size();
    return c;
}

qint64 storedContactVersion(const QString& path, const QString& password) {
    const QList<QVariant> v =
        rawColumn(path, password,
                  QStringLiteral("SELECT MAX_VERSION FROM TBL_MAX_VERSION WHERE TBL_NAME='MAXVERSION'"));
    return v.isEmpty() ? 0 : v.first().toLongLong();
}

} // namespace

class tst_SyncKillRestart : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    Qv_PublicSignal m_hub;
    QString m_ini;

private slots:
    void initTestCase() {
        registerHubMetaTypes();
        QVERIFY(m_service.start(m_dir.filePath("service")));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
        m_ini = QDir(m_dir.path()).absoluteFilePath("install.ini");
    }

    void killedSyncLosesNothingAndResumes() {
        const DemoPerson* zhangwei = m_service.findByAccount("zhangwei");
        const DemoPerson* wangfang = m_service.findByAccount("wangfang");
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(zhangwei && wangfang && lina);
        // A few thousand messages written while lina was away.
        for (int i = 0; i < 1500; ++i)
            m_service.msg()->storeChat(zhangwei->uuid, lina->uuid, 10001,
                                       QByteArray("消息 ") + QByteArray::number(i));
        for (int i = 0; i < 1000; ++i)
            m_service.msg()->storeChat(wangfang->uuid, lina->uuid, 10001,
                                       QByteArray("回复 ") + QByteArray::number(i));
        for (int i = 0; i < 500; ++i)
            m_service.msg()->storeChat(zhangwei->uuid, DemoChatApi::groupId(), 20001,
                                       QByteArray("群 ") + QByteArray::number(i));

        signInHttp(m_service, *lina);
        const QString recordPath = DBManager::perUserDbPath(DBFile::ChatRecord);
        const QString contactPath = DBManager::perUserDbPath(DBFile::ChatContact);
        const QString password = DBManager::databasePasswordFor(lina->uuid);
        const QStringList args{m_ini, m_service.tokenFor(*lina), lina->uuid};

        QSet<QString> reported;
        int contactRequestsBefore = 0;
        for (int run = 0; run <= kKills; ++run) {
            const bool last = run == kKills;
            // A chat store that holds nothing yet makes the run ask for every conversation again.
            const qint64 contactVersion =
                readStore(recordPath, password).rows == 0 ? 0 : storedContactVersion(contactPath, password);
            contactRequestsBefore = m_service.http()->requestsTo("/qmsg/comm/contact").size();
            QProcess child;
            child.start(QStringLiteral(QV_SYNC_KILL_CHILD), args);
            QVERIFY(child.waitForStarted(5000));
            if (last) {
                QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30000);
                QCOMPARE(child.exitCode(), 0);
            } else {
                QTest::qWait(int(QRandomGenerator::global()->bounded(10, 250)));
                child.kill();
                QVERIFY(child.waitForFinished(5000));
            }
            const QStringList lines =
                QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            for (const QString& l : lines)
                if (l.startsWith("C "))
                    reported.insert(l.mid(2));
            if (last)
                QVERIFY(lines.contains("DONE"));
            // The run asked from the version the store held when it started (or from the start).
            const QList<HttpTestRequest> contactReqs = m_service.http()->requestsTo("/qmsg/comm/contact");
            if (contactReqs.size() > contactRequestsBefore)
                QCOMPARE(contactReqs.at(contactRequestsBefore).formValue("version").toLongLong(),
                         contactVersion);
            const RawCounts stored = readStore(recordPath, password);
            QCOMPARE(stored.rows, stored.distinctIds);
            for (const QString& id : qAsConst(reported))
                QVERIFY2(stored.ids.contains(id),
                         qPrintable(QStringLiteral("run %1 lost %2").arg(run).arg(id)));
        }

        // Complete: both private conversations exactly as the server holds them.
        for (const DemoPerson* peer : {zhangwei, wangfang}) {
            QStringList server;
            for (const ActRecordInfo& r : serverConversation(peer->uuid))
                server << r.id;
            QStringList stored = storedIds(peer->uuid);
            QCOMPARE(stored.size(), QSet<QString>(stored.begin(), stored.end()).size());
            std::sort(server.begin(), server.end());
            std::sort(stored.begin(), stored.end());
            QCOMPARE(stored.size(), server.size());
            QCOMPARE(stored, server);
        }
    }
};

QTEST_MAIN(tst_SyncKillRestart)
#include "tst_SyncKillRestart.moc"
