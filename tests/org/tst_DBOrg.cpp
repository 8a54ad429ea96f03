// The organisation store file: schema, rebuilds, versions and the synchronisation write.
#include <QTest>

#include "OrgTestData.h"
#include "OrgTestStore.h"

using namespace OrgTestData;

Q_DECLARE_METATYPE(QList<OrgSyncData>)

class tst_DBOrg : public QObject {
    Q_OBJECT
private slots:
    void freshFileHasFourteenTablesAtVersion15();
    void otherVersionsRebuildEmpty_data();
    void otherVersionsRebuildEmpty();
    void tableVersionIsInsertedThenUpdated();
    void versionReadKeepsOtherEntries();
    void syncBatches_data();
    void syncBatches();
    void resyncedPersonLosesUnsyncedColumns();
    void failingInsertMidBatchChangesNothing();
    void companyIsTheOnlyRow();
    void updatePersonWritesNoNewRows();
    void openStatesAreReplaced();
};

void tst_DBOrg::freshFileHasFourteenTablesAtVersion15() {
    OrgTestStore store;
    QMap<QString, int> versions;
    store->getTableVersions(versions);
    QVERIFY(versions.isEmpty());
    const QStringList tables = store.rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name!='DB_VER' ORDER BY rowid"));
    QCOMPARE(tables, (QStringList{"COMPANY", "DEPT", "PERSON", "DEPT_MEM", "DEPT_OPEN", "GROUP_VER",
                                  "GROUP_LIST", "GROUP_DETAIL", "GROUP_MEM", "USER_REL", "ORG_VERSION",
                                  "APP_INFO_LIST", "MY_GROUP_LIST", "MY_GROUP_MEMBERS_LIST"}));
    QCOMPARE(store.rows(QStringLiteral("SELECT VERSION FROM DB_VER")), QStringList{"15"});
}

void tst_DBOrg::otherVersionsRebuildEmpty_data() {
    QTest::addColumn<int>("oldVersion");
    QTest::addColumn<QStringList>("dropFirst");
    QTest::newRow("older") << 14 << QStringList();
    QTest::newRow("newer") << 16 << QStringList();
    QTest::newRow("older, tables missing")
        << 14 << QStringList{"DROP TABLE USER_REL", "DROP TABLE GROUP_MEM"};
}

void tst_DBOrg::otherVersionsRebuildEmpty() {
    QFETCH(int, oldVersion);
    QFETCH(QStringList, dropFirst);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("en_org.db"));
    {
        DBOrg old(QStringLiteral("_org_old_"), path, QStringLiteral("k3y"), oldVersion);
        QVERIFY(
            old.applyOrgSync(batch({dept("d1", "c", "部")}, {person("u1", "甲")}, {mem("u1", "d1")}, {}, 4)));
        const QString conn = old.open();
        for (const QString& s : dropFirst)
            QVERIFY(old.Update(conn, s));
        SqliteHelperV2::close(conn);
        SqliteHelperV2::closeThreadConnections();
    }
    DBOrg store(QStringLiteral("_org_new_"), path, QStringLiteral("k3y"));
    QMap<QString, int> versions;
    store.getTableVersions(versions);
    QVERIFY(versions.isEmpty());
    QCOMPARE(treeDump(store), QStringList());
    QList<DeptInfo> depts;
    store.getDeptsOfUser(QStringLiteral("u1"), depts);
    QVERIFY(depts.isEmpty());
    // Every table is back, the missing ones included, and usable.
    QVERIFY(store.applyOrgSync(batch({}, {}, {}, {rel("u2", "u1")}, 1)));
    const QString conn = store.open();
    QCOMPARE(store.GetOneObj(conn, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'"))
                 .toInt(),
             15);
    QCOMPARE(store.GetOneObj(conn, QStringLiteral("SELECT VERSION FROM DB_VER")).toInt(), 15);
    QCOMPARE(store.GetOneObj(conn, QStringLiteral("SELECT count(*) FROM USER_REL")).toInt(), 1);
    SqliteHelperV2::close(conn);
}

void tst_DBOrg::tableVersionIsInsertedThenUpdated() {
    OrgTestStore store;
    const QString conn = store->open();
    QVERIFY(!conn.isEmpty());
    QVERIFY(SqliteHelperV2::transaction(conn));
    QVERIFY(store->saveTableVersion(conn, QStringLiteral("DEPT"), 3));
    QVERIFY(store->saveTableVersion(conn, QStringLiteral("DEPT"), 8));
    QVERIFY(store->saveTableVersion(conn, QStringLiteral("it's"), -1));
    QVERIFY(SqliteHelperV2::commit(conn));
    SqliteHelperV2::close(conn);
    QCOMPARE(store.rows(QStringLiteral("SELECT TABLENAME,VERSION FROM ORG_VERSION ORDER BY TABLENAME")),
             (QStringList{"DEPT|8", "it's|-1"}));
}

void tst_DBOrg::versionReadKeepsOtherEntries() {
    OrgTestStore store;
    QVERIFY(store.exec({"INSERT INTO ORG_VERSION VALUES('PERSON', 12)"}));
    QMap<QString, int> versions{{"PERSON", 1}, {"OTHER", 5}};
    store->getTableVersions(versions);
    QCOMPARE(versions, (QMap<QString, int>{{"PERSON", 12}, {"OTHER", 5}}));
}

void tst_DBOrg::syncBatches_data() {
    QTest::addColumn<QList<OrgSyncData>>("batches");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty lists store the four versions")
        << QList<OrgSyncData>{batch({}, {}, {}, {}, 7)}
        << QStringList{"V DEPT=7", "V DEPT_MEM=7", "V PERSON=7", "V USER_REL=7"};

    OrgSyncData first =
        batch({dept("d1", "c", "总部"), dept("d2", "d1", "研发")}, {person("u2", "乙"), person("u1", "甲")},
              {mem("u1", "d1"), mem("u2", "d2"), mem("u2", "d1", false)}, {rel("u2", "u1")}, 5);
    QTest::newRow("one batch; persons come back ordered by id") << QList<OrgSyncData>{first}
                                                                << QStringList{"D d1<c 总部 v1",
                                                                               "D d2<d1 研发 v1",
                                                                               "P u1 甲 first= mgr= v1",
                                                                               "P u2 乙 first= mgr=u1 v1",
                                                                               "M u1@d1 main",
                                                                               "M u2@d1",
                                                                               "M u2@d2 main",
                                                                               "V DEPT=5",
                                                                               "V DEPT_MEM=5",
                                                                               "V PERSON=5",
                                                                               "V USER_REL=5"};

    OrgSyncData deletions = batch({dept("d2", "d1", "研发", 2, true)}, {person("u2", "乙", 2, true)},
                                  {mem("u2", "d2", true, true)}, {rel("u2", "u1", true)}, 6);
    QTest::newRow("deleted marks: department and membership leave the tree, person stays")
        << QList<OrgSyncData>{first, deletions}
        << QStringList{"D d1<c 总部 v1",
                       "P u1 甲 first= mgr= v1",
                       "P u2 乙 first= mgr= v2 deleted",
                       "M u1@d1 main",
                       "M u2@d1",
                       "V DEPT=6",
                       "V DEPT_MEM=6",
                       "V PERSON=6",
                       "V USER_REL=6"};

    OrgSyncData twice =
        batch({dept("d1", "c", "旧名", 1), dept("d1", "c", "新名", 2)},
              {person("u1", "旧", 1), person("u1", "新", 2)}, {mem("u1", "d1", false), mem("u1", "d1", true)},
              {rel("u1", "x"), rel("u1", "y")}, 2);
    QTest::newRow("a key twice in one batch keeps the later record")
        << QList<OrgSyncData>{twice} << QStringList{"D d1<c 新名 v2", "P u1 新 first= mgr=y v2",
                                                    "M u1@d1 main",   "V DEPT=2",
                                                    "V DEPT_MEM=2",   "V PERSON=2",
                                                    "V USER_REL=2"};

    const QString hostile = QStringLiteral("O'Brien \"%2\" %1; DROP TABLE DEPT;-- 张三 😀");
    QTest::newRow("hostile text is stored as it is")
        << QList<OrgSyncData>{batch({dept("d'1", "c", hostile)}, {person("u%1", hostile)},
                                    {mem("u%1", "d'1")}, {rel("u%1", "m'1")}, 1)}
        << QStringList{"D d'1<c " + hostile + " v1",
                       "P u%1 " + hostile + " first= mgr=m'1 v1",
                       "M u%1@d'1 main",
                       "V DEPT=1",
                       "V DEPT_MEM=1",
                       "V PERSON=1",
                       "V USER_REL=1"};

    OrgSyncData older = batch({dept("d3", "c", "新部门", 3)}, {}, {}, {}, 2);
    older.deptVersion = 3;
    older.personVersion = -1;
    QTest::newRow("no version goes below the stored one")
        << QList<OrgSyncData>{batch({}, {}, {}, {}, 9), older}
        << QStringList{"D d3<c 新部门 v3", "V DEPT=9", "V DEPT_MEM=9", "V PERSON=9", "V USER_REL=9"};
}

void tst_DBOrg::syncBatches() {
    QFETCH(QList<OrgSyncData>, batches);
    QFETCH(QStringList, expected);
    OrgTestStore store;
    for (const OrgSyncData& b : batches)
        QVERIFY(store->applyOrgSync(b));
    QCOMPARE(treeDump(*store), expected);
}

void tst_DBOrg::resyncedPersonLosesUnsyncedColumns() {
    OrgTestStore store;
    PersonInfo p = person("u1", "甲");
    p.birthday = QDateTime::fromMSecsSinceEpoch(86400000LL * 9000);
    QVERIFY(store->applyOrgSync(batch({}, {p}, {}, {rel("u1", "m1")}, 1)));
    PersonInfo edited;
    QVERIFY(store->getPerson(QStringLiteral("u1"), edited));
    edited.firstName = QStringLiteral("名");
    edited.lastName = QStringLiteral("姓");
    edited.homeAddr = QStringLiteral("家");
    edited.weixin = QStringLiteral("wx");
    edited.qq = QStringLiteral("qq");
    edited.areaId = QStringLiteral("a1");
    edited.createDate = QDateTime::fromMSecsSinceEpoch(1000);
    edited.updateDate = QDateTime::fromMSecsSinceEpoch(2000);
    QVERIFY(store->updatePerson(edited));
    QCOMPARE(
        store.rows("SELECT FIRST_NAME,LAST_NAME,HOME_ADDR,WEIXIN,QQ,AREA_ID,CREATE_DATE,UPDATE_DATE,BIRTHDAY "
                   "FROM PERSON"),
        QStringList{"名|姓|家|wx|qq|a1|1000|2000|777600000000"});

    QVERIFY(store->applyOrgSync(batch({}, {person("u1", "甲", 2)}, {}, {}, 2)));
    QCOMPARE(store.rows("SELECT "
                        "FIRST_NAME,LAST_NAME,HOME_ADDR,WEIXIN,QQ,AREA_ID,CREATE_DATE,UPDATE_DATE,BIRTHDAY,"
                        "VERSION FROM PERSON"),
             QStringList{"~|~|~|~|~|~|~|~|~|2"});
    PersonInfo again;
    QVERIFY(store->getPerson(QStringLiteral("u1"), again));
    QVERIFY(!again.birthday.isValid());
    QCOMPARE(again.managerId, QStringLiteral("m1"));
}

void tst_DBOrg::failingInsertMidBatchChangesNothing() {
    OrgTestStore store;
    QVERIFY(store->applyOrgSync(
        batch({dept("d1", "c", "总部")}, {person("u1", "甲")}, {mem("u1", "d1")}, {}, 5)));
    QVERIFY(store.exec({"CREATE TRIGGER refuse BEFORE INSERT ON PERSON WHEN NEW.ID='bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"}));
    const QStringList before = treeDump(*store);

    OrgSyncData next = batch({dept("d1", "c", "改名", 2), dept("d2", "d1", "新")},
                             {person("u1", "改", 2), person("bad", "坏"), person("u3", "丙")},
                             {mem("u3", "d2")}, {rel("u3", "u1")}, 9);
    QVERIFY(!store->applyOrgSync(next));
    QCOMPARE(treeDump(*store), before);

    // The next synchronisation, asking from the old versions, still gets every row in.
    QVERIFY(store.exec({"DROP TRIGGER refuse"}));
    QVERIFY(store->applyOrgSync(next));
    QCOMPARE(treeDump(*store).filter(QStringLiteral("V ")),
             (QStringList{"V DEPT=9", "V DEPT_MEM=9", "V PERSON=9", "V USER_REL=9"}));
}

void tst_DBOrg::companyIsTheOnlyRow() {
    OrgTestStore store;
    CompanyInfo c;
    QVERIFY(!store->getCompany(c));
    QCOMPARE(c.uuid, QString());

    CompanyInfo first;
    first.uuid = QStringLiteral("c1");
    first.full_name = QStringLiteral("第一");
    QVERIFY(store->saveCompany(first));
    CompanyInfo second;
    second.uuid = QStringLiteral("c2");
    second.full_name = QStringLiteral("O'Neil & 子 %1");
    second.creator = QStringLiteral("u-0001");
    second.contact = QStringLiteral("联系人");
    second.tel = QStringLiteral("010");
    second.address = QStringLiteral("地址");
    second.capital = QStringLiteral("100万");
    second.member_num = 12;
    second.create_date = QDateTime::fromMSecsSinceEpoch(123456789);
    second.is_delete = true;
    second.version = 4;
    QVERIFY(store->saveCompany(second));
    QCOMPARE(store.rows("SELECT count(*) FROM COMPANY"), QStringList{"1"});

    CompanyInfo read;
    read.logo_file = QStringLiteral("kept");
    QVERIFY(store->getCompany(read));
    QCOMPARE(read.uuid, second.uuid);
    QCOMPARE(read.full_name, second.full_name);
    QCOMPARE(read.creator, second.creator);
    QCOMPARE(read.contact, second.contact);
    QCOMPARE(read.tel, second.tel);
    QCOMPARE(read.address, second.address);
    QCOMPARE(read.capital, second.capital);
    QCOMPARE(read.member_num, 12);
    QCOMPARE(read.create_date, second.create_date);
    QVERIFY(!read.last_up_date.isValid());
    QVERIFY(read.is_delete);
    QCOMPARE(read.version, 4);
    QCOMPARE(read.logo_file, QStringLiteral("kept"));
}

void tst_DBOrg::updatePersonWritesNoNewRows() {
    OrgTestStore store;
    PersonInfo stranger = person("nobody", "无");
    stranger.managerId = QStringLiteral("m");
    QVERIFY(store->updatePerson(stranger));
    QCOMPARE(store.rows("SELECT (SELECT count(*) FROM PERSON) + (SELECT count(*) FROM USER_REL)"),
             QStringList{"0"});
}

void tst_DBOrg::openStatesAreReplaced() {
    OrgTestStore store;
    QVERIFY(store->applyOrgSync(batch({dept("d1", "c", "一"), dept("d2", "c", "二")}, {}, {}, {}, 1)));
    QVERIFY(store->saveDeptOpenStates({{"d1", true}, {"d2", false}}));
    QHash<QString, bool> states;
    QVERIFY(store->getDeptOpenStates(states));
    QCOMPARE(states, (QHash<QString, bool>{{"d1", true}, {"d2", false}}));
    QCOMPARE(treeDump(*store).filter(QStringLiteral("D ")),
             (QStringList{"D d1<c 一 v1 open", "D d2<c 二 v1"}));
    QVERIFY(store->saveDeptOpenStates({}));
    QCOMPARE(store.rows("SELECT count(*) FROM DEPT_OPEN"), QStringList{"0"});
}

QTEST_GUILESS_MAIN(tst_DBOrg)
#include "tst_DBOrg.moc"
