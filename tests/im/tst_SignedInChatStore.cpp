// The signed-in user's chat record store: before sign-in there is none, and asking for it does
// not fix the process's store to an empty path; after sign-in it is the user's own file.
#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/support/TestStores.h"

#include <QFile>
#include <QTest>

class tst_SignedInChatStore : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void beforeSignInNothingAndNoStore();
    void afterSignInTheUsersStore();
};

void tst_SignedInChatStore::beforeSignInNothingAndNoStore() {
    setUserId(QString());
    setApiUserId(QString());
    QVERIFY(!DBManager::instance()->chatRecordDb());
}

void tst_SignedInChatStore::afterSignInTheUsersStore() {
    setUserId(QStringLiteral("u-hooks"));
    setApiUserId(QStringLiteral("u-hooks"));
    DBChatRecord* store = DBManager::instance()->chatRecordDb();
    QVERIFY(store);
    MsgSendInfo r;
    r.id = QStringLiteral("m1");
    r.tempId = QStringLiteral("m1");
    r.chatObjectId = QStringLiteral("peer");
    r.senderId = QStringLiteral("peer");
    r.body = QStringLiteral("你好");
    r.version = 41;
    r.isSendSucc = true;
    QVERIFY(store->insertRecord(1, r));
    int count = 0;
    QVERIFY(store->getRecordCount(1, QStringLiteral("peer"), count));
    QCOMPARE(count, 1);
    QVERIFY(store->setReadedByIds(1, {QStringLiteral("m1")}));
    MsgSendInfo back;
    QVERIFY(DBManager::instance()->chatRecordDb()->getLastRecord(1, QStringLiteral("peer"), back));
    QVERIFY(back.isReaded);
    QVERIFY(QFile::exists(DBManager::perUserDbPath(DBFile::ChatRecord)));
}

QTEST_GUILESS_MAIN(tst_SignedInChatStore)
#include "tst_SignedInChatStore.moc"
