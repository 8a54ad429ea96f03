// The chat helpers' store hooks reach the signed-in user's chat record store, and before sign-in
// they answer nothing without fixing the process's store to an empty path.
#include "app/ChatStoreHooks.h"
#include "app/SessionValues.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"

#include <QFile>
#include <QTest>

class tst_ChatStoreHooks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order they are declared, and the second case needs to come
    // after this one: both share one process, so it also shows that the early calls left the store
    // usable.
    void beforeSignInNothingAndNoStore();
    void afterSignInTheUsersStore();
};

void tst_ChatStoreHooks::beforeSignInNothingAndNoStore() {
    setUserId(QString());
    setApiUserId(QString());
    DBChatRecord::installHubLookup();
    const ChatStoreHooks& hooks = ChatStoreHooks::instance();
    // No real count is -1, so the check below can tell an untouched output from one that was set
    // to 0.
    int count = -1;
    QVERIFY(!hooks.getRecordCount(1, QStringLiteral("peer"), &count));
    QCOMPARE(count, -1);
    MsgSendInfo r;
    r.id = QStringLiteral("m1");
    QVERIFY(!hooks.insertRecord(1, r));
}

void tst_ChatStoreHooks::afterSignInTheUsersStore() {
    setUserId(QStringLiteral("u-hooks"));
    setApiUserId(QStringLiteral("u-hooks"));
    const ChatStoreHooks& hooks = ChatStoreHooks::instance();
    MsgSendInfo r;
    r.id = QStringLiteral("m1");
    r.tempId = QStringLiteral("m1");
    r.chatObjectId = QStringLiteral("peer");
    r.senderId = QStringLiteral("peer");
    r.body = QStringLiteral("你好");
    r.version = 41;
    r.isSendSucc = true;
    QVERIFY(hooks.insertRecord(1, r));
    int count = 0;
    QVERIFY(hooks.getRecordCount(1, QStringLiteral("peer"), &count));
    QCOMPARE(count, 1);
    QVERIFY(hooks.setReadedByIds(1, {QStringLiteral("m1")}));
    MsgSendInfo back;
    // Reads through DBManager instead of the hooks, which proves that the hooks wrote to the store
    // the rest of the program uses and not to one of their own.
    QVERIFY(DBManager::instance()->chatRecordDb()->getLastRecord(1, QStringLiteral("peer"), back));
    QVERIFY(back.isReaded);
    QVERIFY(QFile::exists(DBManager::perUserDbPath(DBFile::ChatRecord)));
}

QTEST_GUILESS_MAIN(tst_ChatStoreHooks)
#include "tst_ChatStoreHooks.moc"
