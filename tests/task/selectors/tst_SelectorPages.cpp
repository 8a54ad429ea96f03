// The selector's source pages over a small company: the organisation tree and its click rules,
// the groups page's rows and order, the recent contacts with their limit and codes, and the
// external mail contacts.
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "SelectorFixture.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"
#include "task/selectors/ES_ExternalContact.h"
#include "task/selectors/ES_ExternalContactItem.h"
#include "task/selectors/ES_Group.h"
#include "task/selectors/ES_GroupItem.h"
#include "task/selectors/ES_LatestContacts.h"
#include "task/selectors/ES_LatestContactsItem.h"
#include "task/selectors/ES_OrganizationStructure.h"
#include "ui/frame/InteractionHelpers.h"

#include <QListWidget>

using Picks = QStringList; // "kind:id"

namespace {

// Searches depth first, each row before its children, and gives the first hit or an invalid index.
// A person can stand under two departments, so a caller who means a certain one passes that
// department as the parent; a plain search for u4 stops at the first department listing her.
QModelIndex indexOfId(const QStandardItemModel* model, const QString& id, const QModelIndex& parent = {}) {
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (i.data(Qt::UserRole + 1).value<ESOSItemData>().id == id)
            return i;
        const QModelIndex below = indexOfId(model, id, i);
        if (below.isValid())
            return below;
    }
    return {};
}

// Turns each recorded signal into one string from its first two arguments, the kind and the id: a
// click on the group g0 gives "1:g0". Signals keep their order and repeats are kept.
Picks picksOf(const QSignalSpy& spy) {
    Picks out;
    for (const QList<QVariant>& args : spy)
        out << QStringLiteral("%1:%2").arg(args.at(0).toInt()).arg(args.at(1).toString());
    return out;
}

// Writes each row as "kind:id:name". Rows whose widget is of another type are left out, so the
// result speaks only for rows of type Row. The id and the name go in with one arg call, so a
// percent sign in an id is not taken for a place to fill.
template <class Row> QStringList rowsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (auto* row = qobject_cast<Row*>(list->itemWidget(list->item(i))))
            out << QStringLiteral("%1:%2:%3").arg(int(row->empType())).arg(row->id(), row->name());
    return out;
}

} // namespace

// The tests share one hub that is loaded once. Those that change groups, recent contacts or mail
// contacts undo what the later tests depend on before they end.
class tst_SelectorPages : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;
    // Comes from the fixture and is never deleted here; it is not to be used after cleanupTestCase
    // has reset m_f.
    Im_UserListManager* m_hub = nullptr;

private slots:
    void initTestCase() {
        // QSignalSpy can record an argument only if its type is known to the meta-type system, so
        // this comes before the first spy on sigEmployeeChoose.
        qRegisterMetaType<ES_EmployeeType>("ES_EmployeeType");
        m_f = std::make_unique<SelectorFixture>();
        m_hub = m_f->loadHub();
        // The tests build pages and check their rows at once, without waiting, so the hub has to
        // be complete by now.
        QVERIFY(m_hub->isInitFinished());
    }
    void cleanupTestCase() { m_f.reset(); }

    void organisationTreeMirrorsTheHub() {
        ES_OrganizationStructure page(2);
        const QStandardItemModel* m = page.model();
        QCOMPARE(m->rowCount(), 1);
        const QModelIndex company = m->index(0, 0);
        QCOMPARE(company.data().toString(), QStringLiteral("星河协同"));
        QCOMPARE(company.data(Qt::UserRole + 1).value<ESOSItemData>().kind, int(ES_TypeCompany));
        QVERIFY(page.treeView()->isExpanded(company));
        QStringList first;
        for (int r = 0; r < m->rowCount(company); ++r)
            first << m->index(r, 0, company).data().toString();
        QCOMPARE(first, (QStringList{"财务部", "市场部", "研发部"})); // the hub's own order
        // A closed department already has its rows in the model, so its children can be checked
        // without opening it in the view. Only the company starts open.
        const QModelIndex d1 = indexOfId(m, "d1");
        QVERIFY(!page.treeView()->isExpanded(d1));
        QStringList below;
        for (int r = 0; r < m->rowCount(d1); ++r)
            below << m->index(r, 0, d1).data().toString();
        QVERIFY(below.contains("前端组") && below.contains("张伟") && below.contains("赵文"));
        // 赵文 is listed under both of her departments.
        QVERIFY(indexOfId(m, "u4", indexOfId(m, "d2")).isValid());
    }

    // The last column holds the signals expected in the form of picksOf; an empty Picks means that
    // the click must emit nothing.
    void clicksPickByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<Picks>("picks");
        // Mode 1 lets a department be picked only if it is one's own or lies above it: d11 and its
        // parent d1 pass, d2 does not. Modes 2 and 3 take d2 and d3 without that condition.
        QTest::newRow("forward: own department") << 1 << "d11" << false << Picks{"3:d11"};
        QTest::newRow("forward: department above one's own") << 1 << "d1" << false << Picks{"3:d1"};
        QTest::newRow("forward: another department") << 1 << "d2" << false << Picks{};
        QTest::newRow("forward: the company") << 1 << "c1" << false << Picks{"4:c1"};
        QTest::newRow("forward: a person") << 1 << "u2" << false << Picks{"0:u2"};
        QTest::newRow("people: any department") << 2 << "d2" << false << Picks{"3:d2"};
        QTest::newRow("mail: any department") << 3 << "d3" << false << Picks{"3:d3"};
        // A double click picks people only. The same d1 that a single click may pick in mode 1
        // gives nothing here, and neither does the company.
        QTest::newRow("double click on a person") << 2 << "u1" << true << Picks{"0:u1"};
        QTest::newRow("double click on a department") << 2 << "d1" << true << Picks{};
        QTest::newRow("double click on the company") << 1 << "c1" << true << Picks{};
    }
    void clicksPickByMode() {
        QFETCH(int, mode);
        QFETCH(QString, id);
        QFETCH(bool, doubleClick);
        QFETCH(Picks, picks);
        ES_OrganizationStructure page(mode);
        QSignalSpy spy(&page, &ES_OrganizationStructure::sigEmployeeChoose);
        const QModelIndex at = indexOfId(page.model(), id);
        QVERIFY(at.isValid());
        // Calling the slots directly goes around the delay between click and double click, so the
        // result can be compared at once; the next test covers the delay.
        if (doubleClick)
            page.slotDoubleClicked(at);
        else
            page.slotClicked(at);
        QCOMPARE(picksOf(spy), picks);
    }

    void singleAndDoubleClickAreOneGesture() {
        ES_OrganizationStructure page(2);
        QSignalSpy spy(&page, &ES_OrganizationStructure::sigEmployeeChoose);
        const QModelIndex u1 = indexOfId(page.model(), "u1");
        emit page.treeView()->clicked(u1);
        QCOMPARE(spy.count(), 0); // not before the double-click time has passed
        QTRY_COMPARE(picksOf(spy), Picks{"0:u1"});
        spy.clear();
        // A view emits clicked before doubleClicked for a real double click. The pending single
        // click must be dropped, or u1 would be picked twice.
        emit page.treeView()->clicked(u1);
        emit page.treeView()->doubleClicked(u1);
        QCOMPARE(picksOf(spy), Picks{"0:u1"});
        // This wait has to outlast the page's own delay, or a late second pick would go unseen.
        QTest::qWait(250);
        QCOMPARE(spy.count(), 1);
    }

    void groupsPageRowsAndOrder() {
        // g2 belongs to the hub. Its type is changed to show that the page leaves out other types,
        // and is set back at the end.
        Im_GroupItem* g2 = m_hub->allGroupItems().value("g2");
        QVERIFY(g2);
        g2->setGroupType(2);
        m_hub->groupStore()->addRetiredGroup(
            createGroupItem("g1", "项目讨论组", 1, ":/defaultHeadImg/Group.png"));
        // g3 is added before g0, so finding g0 first shows that the rows are sorted by id and not
        // by the order of adding. g3 also has the name of the retired g1, so only the id tells
        // them apart.
        m_hub->groupStore()->addItem(createGroupItem("g3", "项目讨论组", 1, ":/defaultHeadImg/Group.png"));
        m_hub->groupStore()->addItem(createGroupItem("g0", "读书会", 1, ":/defaultHeadImg/Group.png"));
        ES_Group page;
        QSignalSpy spy(&page, &ES_Group::sigEmployeeChoose);
        // The company, my departments in id order (前端组 and the one above it), then joined
        // type-1 groups in id order: g1 has been left, g2 is of another type.
        QCOMPARE(
            rowsOf<ES_GroupItem>(page.listWidget()),
            (QStringList{"4:c1:星河协同", "3:d1:研发部", "3:d11:前端组", "1:g0:读书会", "1:g3:项目讨论组"}));
        QCOMPARE(page.listWidget()->item(0)->sizeHint(), QSize(104, 34));
        // Row 3 is the first group, after the company, d1 and d11. Two clicks must give two
        // signals: the page does not hold back a repeated pick.
        page.slotItemClicked(page.listWidget()->item(3));
        page.slotItemClicked(page.listWidget()->item(3));
        QCOMPARE(picksOf(spy), (Picks{"1:g0", "1:g0"}));
        // The next test expects g1 as a group still joined, so it has to leave the retired list
        // here. g0 and g3 stay in the store.
        m_hub->groupStore()->removeRetiredGroupById("g1");
        g2->setGroupType(1);
    }

    void recentContactsTwentyKnownRows() {
        LatelyListRoot* root = m_hub->latelyRoot();
        QVERIFY(root);
        // The root's own entries are set aside and put back at the end. The nodes made below
        // belong to this test through mine; the root only borrows them.
        const QList<LatelyListBase*> before = root->children;
        root->children.clear();
        const QStringList people{"u1", "u2", "u3", "u4", "u5", "u6", "me"};
        QList<LatelyListNode*> mine;
        for (int i = 0; i < 30; ++i) {
            // Two ids that the hub does not know stand among the first entries, to show that
            // skipped entries do not use up places in the limit.
            const bool unknown = i == 4 || i == 11;
            mine << new LatelyListNode(
                unknown ? QStringLiteral("ghost%1").arg(i) : people.at(i % people.size()), 10001, 0);
        }
        for (LatelyListNode* n : qAsConst(mine))
            root->children << n;
        {
            ES_LatestContacts page;
            const QStringList rows = rowsOf<ES_LatestContactsItem>(page.listWidget());
            QCOMPARE(rows.size(), 20);
            QStringList expected;
            // Entries 0 to 21 without 4 and 11 make 22 - 2 = 20 rows; if the unknown ones counted,
            // only 18 would show. Only seven known ids go round, so u1 comes back at 7, 14 and 21,
            // and such repeats must stay.
            for (int i = 0; i < 22; ++i)
                if (i != 4 && i != 11)
                    expected << QStringLiteral("0:%1").arg(mine.at(i)->chatObjectId());
            QStringList ids;
            // Keeps the kind and the id and drops the name: "0:u2:王芳" becomes "0:u2".
            for (const QString& r : rows)
                ids << r.section(':', 0, 1);
            QCOMPARE(ids, expected);
        }
        // Codes: a department chat of the company's id is the company, an unknown department,
        // a left group and other codes give nothing.
        root->children.clear();
        m_hub->groupStore()->addRetiredGroup(createGroupItem("gx", "旧群", 1, ":/defaultHeadImg/Group.png"));
        // Seven entries give four rows: c1 as the company, d2 as a department, g1 as a group and
        // u2 as a person. nodept, gx and oa1 give none.
        const QList<QPair<QString, int>> entries{{"c1", 20002}, {"nodept", 20002}, {"d2", 20002},
                                                 {"gx", 20001}, {"g1", 20001},     {"oa1", 30001},
                                                 {"u2", 10001}};
        for (const auto& e : entries)
            mine << new LatelyListNode(e.first, e.second, 0), root->children << mine.last();
        {
            ES_LatestContacts page;
            QSignalSpy spy(&page, &ES_LatestContacts::sigEmployeeChoose);
            QCOMPARE(rowsOf<ES_LatestContactsItem>(page.listWidget()),
                     (QStringList{"4:c1:星河协同", "3:d2:市场部", "1:g1:项目讨论组", "0:u2:王芳"}));
            page.slotItemClicked(page.listWidget()->item(0));
            page.slotItemClicked(page.listWidget()->item(0));
            QCOMPARE(picksOf(spy), (Picks{"4:c1", "4:c1"}));
        }
        // The root gets its own entries back before the nodes are deleted, so that it never holds
        // a deleted one.
        root->children = before;
        qDeleteAll(mine);
        m_hub->groupStore()->removeRetiredGroupById("gx");
    }

    void externalContactsShowNameOrAddressPart() {
        // A contact without a name is shown by the part of its address before the @, so x2 becomes
        // "noname". The address of x3 has no @ and is shown whole.
        QVERIFY(m_f->setMailContacts({SelectorFixture::contact("x1", "li@partner.cn", "外部李"),
                                      SelectorFixture::contact("x2", "noname@partner.cn", QString()),
                                      SelectorFixture::contact("x3", "plainaddress", QString())}));
        ES_ExternalContact page(m_f->stores());
        QSignalSpy spy(&page, &ES_ExternalContact::sigEmployeeChoose);
        QStringList shown;
        for (int i = 0; i < page.listWidget()->count(); ++i) {
            auto* row = qobject_cast<ES_ExternalContactItem*>(
                page.listWidget()->itemWidget(page.listWidget()->item(i)));
            shown << row->shownName() + QLatin1Char('|') + row->shownMail();
        }
        // In the store's order, by the pinyin of the names: the unnamed ones first.
        QCOMPARE(shown, (QStringList{"noname|noname@partner.cn", "plainaddress|plainaddress",
                                     "外部李|li@partner.cn"}));
        // Row 0 is x2 although x1 was handed in first, and the pick carries the contact's id, not
        // its address.
        page.slotItemClicked(page.listWidget()->item(0));
        QCOMPARE(picksOf(spy), Picks{"5:x2"});
        // With no contacts the page must have no row at all, not even a placeholder. This also
        // clears the contacts set above.
        QVERIFY(m_f->setMailContacts({}));
        ES_ExternalContact empty(m_f->stores());
        QCOMPARE(empty.listWidget()->count(), 0);
    }
};

QTEST_MAIN(tst_SelectorPages)
#include "tst_SelectorPages.moc"
