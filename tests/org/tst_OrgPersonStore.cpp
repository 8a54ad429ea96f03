// The account actions' person store on the organisation store: a person reads back with the
// manager of the store, a refresh writes the profile fields and leaves what the store does not
// hold, and a person the store does not hold is not found but still gets the stored manager.
#include <QtTest>

#include <memory>

#include "OrgTestData.h"
#include "OrgTestStore.h"
#include "login/UserRecords.h"
#include "org/OrgPersonStore.h"
#include "tests/support/TestStores.h"

class tst_OrgPersonStore : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    std::unique_ptr<OrgTestStore> m_store;

private slots:
    void init() {
        using namespace OrgTestData;
        m_store = std::make_unique<OrgTestStore>();
        // u3 has a manager row but no person row, as after a partial synchronisation.
        QVERIFY(m_store->get()->applyOrgSync(
            batch({dept("d1", QString(), QStringLiteral("总部"))},
                  {person("u1", QStringLiteral("张三")), person("u2", QStringLiteral("李四"))},
                  {mem("u1", "d1"), mem("u2", "d1")}, {rel("u2", "u1"), rel("u3", "u1")})));
        TestStores::override<DBOrg>(m_store->get());
    }
    void cleanup() {
        TestStores::override<DBOrg>(nullptr);
        m_store.reset();
    }

    void readsPersonAndManager_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("manager");
        QTest::newRow("with a manager") << "u2" << true << "李四"
                                        << "u1";
        QTest::newRow("without a manager") << "u1" << true << "张三" << QString();
        QTest::newRow("manager row only") << "u3" << false << "旧名"
                                          << "u1";
        QTest::newRow("unknown") << "nobody" << false << "旧名" << QString();
    }
    void readsPersonAndManager() {
        QFETCH(QString, id);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QFETCH(QString, manager);
        UserInfo user;
        user.nick_name = QStringLiteral("旧名");
        user.manager_id = QStringLiteral("stale");
        user.login_name = QStringLiteral("own.login");
        QCOMPARE(OrgPersonStore(m_stores).getPerson(id, user), found);
        QCOMPARE(user.nick_name, name);
        QCOMPARE(user.manager_id, manager);
        QCOMPARE(user.filled, 1);
        QCOMPARE(user.login_name, QStringLiteral("own.login")); // not the store's
    }

    void refreshWritesTheProfileAndKeepsTheManager() {
        OrgPersonStore people(m_stores);
        UserInfo user;
        QVERIFY(people.getPerson(QStringLiteral("u2"), user));
        user.nick_name = QStringLiteral("李'四\"; DROP TABLE PERSON;--");
        user.signature = QStringLiteral("签名 100% 😀");
        user.phone = QStringLiteral("0571-1234");
        QVERIFY(people.updatePerson(user));

        UserInfo again;
        QVERIFY(people.getPerson(QStringLiteral("u2"), again));
        QCOMPARE(again.nick_name, user.nick_name);
        QCOMPARE(again.signature, user.signature);
        QCOMPARE(again.phone, user.phone);
        QCOMPARE(again.manager_id, QStringLiteral("u1"));
        UserInfo other;
        QVERIFY(people.getPerson(QStringLiteral("u1"), other));
        QCOMPARE(other.nick_name, QStringLiteral("张三"));
    }
};

QTEST_GUILESS_MAIN(tst_OrgPersonStore)
#include "tst_OrgPersonStore.moc"
