// A navigation entry and its loading mark: layout by level, looks by type, the viewed user's
// name, the loading mark's frames and life, the drop line and the expansion of a subtree.
#include "app/CommonTypes.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserDataManager.h"
#include "contacts/Im_UserItemData.h"
#include "pages/IconLoadWidget.h"
#include "pages/IndexWidgetItem.h"
#include "pages/NavigationRecord.h"
#include "tests/contacts/HubFixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// A tree entry made of plain fields that a test fills in before it builds the item. It owns
// neither its children nor its widget, so the tests keep them all as local variables. The defaults
// describe a level 1 entry of type 0 without children.
struct FakeRecord : NavigationRecord {
    QString n;
    int type = 0;
    int lvl = 1;
    QList<NavigationRecord*> kids;
    // Stays null until a test sets it, since the item needs its record first and can only be
    // linked back afterwards.
    IndexWidgetItem* widget = nullptr;
    QString name() const override { return n; }
    int checkType() const override { return type; }
    int level() const override { return lvl; }
    QList<NavigationRecord*> children() const override { return kids; }
    IndexWidgetItem* itemWidget() const override { return widget; }
};

// Keeps the expansion state that a real tree would hold, so that a click on an item can be checked
// without one.
struct FakeView : NavigationView {
    QSet<NavigationRecord*> expanded;
    // The set cannot tell order or repeats, so each expansion is listed here too; collapsing
    // leaves this list alone.
    QList<NavigationRecord*> expandOrder;
    bool isItemExpanded(NavigationRecord* r) const override { return expanded.contains(r); }
    void expandItem(NavigationRecord* r) override {
        expanded.insert(r);
        expandOrder << r;
    }
    void collapseItem(NavigationRecord* r) override { expanded.remove(r); }
    void showSubordinatesList(const QPoint&) override {}
};
} // namespace

// The tests build an IndexWidgetItem on a FakeRecord and read its labels and frames directly. Most
// items are never shown, so visibility is asked with isVisibleTo(&item), which tells whether a
// part would appear if the item did; isVisible() would be false for all of them.
class tst_NavigationItem : public QObject {
    Q_OBJECT
private slots:
    void layoutByLevel_data();
    void layoutByLevel();
    void namesFitTheNarrowColumn_data();
    void namesFitTheNarrowColumn();
    void looks_data();
    void looks();
    void appendOnlyForContacts();
    void viewedUser();
    void loadingMark();
    void loadingFrames();
    void dropLineFollowsSize();
    void expandOpensSubtree();
};

// Only level 1 has an icon, and only an entry with children has the expand button. A level 2
// parent starts at 21 px, 14 px to the left of a level 2 leaf at 35, and level 3 starts another 14
// px to the right at 49.
void tst_NavigationItem::layoutByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("children");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<int>("margin");
    QTest::newRow("module") << 1 << false << true << false << 0;
    QTest::newRow("level 2 leaf") << 2 << false << false << false << 35;
    QTest::newRow("level 2 parent") << 2 << true << false << true << 21;
    QTest::newRow("level 3") << 3 << false << false << false << 49;
}

void tst_NavigationItem::layoutByLevel() {
    QFETCH(int, level);
    QFETCH(bool, children);
    QFETCH(bool, icon);
    QFETCH(bool, expand);
    QFETCH(int, margin);
    // The records are declared before the item, so they outlive the item that points at them.
    FakeRecord child;
    FakeRecord r;
    r.n = QStringLiteral("任务");
    r.type = CheckTask;
    r.lvl = level;
    if (children)
        r.kids << &child;
    IndexWidgetItem item(&r);
    QCOMPARE(item.iconLabel()->isVisibleTo(&item), icon);
    QCOMPARE(item.expandButton()->isVisibleTo(&item), expand);
    QCOMPARE(item.itemFrame()->contentsMargins().left(), margin);
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("任务"));
    // The button starts checked, which stands for expanded, even where it is hidden.
    QVERIFY(item.expandButton()->isChecked());
    QVERIFY(!item.unreadLabel()->isVisibleTo(&item));
    item.setUnreadFlagVisible(true);
    QVERIFY(item.unreadLabel()->isVisibleTo(&item));
}

// The names are long for their level; a label narrower than its text would cut it off.
void tst_NavigationItem::namesFitTheNarrowColumn_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    QTest::newRow("top, four characters") << 1 << QStringLiteral("工作总结");
    QTest::newRow("top, with a tag") << 1 << QStringLiteral("CRM [Beta]");
    QTest::newRow("second level") << 2 << QStringLiteral("我负责的");
}

void tst_NavigationItem::namesFitTheNarrowColumn() {
    QFETCH(int, level);
    QFETCH(QString, name);
    FakeRecord r;
    r.n = name;
    r.type = CheckTask;
    r.lvl = level;
    IndexWidgetItem item(&r);
    // The style sheet sets the font size, so it has to be applied before the text is measured.
    item.setItemStyle(r.type, 1);
    item.resize(181, 34); // the navigation column's default width
    item.show();
    // The label gets its final width from the layout once the window is shown; measuring earlier
    // could read a stale size.
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    QLabel* label = item.nameLabel();
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(name));
}

// State 0 is selected and 1 is normal. Icon sheets are compared as whole strings, so the task
// entry's "image" must not turn into the "background-image" of the others.
void tst_NavigationItem::looks_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("colour");
    QTest::newRow("task normal") << 2 << 1 << "QLabel{border:none;image:url(:/public/opw_task.png);}"
                                 << "#647092";
    QTest::newRow("crm selected") << 12 << 0
                                  << "QLabel{border:none; background-image:url(:/public/opw_crmH.png);}"
                                  << "#378be1";
    QTest::newRow("contacts") << 13 << 1
                              << "QLabel{border:none; background-image:url(:/public/opw_latestContacts.png);}"
                              << "#647092";
    // A type without an icon of its own gets an empty icon sheet, but its name still takes the
    // selected colour.
    QTest::newRow("other type selected") << 14 << 0 << ""
                                         << "#378be1";
}

void tst_NavigationItem::looks() {
    QFETCH(int, type);
    QFETCH(int, state);
    QFETCH(QString, icon);
    QFETCH(QString, colour);
    FakeRecord r;
    r.type = type;
    IndexWidgetItem item(&r);
    item.setItemStyle(type, state);
    QCOMPARE(item.iconLabel()->styleSheet(), icon);
    QVERIFY(item.nameLabel()->styleSheet().contains(colour));
    QVERIFY(item.nameLabel()->styleSheet().startsWith("font: 14px"));
    QVERIFY(item.appendLabel()->styleSheet().contains(colour));
}

// Both items receive the same text, so the record's type alone decides whether the label appears.
void tst_NavigationItem::appendOnlyForContacts() {
    FakeRecord contacts;
    contacts.type = CheckContacts;
    FakeRecord task;
    task.type = CheckTask;
    IndexWidgetItem a(&contacts);
    IndexWidgetItem b(&task);
    a.setAppendText(QStringLiteral("(3/10)"));
    b.setAppendText(QStringLiteral("(3/10)"));
    QVERIFY(a.appendLabel()->isVisibleTo(&a));
    QVERIFY(!b.appendLabel()->isVisibleTo(&b));
}

void tst_NavigationItem::viewedUser() {
    HubFixture contacts;
    // Sets who is logged in; the last step below depends on this id.
    setUserId(QStringLiteral("u-me"));
    contacts.make()->userStore()->addItem(new Im_UserItemData(QStringLiteral("u-sub"), QStringLiteral("张伟"),
                                                              QString(), QString(), QString(), QString(), 0));
    FakeRecord r;
    IndexWidgetItem item(&r);
    item.setViewedUserName(QStringLiteral("u-sub"), 3);
    QCOMPARE(item.viewedUserLabel()->text(), QStringLiteral("张伟"));
    QVERIFY(item.viewedUserLabel()->isVisibleTo(&item));
    // An id that is not in the store leaves the label visible but empty, so the name of the user
    // before it does not linger.
    item.setViewedUserName(QStringLiteral("u-unknown"), 0);
    QCOMPARE(item.viewedUserLabel()->text(), QString());
    QVERIFY(item.viewedUserLabel()->isVisibleTo(&item));
    // Viewing oneself hides the label.
    item.setViewedUserName(QStringLiteral("u-me"), 0);
    QVERIFY(!item.viewedUserLabel()->isVisibleTo(&item));
}

void tst_NavigationItem::loadingMark() {
    FakeRecord r;
    IndexWidgetItem item(&r);
    item.stopLoadingIcon(); // nothing to stop
    item.startLoadingIcon();
    IconLoadWidget* first = item.loadingIcon();
    // A second start must keep the running mark. The pointer shows that it was not replaced, and
    // the child count that no second one was added.
    item.startLoadingIcon();
    QVERIFY(first);
    QCOMPARE(item.loadingIcon(), first);
    QCOMPARE(item.findChildren<IconLoadWidget*>().size(), 1);
    item.stopLoadingIcon();
    QVERIFY(!item.loadingIcon());
    // Stopping twice is allowed, just like stopping before any start.
    item.stopLoadingIcon();
}

void tst_NavigationItem::loadingFrames() {
    IconLoadWidget icon;
    QCOMPARE(icon.currentFrame(), 1);
    QCOMPARE(icon.imageLabel()->styleSheet(), QStringLiteral("image: url(:/public/loadingicon1.png)"));
    QCOMPARE(icon.timer()->interval(), IconLoadWidget::kFrameMs);
    QList<int> frames;
    // Seven steps from frame 1 pass the wrap from 6 back to 1 and end at 2. The loop calls
    // changePicture itself and never enters the event loop, so the timer cannot add a step.
    for (int i = 0; i < 7; ++i) {
        icon.changePicture();
        frames << icon.currentFrame();
    }
    QCOMPARE(frames, (QList<int>{2, 3, 4, 5, 6, 1, 2}));
    icon.stop();
    QVERIFY(!icon.timer()->isActive());
    QCOMPARE(icon.currentFrame(), 2);
    // Starting again goes on from the frame where the mark stopped: after 2 comes 3, not 1.
    icon.start();
    QTRY_COMPARE_WITH_TIMEOUT(icon.currentFrame(), 3, 1000);
}

void tst_NavigationItem::dropLineFollowsSize() {
    FakeRecord r;
    IndexWidgetItem item(&r);
    QVERIFY(!item.dropLine()->isVisibleTo(&item));
    item.resize(300, 26);
    item.show();
    // The resize reaches the item only when it is shown, so the line's width is waited for.
    QTRY_COMPARE(item.dropLine()->width(), 300);
    // The line lies on the last pixel row: with a height of 26 that is y = 25.
    QCOMPARE(item.dropLine()->y(), 25);
    item.setLineVisible(true);
    QVERIFY(item.dropLine()->isVisible());
}

void tst_NavigationItem::expandOpensSubtree() {
    FakeRecord leaf;
    leaf.lvl = 3;
    FakeRecord mid;
    mid.lvl = 2;
    mid.kids << &leaf;
    FakeRecord top;
    top.lvl = 2;
    top.kids << &mid;
    IndexWidgetItem topItem(&top);
    IndexWidgetItem midItem(&mid);
    // The records lead to their items from here on, which lets a click on the top entry reach the
    // entry below it.
    top.widget = &topItem;
    mid.widget = &midItem;
    // Without a view nothing is expanded or collapsed.
    topItem.on_expand_clicked();
    FakeView view;
    topItem.setSubordinateTreeView(&view);
    midItem.setSubordinateTreeView(&view);
    // The top entry counts as open already, so the first click collapses it and the second expands
    // it.
    view.expanded.insert(&top);
    topItem.on_expand_clicked();
    QVERIFY(!topItem.expandButton()->isChecked());
    QVERIFY(!view.expanded.contains(&top));
    topItem.on_expand_clicked();
    // Expanding goes from the parent down: top first, then mid. The leaf has no children and does
    // not appear in the list.
    QCOMPARE(view.expandOrder, (QList<NavigationRecord*>{&top, &mid}));
    QVERIFY(topItem.expandButton()->isChecked());
}

QTEST_MAIN(tst_NavigationItem)
#include "tst_NavigationItem.moc"
