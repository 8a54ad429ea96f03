// The employee selector against a hub and stores of a small company: what each mode shows and
// remembers, how loaded records and picks become tags by mode and kind, and what OK hands back.
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "SelectorFixture.h"
#include "app/UserPaths.h"
#include "task/selectors/ES_AlreadyChosen.h"
#include "task/selectors/ES_AlreadyChosenItem.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/ES_EmployeeTab.h"
#include "task/selectors/ES_LatestContacts.h"
#include "task/selectors/ES_OrganizationStructure.h"

#include <QPushButton>

using Entries = QStringList; // "kind:id:name:mail" per tag, in panel order

namespace {

QString entryText(const ES_EmployeeDataStr& e) {
    return QStringLiteral("%1:%2:%3:%4").arg(int(e.empType)).arg(e.id, e.name, e.mail);
}

Entries panelOf(const ES_EmployeeSelect& s) {
    Entries out;
    for (const ES_EmployeeDataStr& e : s.chosenPanel()->chosenList())
        out << entryText(e);
    return out;
}

ES_EmployeeDataStr record(int kind, const QString& id, const QString& name = {}, const QString& mail = {}) {
    return ES_EmployeeDataStr{name, mail, id, ES_EmployeeType(kind)};
}

MyGroupInfo myList(const QString& id, const QString& name, const QString& company = "c1",
                   const QString& creator = "me") {
    MyGroupInfo g;
    g.id = id;
    g.name = name;
    g.compId = company;
    g.createId = creator;
    g.version = 1;
    return g;
}

} // namespace

Q_DECLARE_METATYPE(QList<ES_EmployeeDataStr>)

using Pick = QPair<int, QString>;
Q_DECLARE_METATYPE(QList<Pick>)

class tst_EmployeeSelect : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;

private slots:
    void initTestCase() {
        m_f = std::make_unique<SelectorFixture>();
        m_f->loadHub();
        QVERIFY(m_f->hub.hub->isInitFinished());
        QVERIFY(m_f->storeLists({myList("L1", "项目名单"), myList("L2", "他人的", "c1", "u1"),
                                 myList("L3", "别家的", "c9", "me")}));
        GroupMemberInfo a{"g1", "u2"}, b{"g1", "u5"};
        QVERIFY(m_f->hub.store->saveGroupMembers("g1", {a, b}));
        QVERIFY(m_f->setMailContacts({SelectorFixture::contact("x1", "li@partner.cn", "外部李"),
                                      SelectorFixture::contact("x2", "noname@partner.cn", QString())}));
    }
    void cleanupTestCase() { m_f.reset(); }
    void init() {
        QSettings(userFilePath(1), QSettings::IniFormat).clear();
        m_f->prompts.clear();
    }

    void chatTypeOfKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("chatType");
        QTest::newRow("person") << 0 << 10001;
        QTest::newRow("group") << 1 << 20001;
        QTest::newRow("custom list") << 2 << 0;
        QTest::newRow("department") << 3 << 20002;
        QTest::newRow("company") << 4 << 20002;
        QTest::newRow("mail contact") << 5 << 0;
        QTest::newRow("beyond") << 6 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void chatTypeOfKind() {
        QFETCH(int, kind);
        QFETCH(int, chatType);
        QCOMPARE(esEmployeeTypeToChatType(kind), chatType);
    }

    void modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<int>("firstTab");
        QTest::newRow("forward") << 1 << "选择转发对象" << QList<int>{1, 2, 4} << 1;
        QTest::newRow("task people") << 2 << "选择相关人员" << QList<int>{1, 3, 4} << 1;
        QTest::newRow("mail") << 3 << "选择相关人员" << QList<int>{0, 1, 3, 4} << 0;
    }
    void modes() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QList<int>, tabs);
        QFETCH(int, firstTab);
        ES_EmployeeSelect s(mode, m_f->stores());
        QCOMPARE(s.windowTitle(), title);
        QList<int> shown;
        for (int t = 0; t < 5; ++t)
            if (!s.tabBar()->button(t)->isHidden())
                shown << t;
        QCOMPARE(shown, tabs);
        QCOMPARE(int(s.tabBar()->currentTab()), firstTab);
        for (int t = 0; t < 5; ++t)
            QCOMPARE(!s.pageOf(t)->isHidden(), t == firstTab);
    }

    void lastTabIsRememberedPerMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::newRow("forward") << 1 << "ES_TransferObject";
        QTest::newRow("task people") << 2 << "ES_RelevantStaff";
        QTest::newRow("mail") << 3 << "ES_ECT";
    }
    void lastTabIsRememberedPerMode() {
        QFETCH(int, mode);
        QFETCH(QString, key);
        {
            ES_EmployeeSelect s(mode, m_f->stores());
            QSignalSpy switched(s.tabBar(), &ES_EmployeeTab::sigEmployeeTabSwitch);
            s.tabBar()->button(ES_TabLatestContacts)->click();
            QCOMPARE(switched.count(), 1);
            QVERIFY(!s.latestPage()->isHidden());
            QVERIFY(s.organizationPage()->isHidden());
        }
        QCOMPARE(QSettings(userFilePath(1), QSettings::IniFormat).value(key).toInt(), 4);
        ES_EmployeeSelect again(mode, m_f->stores());
        QCOMPARE(int(again.tabBar()->currentTab()), 4);
        // Another mode keeps its own default.
        ES_EmployeeSelect other(mode == 3 ? 1 : 3, m_f->stores());
        QCOMPARE(int(other.tabBar()->currentTab()), mode == 3 ? 1 : 0);
    }

    void storedTabTextThatIsNoNumberGivesTheDefault_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("tab");
        QTest::newRow("forward") << 1 << "ES_TransferObject"
                                 << "abc" << 1;
        QTest::newRow("task people") << 2 << "ES_RelevantStaff"
                                     << "abc" << 1;
        QTest::newRow("task people, empty") << 2 << "ES_RelevantStaff"
                                            << "" << 1;
        QTest::newRow("mail") << 3 << "ES_ECT"
                              << "x4" << 0;
        QTest::newRow("a number stays") << 2 << "ES_RelevantStaff"
                                        << "4" << 4;
    }
    void storedTabTextThatIsNoNumberGivesTheDefault() {
        QFETCH(int, mode);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, tab);
        QSettings(userFilePath(1), QSettings::IniFormat).setValue(key, stored);
        ES_EmployeeSelect s(mode, m_f->stores());
        QCOMPARE(int(s.tabBar()->currentTab()), tab);
        for (int t = 0; t < 5; ++t)
            QCOMPARE(s.pageOf(t)->isHidden(), t != tab);
        QVERIFY(!s.tabBar()->button(tab)->isHidden()); // a page the mode offers
    }

    void storedTabValuesOutOfRange() {
        QSettings(userFilePath(1), QSettings::IniFormat).setValue("ES_RelevantStaff", 7);
        ES_EmployeeSelect s(2, m_f->stores());
        for (int t = 0; t < 5; ++t) {
            QVERIFY(!s.tabBar()->button(t)->isChecked());
            QVERIFY(!s.pageOf(t)->isHidden());
        }
    }

    void loadedRecordsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<ES_EmployeeDataStr>>("records");
        QTest::addColumn<Entries>("panel");
        const QList<ES_EmployeeDataStr> every{record(0, "u1"), record(1, "g1"),
                                              record(2, "L1"), record(3, "d1"),
                                              record(4, "c1"), record(5, "x1", "外部李", "li@partner.cn")};
        QTest::newRow("forward takes kinds 0-4 as objects")
            << 1 << every
            << Entries{"0:u1:张伟:", "1:g1:项目讨论组:", "2:L1:项目名单:", "3:d1:研发部:", "4:c1:星河协同:"};
        QTest::newRow("task people takes persons only, once")
            << 2 << (every + QList<ES_EmployeeDataStr>{record(0, "u1", "别名"), record(0, "nobody")})
            << Entries{"0:u1:张伟:"};
        QTest::newRow("mail takes kind 5 as given")
            << 3
            << QList<ES_EmployeeDataStr>{record(5, "u2", "芳芳", "ff@x.cn"), record(0, "u1"),
                                         record(5, "u2", "again", "again@x.cn")}
            << Entries{"5:u2:芳芳:ff@x.cn"};
        QTest::newRow("forward drops unknown objects and foreign lists")
            << 1
            << QList<ES_EmployeeDataStr>{record(1, "nogroup"), record(2, "L2"), record(2, "L3"),
                                         record(3, "nodept")}
            << Entries{};
    }
    void loadedRecordsByMode() {
        QFETCH(int, mode);
        QFETCH(QList<ES_EmployeeDataStr>, records);
        QFETCH(Entries, panel);
        ES_EmployeeSelect s(mode, m_f->stores());
        s.setChosenEmployees({record(0, "u6"), record(5, "x2", "n", "m")}); // replaced below
        s.setChosenEmployees(records);
        QCOMPARE(panelOf(s), panel);
        QCOMPARE(s.chosenPanel()->countText(), QStringLiteral("已选择%1个").arg(panel.size()));
    }

    void picksExpandByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<Pick>>("picks");
        QTest::addColumn<Entries>("panel");
        QTest::newRow("forward: a group twice is one tag")
            << 1 << QList<Pick>{{1, "g1"}, {1, "g1"}} << Entries{"1:g1:项目讨论组:"};
        QTest::newRow("forward: a person and his department are two tags")
            << 1 << QList<Pick>{{0, "u1"}, {3, "d1"}} << Entries{"0:u1:张伟:", "3:d1:研发部:"};
        QTest::newRow("forward: an unknown person adds nothing")
            << 1 << QList<Pick>{{0, "ghost"}} << Entries{};
        QTest::newRow("forward: mail contacts are no forward target")
            << 1 << QList<Pick>{{5, "x1"}} << Entries{};
        QTest::newRow("people: a department, then one of its members again")
            << 2 << QList<Pick>{{3, "d2"}, {0, "u2"}} << Entries{"0:u2:王芳:", "0:u4:赵文:", "0:u5:Zoe:"};
        QTest::newRow("people: a group's stored members")
            << 2 << QList<Pick>{{1, "g1"}} << Entries{"0:u2:王芳:", "0:u5:Zoe:"};
        QTest::newRow("people: unknown ids add nothing")
            << 2 << QList<Pick>{{0, "ghost"}, {3, "nodept"}, {1, "nogroup"}, {5, "x1"}} << Entries{};
        QTest::newRow("mail: a department with addresses")
            << 3 << QList<Pick>{{3, "d2"}}
            << Entries{"5:u2:王芳:wangfang@demo.local", "5:u4:赵文:zhaowen@demo.local",
                       "5:u5:Zoe:zoe@demo.local"};
        QTest::newRow("mail: contacts, the nameless by address, each once")
            << 3 << QList<Pick>{{5, "x1"}, {5, "x2"}, {5, "x1"}, {5, "nocontact"}}
            << Entries{"5:x1:外部李:li@partner.cn", "5:x2:noname@partner.cn:noname@partner.cn"};
        QTest::newRow("mail: a person without address keeps an empty one")
            << 3 << QList<Pick>{{0, "u3"}} << Entries{"5:u3:李娜:"};
    }
    void picksExpandByMode() {
        QFETCH(int, mode);
        QFETCH(QList<Pick>, picks);
        QFETCH(Entries, panel);
        ES_EmployeeSelect s(mode, m_f->stores());
        for (const Pick& p : picks)
            s.chosenPanel()->slotEmployeeChoose(ES_EmployeeType(p.first), p.second);
        QCOMPARE(panelOf(s), panel);
    }

    void companyPickGivesEveryPersonOnce() {
        ES_EmployeeSelect s(2, m_f->stores());
        s.chosenPanel()->slotEmployeeChoose(ES_TypePerson, "u6");
        s.chosenPanel()->slotEmployeeChoose(ES_TypeCompany, "c1");
        QCOMPARE(s.chosenPanel()->chosenItems().size(), 7);
        QCOMPARE(panelOf(s).first(), QStringLiteral("0:u6:周思:"));
        // Removing one and picking the company again brings only that one back.
        s.chosenPanel()->slotDelAlreadyChosenItem("u3", ES_TypePerson);
        QTRY_COMPARE(s.chosenPanel()->chosenItems().size(), 6);
        s.chosenPanel()->slotEmployeeChoose(ES_TypeDepartment, "d11");
        QCOMPARE(s.chosenPanel()->chosenItems().size(), 7);
        QCOMPARE(panelOf(s).last(), QStringLiteral("0:u3:李娜:"));
    }

    // Addresses typed into a mail field come without id: each is its own recipient.
    void mailModeKeepsEveryTypedAddress() {
        ES_EmployeeSelect s(3, m_f->stores());
        s.setChosenEmployees({record(5, "", "", "a@x.cn"), record(5, "", "", "b@y.cn"),
                              record(5, "", "", "a@x.cn"), record(5, "x1", "外部李", "li@partner.cn")});
        QCOMPARE(panelOf(s), (Entries{"5:::a@x.cn", "5:::b@y.cn", "5:x1:外部李:li@partner.cn"}));
        QList<ES_EmployeeDataStr> got;
        connect(&s, &ES_EmployeeSelect::sigChosenEmployees, this,
                [&](QList<ES_EmployeeDataStr>& l) { got = l; });
        s.findChild<QPushButton*>("es_makeSurePb")->click();
        QStringList mails;
        for (const ES_EmployeeDataStr& e : got)
            mails << e.mail;
        QCOMPARE(mails, (QStringList{"a@x.cn", "b@y.cn", "li@partner.cn"}));
        // The remove button of the second typed address takes that one, not the first.
        s.chosenPanel()->chosenItems().at(1)->findChild<QPushButton*>("esaci_delPb")->click();
        QCOMPARE(panelOf(s), (Entries{"5:::a@x.cn", "5:x1:外部李:li@partner.cn"}));
        s.setChosenEmployees({record(5, "", "", "b@y.cn")});
        QCOMPARE(panelOf(s), (Entries{"5:::b@y.cn"}));
    }

    void mailModeKeepsLoadedRecordAgainstPickOfSamePerson() {
        ES_EmployeeSelect s(3, m_f->stores());
        s.setChosenEmployees({record(5, "u1", "伟哥", "given@x.cn")});
        s.chosenPanel()->slotEmployeeChoose(ES_TypePerson, "u1");
        QCOMPARE(panelOf(s), Entries{"5:u1:伟哥:given@x.cn"});
    }

    void customListMembersArriveFromTheirFetch() {
        QVERIFY(m_f->hub.store->saveMyGroupMembers(
            "L1", {MyGroupMemberInfo{"u1", "张伟", {}, 0}, MyGroupMemberInfo{"u2", "王芳", {}, 0}}));
        m_f->server.script(
            "/qtask/api//user/my_group/L9/members.json",
            HttpTestReply::json(SelectorData::reply(
                {{"result", 0},
                 {"count", 2},
                 {"list", QJsonArray{QJsonObject{{"uuid", "u2"}, {"nick_name", "王芳"}, {"status", 0}},
                                     QJsonObject{{"uuid", "u6"}, {"nick_name", "周思"}, {"status", 0}}}}})));
        m_f->server.script("/qtask/api//user/my_group/L8/members.json",
                           HttpTestReply::json(SelectorData::reply({{"result", 1}, {"msg", "名单不存在"}})));
        ES_EmployeeSelect s(2, m_f->stores());
        s.chosenPanel()->slotEmployeeChoose(ES_TypeUserdefinedRoll, "L1");
        QCOMPARE(s.chosenPanel()->chosenItems().size(), 0); // not at the click
        QTRY_VERIFY2(
            panelOf(s) == (Entries{"0:u1:张伟:", "0:u2:王芳:"}),
            qPrintable(m_f->promptTexts().join('|') + QString::number(m_f->server.requests().size())));
        s.chosenPanel()->slotEmployeeChoose(ES_TypeUserdefinedRoll, "L9");
        QTRY_COMPARE(panelOf(s), (Entries{"0:u1:张伟:", "0:u2:王芳:", "0:u6:周思:"}));
        s.chosenPanel()->slotEmployeeChoose(ES_TypeUserdefinedRoll, "L8");
        QTRY_COMPARE(m_f->promptTexts(), QStringList{"close:名单不存在"});
        QCOMPARE(s.chosenPanel()->chosenItems().size(), 3);
        QCOMPARE(s.chosenPanel()->countText(), QStringLiteral("已选择3个"));
    }

    void okHandsBackThePanelInOrder() {
        ES_EmployeeSelect s(1, m_f->stores());
        QSignalSpy released(&s, &ES_EmployeeSelect::sigRelease);
        QList<ES_EmployeeDataStr> got;
        int chosen = 0;
        connect(&s, &ES_EmployeeSelect::sigChosenEmployees, this, [&](QList<ES_EmployeeDataStr>& l) {
            got = l;
            ++chosen;
        });
        s.chosenPanel()->slotEmployeeChoose(ES_TypeDepartment, "d11");
        s.chosenPanel()->slotEmployeeChoose(ES_TypeGroup, "g2");
        s.chosenPanel()->slotEmployeeChoose(ES_TypePerson, "u2");
        s.findChild<QPushButton*>("es_makeSurePb")->click();
        QCOMPARE(chosen, 1);
        QStringList texts;
        for (const ES_EmployeeDataStr& e : got)
            texts << entryText(e);
        QCOMPARE(texts, (QStringList{"3:d11:前端组:", "1:g2:周会:", "0:u2:王芳:"}));
        QCOMPARE(released.count(), 0); // the window stays open
        s.chosenPanel()->slotDelAllChosenItem();
        s.findChild<QPushButton*>("es_makeSurePb")->click();
        QCOMPARE(chosen, 2);
        QVERIFY(got.isEmpty());
        QCOMPARE(s.chosenPanel()->countText(), QStringLiteral("已选择0个"));
        s.findChild<QPushButton*>("es_cancelPb")->click();
        QCOMPARE(released.count(), 1);
        QCOMPARE(chosen, 2);
    }

    void searchPicksMapToKinds_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<Entries>("panel");
        QTest::newRow("user") << 0 << "u1" << Entries{"0:u1:张伟:"};
        QTest::newRow("group") << 1 << "g1" << Entries{"1:g1:项目讨论组:"};
        QTest::newRow("department") << 2 << "d2" << Entries{"3:d2:市场部:"};
        QTest::newRow("custom list") << 3 << "L1" << Entries{"2:L1:项目名单:"};
        QTest::newRow("OA item is ignored") << 4 << "oa1" << Entries{};
    }
    void searchPicksMapToKinds() {
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(Entries, panel);
        ES_EmployeeSelect s(1, m_f->stores());
        s.slotAvailableMailAdd(type, id);
        QCOMPARE(panelOf(s), panel);
    }

    void tagLooksByKind() {
        ES_EmployeeSelect s(1, m_f->stores());
        s.chosenPanel()->slotEmployeeChoose(ES_TypePerson, "u1");
        s.chosenPanel()->slotEmployeeChoose(ES_TypeGroup, "g1");
        const auto items = s.chosenPanel()->chosenItems();
        QVERIFY(items.at(0)->findChild<QFrame*>("esaci_style_frame")->styleSheet().contains("#E5F3FF"));
        QVERIFY(items.at(1)->findChild<QFrame*>("esaci_style_frame")->styleSheet().contains("#D1F3D2"));
        ES_AlreadyChosenItem longName;
        longName.setItemData(QString(60, QChar(0x540d)), "id", {}, ES_TypePerson);
        QVERIFY(longName.shownText().endsWith(QChar(0x2026)));
    }
};

QTEST_MAIN(tst_EmployeeSelect)
#include "tst_EmployeeSelect.moc"
