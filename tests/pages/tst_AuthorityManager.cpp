// The user's authorities: the four replies in any order end in one state, failed replies keep the
// defaults and stay silent, the manager chain ends on a cyclic store, and granted users the
// directory does not know are left out.
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "pages/AuthorityManager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/org/OrgTestData.h"
#include "tests/org/OrgTestStore.h"
#include "tests/support/TestStores.h"

namespace {
// `store` answered for its kind while it lives.
template <class Store> class StoreOverride {
public:
    // The override hands back the store that was in force before, and that is what the destructor
    // puts back. Overrides can therefore nest, provided they end in reverse order.
    explicit StoreOverride(Store* store) : m_previous(TestStores::override(store)) {}
    ~StoreOverride() { TestStores::override(m_previous); }
    // A copy would restore the previous store a second time, possibly while another override is in
    // force.
    StoreOverride(const StoreOverride&) = delete;
    StoreOverride& operator=(const StoreOverride&) = delete;

private:
    Store* const m_previous;
};

// The name is derived from the code, so 100001 gives "a100001".
AuthorityRecord authorityCode(int code) {
    AuthorityRecord r;
    r.code = code;
    r.name = QStringLiteral("a%1").arg(code);
    return r;
}

// One reply of each query, successful or failed.
void deliver(AuthorityManager& m, char which, bool ok) {
    // A failed reply carries the same list as a successful one and differs in the error code
    // alone. The failure tests thereby prove that the list is ignored, not merely that it was
    // empty.
    const int error = ok ? 0 : 1;
    switch (which) {
    case 'g': {
        ActAuthGrantToMeRsp r;
        r.header.error = error;
        r.list = QStringList{QStringLiteral("u-boss"), QStringLiteral("u-peer")};
        m.slotGrantToMeInit(r);
        break;
    }
    case 'a': {
        ActAuthUserAuthRsp r;
        r.header.error = error;
        r.list = {authorityCode(100001), authorityCode(100009)};
        m.slotGetUserAuthInit(r);
        break;
    }
    case 'm': {
        ActAuthUserListRsp r;
        r.header.error = error;
        r.list = QStringList{QStringLiteral("u-admin")};
        m.slotGetUserListOfAuthInit(r);
        break;
    }
    case 'd': {
        ActAuthDocManagerListRsp r;
        r.header.error = error;
        // Contains "u-me", the session user set in initTestCase(), so a successful reply turns the
        // document manager right on.
        r.list = QStringList{QStringLiteral("u-other"), QStringLiteral("u-me")};
        m.slotGetDocManagerListOfAuthInit(r);
        break;
    }
    }
}

// Puts the whole state into one string, so a single comparison covers the four replies and a
// failure prints all of it. The flag goes in by a separate arg() because the call with several
// arguments takes strings only; it appears as 0 or 1.
QString stateOf(const AuthorityManager& m) {
    QStringList codes;
    for (const AuthorityRecord& r : m.authorities())
        codes << QString::number(r.code);
    return QStringLiteral("granted=%1 codes=%2 admins=%3 doc=%4")
        .arg(m.grantedToMe().join(','), codes.join(','), m.admins().join(','))
        .arg(m.hasDocManagerAuth());
}
} // namespace

class tst_AuthorityManager : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void initTestCase() {
        // Both session ids are set to the same user, before a manager is built.
        setApiUserId(QStringLiteral("u-me"));
        setUserId(QStringLiteral("u-me"));
    }
    void repliesInAnyOrderGiveOneState();
    void failuresKeepDefaultsAndEmitNothing();
    void docListWithoutUserStillReports();
    void questions_data();
    void questions();
    void managerChain_data();
    void managerChain();
    void authorizedUsersWithoutDirectory();
    void unknownGrantedIdsDropped();
};

void tst_AuthorityManager::repliesInAnyOrderGiveOneState() {
    QString order = QStringLiteral("adgm");
    // next_permutation() returns false after the last order in sorting sequence, so the loop
    // visits all orders only if it starts from the sorted one.
    std::sort(order.begin(), order.end());
    QString first;
    int orders = 0;
    do {
        // A new manager for each order, so nothing from the previous round can complete the state.
        AuthorityManager m(m_stores);
        QSignalSpy auth(&m, &AuthorityManager::authGetFinish);
        // This signal passes a non-const reference, so a lambda collects its values where the
        // other signals use a QSignalSpy.
        QStringList adminsSent;
        connect(&m, &AuthorityManager::adminsGetFinish, this,
                [&adminsSent](QStringList& a) { adminsSent << a; });
        QSignalSpy grants(&m, &AuthorityManager::sigGetGrantUserFinish);
        QSignalSpy doc(&m, &AuthorityManager::sigHaveDocManagerAuth);
        for (QChar c : order)
            deliver(m, c.toLatin1(), true);
        const QString state = stateOf(m);
        if (first.isEmpty())
            first = state;
        QCOMPARE(state, first);
        QCOMPARE(adminsSent, QStringList{QStringLiteral("u-admin")});
        // Four replies give four signals: one for the admins, checked above, and three seen by the
        // spies together.
        QCOMPARE(auth.count() + grants.count() + doc.count(), 3);
        QCOMPARE(doc.at(0).at(0).toBool(), true);
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    // Four distinct letters have 4 * 3 * 2 * 1 = 24 orders.
    QCOMPARE(orders, 24);
    // The loop compares the orders with one another; this fixes what the common state has to be.
    QCOMPARE(first, QStringLiteral("granted=u-boss,u-peer codes=100001,100009 admins=u-admin doc=1"));
}

void tst_AuthorityManager::failuresKeepDefaultsAndEmitNothing() {
    AuthorityManager m(m_stores);
    QSignalSpy auth(&m, &AuthorityManager::authGetFinish);
    int admins = 0;
    connect(&m, &AuthorityManager::adminsGetFinish, this, [&admins](QStringList&) { ++admins; });
    QSignalSpy grants(&m, &AuthorityManager::sigGetGrantUserFinish);
    QSignalSpy doc(&m, &AuthorityManager::sigHaveDocManagerAuth);
    for (char c : {'g', 'a', 'm', 'd'})
        deliver(m, c, false);
    // Counts cannot be negative, so a sum of 0 means that none of the four signals was sent.
    QCOMPARE(auth.count() + admins + grants.count() + doc.count(), 0);
    QCOMPARE(stateOf(m), QStringLiteral("granted= codes= admins= doc=0"));
    // The failed replies did list 100001 and "u-boss", so these answers show that nothing was
    // taken over.
    QVERIFY(!m.hasAuthorityType(100001));
    QVERIFY(!m.hasAuthority(QStringLiteral("u-boss")));

    // A failure after a success keeps what the success brought.
    deliver(m, 'a', true);
    deliver(m, 'a', false);
    QVERIFY(m.hasAuthorityType(100001));
    // The count stays at the one signal of the success; the failure after it added none.
    QCOMPARE(auth.count(), 1);
}

void tst_AuthorityManager::docListWithoutUserStillReports() {
    AuthorityManager m(m_stores);
    QSignalSpy doc(&m, &AuthorityManager::sigHaveDocManagerAuth);
    ActAuthDocManagerListRsp r;
    r.header.error = 0;
    // Two near misses: "U-ME" differs from the session user in case, "u-me2" by a longer ending.
    // Ids have to match exactly.
    r.list = QStringList{QStringLiteral("U-ME"), QStringLiteral("u-me2")};
    m.slotGetDocManagerListOfAuthInit(r);
    // A successful reply is announced even when the answer is no, so a listener can tell "no" from
    // "not answered yet".
    QCOMPARE(doc.count(), 1);
    QCOMPARE(doc.at(0).at(0).toBool(), false);
    QVERIFY(!m.hasDocManagerAuth());
}

// The first word of a question picks the method and the rest is its argument. The expected values
// rest on the lists that deliver() sends.
void tst_AuthorityManager::questions_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("expected");
    QTest::newRow("held code") << "type 100009" << true;
    QTest::newRow("code not held") << "type 100003" << false;
    QTest::newRow("granted user") << "grant u-boss" << true;
    QTest::newRow("grant differs in case") << "grant U-BOSS" << false;
    QTest::newRow("admin") << "admin u-admin" << true;
    // "u-me" is among the document managers in the replies but not among the admins, so the two
    // lists must not be mixed.
    QTest::newRow("not admin") << "admin u-me" << false;
}

void tst_AuthorityManager::questions() {
    QFETCH(QString, question);
    QFETCH(bool, expected);
    AuthorityManager m(m_stores);
    for (char c : {'g', 'a', 'm', 'd'})
        deliver(m, c, true);
    const QString kind = question.section(' ', 0, 0);
    // Takes everything after the first space, so an argument could itself contain spaces.
    const QString arg = question.section(' ', 1);
    bool got = false;
    if (kind == QLatin1String("type"))
        got = m.hasAuthorityType(arg.toInt());
    else if (kind == QLatin1String("grant"))
        got = m.hasAuthority(arg);
    else
        got = m.isAdmin(arg);
    QCOMPARE(got, expected);
}

void tst_AuthorityManager::managerChain_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("expected");
    // u1 → u2 → u3 → u4 → u2 (a cycle), u5's record of its manager is deleted.
    QTest::newRow("direct manager") << "u1"
                                    << "u2" << true;
    QTest::newRow("two levels up") << "u1"
                                   << "u3" << true;
    // u3 leads to u4 and then to u2, so the answer is found by going round the cycle, in two
    // steps.
    QTest::newRow("inside the cycle") << "u3"
                                      << "u2" << true;
    // The walk goes u2, u3, u4 and is back at u2 without meeting u9. It has to recognise the
    // repeat and answer false; following the links blindly would never end.
    QTest::newRow("cycle without the other ends") << "u1"
                                                  << "u9" << false;
    QTest::newRow("downwards is no manager") << "u2"
                                             << "u1" << false;
    QTest::newRow("self") << "u1"
                          << "u1" << false;
    QTest::newRow("empty user") << ""
                                << "u2" << false;
    QTest::newRow("empty other") << "u1"
                                 << "" << false;
    // u5 names u1 as manager, but that record is marked deleted and must not count as a link.
    QTest::newRow("deleted relation ignored") << "u5"
                                              << "u1" << false;
}

void tst_AuthorityManager::managerChain() {
    QFETCH(QString, user);
    QFETCH(QString, other);
    QFETCH(bool, expected);
    using namespace OrgTestData;
    // Declared before the override and the manager, so it is destroyed last: the manager goes
    // first, then the override is taken back, and no query can reach a destroyed store.
    OrgTestStore store;
    // rel() takes the user first and the manager second; the true in the last entry marks the
    // relation as deleted.
    QVERIFY(store->applyOrgSync(batch(
        {}, {}, {},
        {rel("u1", "u2"), rel("u2", "u3"), rel("u3", "u4"), rel("u4", "u2"), rel("u5", "u1", true)}, 1)));
    // The store is answered for its kind while the check runs.
    const StoreOverride<DBOrg> given(store.get());
    AuthorityManager m(m_stores);
    QCOMPARE(m.isManagerOf(user, other), expected);
}

void tst_AuthorityManager::authorizedUsersWithoutDirectory() {
    AuthorityManager m(m_stores);
    deliver(m, 'g', true);
    // Without a directory no granted id is known: none is returned.
    QVERIFY(m.authorizedUsers().isEmpty());
    // instance() has to give the manager that the test built itself, not a separate one.
    QCOMPARE(AuthorityManager::instance(), &m);
}

void tst_AuthorityManager::unknownGrantedIdsDropped() {
    using namespace OrgTestData;
    HubFixture f;
    // The directory is written with "u-boss" before "u-third", the reverse of the grant list
    // below, so the result shows which order wins.
    QVERIFY(f.write(batch({}, {person("u-boss", "甲"), person("u-third", "丙")}, {}, {}, 1)));
    f.loaded();
    AuthorityManager m(m_stores);
    ActAuthGrantToMeRsp r;
    r.header.error = 0;
    r.list = QStringList{QStringLiteral("u-third"), QStringLiteral("u-gone"), QStringLiteral("u-boss")};
    m.slotGrantToMeInit(r);
    QStringList ids;
    for (Im_UserItemData* u : m.authorizedUsers())
        ids << u->id();
    // The order of the grants is kept and "u-gone" is left out, since the directory has no such
    // person.
    QCOMPARE(ids, (QStringList{"u-third", "u-boss"}));
    // The grant itself survives: the directory filters the list of users, not the question whether
    // an id has granted.
    QVERIFY(m.hasAuthority(QStringLiteral("u-gone")));
}

QTEST_MAIN(tst_AuthorityManager)
#include "tst_AuthorityManager.moc"
