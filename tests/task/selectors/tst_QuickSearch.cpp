// The contact quick search: which item sets each kind set searches (105 for the selector, 189
// for the chat window), the matching rules, the signed-in user's departments only, custom lists
// of the user's own, and the popup's height, side and pick.
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "SelectorFixture.h"
#include "app/CustomerService.h"
#include "contacts/Im_GroupDataManager.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/UserSearchEdit.h"
#include "task/selectors/UserSearchList.h"

#include <QFrame>

namespace {

// A row as the view reads it.
QString quickRow(const UserSearchList* list, int row, int role = Qt::DisplayRole) {
    return list->model()->index(row, 0).data(role).toString();
}

QStringList hitsOf(const UserSearchList* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << QStringLiteral("%1:%2").arg(quickRow(list, i, UserSearchList::TypeRole),
                                           quickRow(list, i, UserSearchList::IdRole));
    return out;
}

// Every row as shown, with its roles, and the popup's size while it is open.
QStringList rowsOf(const UserSearchList* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(quickRow(list, i), quickRow(list, i, Qt::ToolTipRole),
                        quickRow(list, i, UserSearchList::IdRole),
                        quickRow(list, i, UserSearchList::TypeRole));
    if (list->isVisible())
        out << QStringLiteral("size %1x%2").arg(list->width()).arg(list->height());
    return out;
}

MyGroupInfo ownList(const QString& id, const QString& name, const QString& creator = "me") {
    MyGroupInfo g;
    g.id = id;
    g.name = name;
    g.compId = "c1";
    g.createId = creator;
    g.version = 1;
    return g;
}

const QString kService = QLatin1String(CustomerService::kDefaultChatId);

// Typed one character at a time; key clicks carry Latin-1 text only.
void typeInto(QLineEdit* edit, const QString& text) {
    for (const QChar c : text)
        edit->insert(QString(c));
}

} // namespace

class tst_QuickSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;
    Im_UserListManager* m_hub = nullptr;

private slots:
    void initTestCase() {
        m_f = std::make_unique<SelectorFixture>();
        PersonInfo left = SelectorData::staff("r1", "离职者", "3001");
        left.status = 1;
        QVERIFY(m_f->hub.write(OrgTestData::batch({}, {left}, {OrgTestData::mem("r1", "d3")}, {}, 2)));
        m_hub = m_f->loadHub();
        QVERIFY(m_hub->isInitFinished());
        m_hub->groupStore()->addRetiredGroup(
            createGroupItem("gx", "旧项目组", 1, ":/defaultHeadImg/Group.png"));
        m_hub->groupStore()->addItem(createGroupItem("g9", "项目临时群", 2, ":/defaultHeadImg/Group.png"));
        MyGroupInfo foreign = ownList("L3", "项目名单丙"); // the user's own, of another company
        foreign.compId = "c9";
        QVERIFY(m_f->storeLists({ownList("L1", "项目名单"), ownList("L2", "项目名单乙", "u1"), foreign}));
    }
    void cleanupTestCase() { m_f.reset(); }

    void kindsAndItemSets_data() {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("hits");
        QTest::newRow("selector: groups then own custom lists")
            << 105 << "项目" << QStringList{"1:g1", "3:L1"};
        QTest::newRow("chat: joined then former groups, no lists")
            << 189 << "项目" << QStringList{"1:g1", "1:gx"};
        QTest::newRow("custom lists by name only") << 105 << "xiangmu" << QStringList{"1:g1"};
        QTest::newRow("resigned users only with their bit") << 0x02 << "离职" << QStringList{"0:r1"};
        QTest::newRow("selector never lists the resigned") << 105 << "离职" << QStringList{};
        QTest::newRow("chat lists the users kept outside") << 189 << "在线" << QStringList{"0:" + kService};
        QTest::newRow("selector does not") << 105 << "在线" << QStringList{};
        QTest::newRow("chat lists OA items") << 189 << "应用" << QStringList{"4:c1"};
        QTest::newRow("selector does not list OA items") << 105 << "应用" << QStringList{};
        QTest::newRow("own department above one's own") << 105 << "部" << QStringList{"2:d1"};
        QTest::newRow("own department and a group") << 105 << "组" << QStringList{"1:g1", "2:d11"};
        QTest::newRow("the company") << 189 << "星河" << QStringList{"2:c1"};
        QTest::newRow("upper-case initials lowered for pinyin") << 105 << "ZW" << QStringList{"0:u1", "0:u4"};
        QTest::newRow("name as typed") << 0x01 << "Zo" << QStringList{"0:u5"};
        QTest::newRow("lower case by pinyin") << 0x01 << "zo" << QStringList{"0:u5"};
        QTest::newRow("full pinyin inside") << 0x01 << "fang" << QStringList{"0:u2"};
        QTest::newRow("short ids are not searched") << 0x01 << "1001" << QStringList{};
    }
    void kindsAndItemSets() {
        QFETCH(int, kinds);
        QFETCH(QString, typed);
        QFETCH(QStringList, hits);
        QWidget host;
        UserSearchEdit edit("搜索", kinds, m_f->stores(), &host);
        host.show();
        typeInto(&edit, typed);
        QCOMPARE(hitsOf(edit.resultList()), hits);
        QCOMPARE(edit.resultList()->isVisible(), !hits.isEmpty());
    }

    void rowsShowNameShortIdAndTooltip() {
        QWidget host;
        UserSearchEdit edit("搜索", 105, m_f->stores(), &host);
        QTest::keyClicks(&edit, "wangfang");
        QCOMPARE(quickRow(edit.resultList(), 0), QStringLiteral("王芳<1002>"));
        QCOMPARE(quickRow(edit.resultList(), 0, Qt::ToolTipRole), QStringLiteral("王芳"));
    }

    void popupHeightByRows_data() {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::newRow("three rows") << 0x01 << "zh" << 3 << 87;
        QTest::newRow("more than seven scroll") << 189 << "z" << 10 << 203;
    }
    void popupHeightByRows() {
        QFETCH(int, kinds);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(int, height);
        QWidget host;
        UserSearchEdit edit("搜索", kinds, m_f->stores(), &host);
        host.show();
        typeInto(&edit, typed);
        QCOMPARE(edit.resultList()->count(), rows);
        QCOMPARE(edit.resultList()->height(), height);
    }

    // Under its field, as wide as it at least; above it near the screen's bottom.
    void popupOpensAboveNearTheScreenBottom() {
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget host(nullptr, Qt::FramelessWindowHint);
        UserSearchEdit edit("搜索", 0x01, m_f->stores(), &host);
        edit.setGeometry(30, 0, 200, 20);
        host.setGeometry(avail.x(), avail.bottom() - 100, 300, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::keyClicks(&edit, "zh");
        const QRect field(edit.mapToGlobal(QPoint(0, 0)), edit.size());
        QRect list = edit.resultList()->geometry();
        QCOMPARE(list.bottomLeft(), field.topLeft() - QPoint(0, 1));
        QVERIFY(list.width() >= field.width());
        host.move(avail.x(), avail.y());
        QTest::keyClicks(&edit, "a");
        list = edit.resultList()->geometry();
        QCOMPARE(list.topLeft(), edit.mapToGlobal(QPoint(0, edit.height())));
    }

    void pickEmptiesTheEditAndReportsOnce() {
        QWidget host;
        UserSearchEdit edit("搜索", 105, m_f->stores(), &host);
        host.show();
        QSignalSpy picked(&edit, &UserSearchEdit::sigSearchSelected);
        QTest::keyClicks(&edit, "zw");
        QTest::keyClick(edit.resultList(), Qt::Key_Down);
        QTest::keyClick(edit.resultList(), Qt::Key_Return);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().at(0).toInt(), 0);
        QCOMPARE(picked.first().at(1).toString(), QStringLiteral("u4"));
        QVERIFY(edit.text().isEmpty());
        QVERIFY(!edit.resultList()->isVisible());
        // Escape closes the list and keeps the text.
        QTest::keyClicks(&edit, "zw");
        QTest::keyClick(edit.resultList(), Qt::Key_Escape);
        QVERIFY(!edit.resultList()->isVisible());
        QCOMPARE(edit.text(), QStringLiteral("zw"));
    }

    void searchFieldLooksAndRelays() {
        SearchWidget field("搜索联系人或群……", 189, m_f->stores(), nullptr);
        auto* frame = field.findChild<QFrame*>("searchborderframe");
        field.setStyleType(0);
        QVERIFY(frame->styleSheet().contains("border-radius: 15px"));
        field.setStyleType(2);
        QVERIFY(frame->styleSheet().contains("border-radius: 15px"));
        field.setStyleType(1);
        QCOMPARE(frame->styleSheet(), QStringLiteral("QFrame#searchborderframe{background: transparent;}"));
        QCOMPARE(field.searchEdit()->placeholderText(), QStringLiteral("搜索联系人或群……"));
        QSignalSpy picked(&field, &SearchWidget::sigSearchSelected);
        field.findChild<QPushButton*>("searchIconButton")->click();
        QCOMPARE(picked.count(), 0);
        QTest::keyClicks(field.searchEdit(), "zhousi");
        QTest::keyClick(field.searchEdit()->resultList(), Qt::Key_Return);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().at(1).toString(), QStringLiteral("u6"));
        QVERIFY(field.searchEdit()->text().isEmpty());
    }

    // Each step types a letter, or "<" takes the last one back; after every step the list holds
    // what a fresh search for the whole text lists, at the same size.
    void everyKeystrokeListsAsAFreshSearch_data() {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<QString>("steps");
        QTest::newRow("narrowing") << 105 << "zhou";
        QTest::newRow("narrowing to nothing and back") << 189 << "zhx<<<w";
        QTest::newRow("widening") << 105 << "zw<<z<h";
        QTest::newRow("another word") << 189 << "wang<<<<项目";
        QTest::newRow("names as typed, then pinyin") << 0x01 << "Zo<<zo";
    }
    void everyKeystrokeListsAsAFreshSearch() {
        QFETCH(int, kinds);
        QFETCH(QString, steps);
        QWidget host;
        UserSearchEdit edit("搜索", kinds, m_f->stores(), &host);
        host.show();
        for (const QChar c : steps) {
            if (c == QLatin1Char('<'))
                edit.backspace();
            else
                edit.insert(QString(c));
            // Read before the fresh popup opens, which may close this one.
            const QStringList rows = rowsOf(edit.resultList());
            const bool shown = edit.resultList()->isVisible();
            if (edit.resultList()->count() > 0)
                QCOMPARE(edit.resultList()->currentRow(), 0);
            QWidget freshHost;
            UserSearchEdit fresh("搜索", kinds, m_f->stores(), &freshHost);
            freshHost.show();
            fresh.setText(edit.text());
            QCOMPARE(rows, rowsOf(fresh.resultList()));
            QCOMPARE(shown, fresh.resultList()->isVisible());
            fresh.resultList()->hide();
            if (shown)
                edit.resultList()->show(); // as it was before the fresh search
        }
    }

    // The rows kept from one keystroke to the next take what the hub and the store hold now.
    void keptRowsFollowRenames() {
        QWidget host;
        UserSearchEdit edit("搜索", 105, m_f->stores(), &host);
        host.show();
        QTest::keyClicks(&edit, "zha");
        QVERIFY(rowsOf(edit.resultList()).contains(QStringLiteral("张伟<1001>|张伟|u1|0")));
        Im_UserItemData* u1 = m_hub->findUserItem("u1");
        u1->setName(QStringLiteral("张伟伟"));
        QTest::keyClicks(&edit, "n");
        u1->setName(QStringLiteral("张伟"));
        QVERIFY(rowsOf(edit.resultList()).contains(QStringLiteral("张伟伟<1001>|张伟伟|u1|0")));
        u1->setSimpleId(QStringLiteral("1099")); // a new short id, the name as before
        edit.backspace();
        u1->setSimpleId(QStringLiteral("1001"));
        QVERIFY(rowsOf(edit.resultList()).contains(QStringLiteral("张伟<1099>|张伟|u1|0")));

        edit.clear();
        typeInto(&edit, QStringLiteral("项"));
        QVERIFY(rowsOf(edit.resultList()).contains(QStringLiteral("项目名单|项目名单|L1|3")));
        QVERIFY(m_f->storeLists({ownList("L1", "项目名单新")}));
        typeInto(&edit, QStringLiteral("目"));
        QVERIFY(m_f->storeLists({ownList("L1", "项目名单")}));
        QVERIFY(rowsOf(edit.resultList()).contains(QStringLiteral("项目名单新|项目名单新|L1|3")));
    }

    // A long name is cut to 240 pixels in the edit's font; the popup is as wide as its widest
    // row needs, narrows with the rows, shows no horizontal scroll bar and follows its font.
    void popupWidthFollowsTheRows() {
        const QString longName = QStringLiteral("项目名单") + QString(40, QChar(0x957f));
        QVERIFY(m_f->storeLists({ownList("L9", longName)}));
        QWidget host;
        UserSearchEdit edit("搜索", SearchMyGroups, m_f->stores(), &host);
        host.show();
        UserSearchList* list = edit.resultList();
        typeInto(&edit, QStringLiteral("项目名单长"));
        QCOMPARE(hitsOf(list), QStringList{"3:L9"});
        const QString cut = quickRow(list, 0);
        QCOMPARE(quickRow(list, 0, Qt::ToolTipRole), longName);
        QVERIFY(cut.endsWith(QChar(0x2026)));
        QVERIFY(edit.fontMetrics().horizontalAdvance(cut) <= 240);
        const int wide = list->width();
        QVERIFY(wide > list->fontMetrics().horizontalAdvance(cut));

        // The same row, renamed short: the popup narrows and its row still fits.
        QVERIFY(m_f->storeLists({ownList("L9", QStringLiteral("项目名单长长"))}));
        typeInto(&edit, QStringLiteral("长"));
        QCOMPARE(quickRow(list, 0), QStringLiteral("项目名单长长"));
        QVERIFY(list->width() < wide);
        QCoreApplication::processEvents(); // the layout the view puts off
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);

        QFont big = list->font();
        big.setPointSize(big.pointSize() * 3);
        list->setFont(big);
        edit.backspace();
        typeInto(&edit, QStringLiteral("长"));
        QVERIFY(list->width() > QFontMetrics(big).horizontalAdvance(quickRow(list, 0)));

        MyGroupInfo gone = ownList("L9", longName);
        gone.isDelete = true;
        QVERIFY(m_f->storeLists({gone}));
    }
};

QTEST_MAIN(tst_QuickSearch)
#include "tst_QuickSearch.moc"
