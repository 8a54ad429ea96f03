// Member search, the discussion editor's default name, the discussion controller with fake
// actions, the loading prompt and the organisation tree's clicks.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "HubFixture.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/DiscussGroupOperate.h"
#include "contacts/GroupManager.h"
#include "contacts/GroupOperateWindow.h"
#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserOrgTreeModel.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/OrgTreeErrorPromptFrame.h"
#include "contacts/SearchUserEdit.h"
#include "contacts/SearchUserList.h"
#include "contacts/Stafflist.h"
#include "tests/support/FakeGroupOperateWindow.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "ui/frame/InteractionHelpers.h"

using namespace OrgTestData;

namespace {
// One department with three members. u3 has no membership, yet the search finds her; the
// department counts later in this class are out of 3 for the same reason. The e-mail has mixed
// case to show that its match is case-sensitive.
OrgSyncData searchOrg() {
    PersonInfo zw = person("u1", "张伟");
    zw.email = QStringLiteral("Wei.Zhang@corp");
    return batch({dept("d1", "c1", "研发")},
                 {zw, person("u2", "赵文"), person("u3", "Anna"), person("me", "我")},
                 {mem("u1", "d1"), mem("u2", "d1"), mem("me", "d1")});
}

GroupMemberInfo member(const QString& id, int role) {
    GroupMemberInfo m;
    m.userId = id;
    m.role = role;
    return m;
}
} // namespace

// Each row gets a new signal object, hub fixture and box answerer from init, while the stores live
// as long as the test object. The controller tests drive a fake window that the factory hands out,
// and the editor tests use the real DiscussGroupOperate.
class tst_DiscussAndSearch : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void init();
    void cleanup();
    void searchMatches_data();
    void searchMatches();
    void searchFieldFillsAndHidesItsPopup();
    void defaultNameKeepsWithin64Bytes_data();
    void defaultNameKeepsWithin64Bytes();
    void creationSendsMembersWithoutMe();
    void updateRunsOnlyWhatChanged_data();
    void updateRunsOnlyWhatChanged();
    void failedStepReportsAndEnds();
    void cancelEndsOnce();
    void initialMembersOncePerId();
    void editorIgnoresOtherWindowsAndKeepsMe();
    void confirmSettlesTheTypedName_data();
    void confirmSettlesTheTypedName();
    void promptSwitchesStates();
    void treeClicksAndRows();

private:
    // What the workplace makes for the discussion editors.
    Dg_InnerSignal m_discussSignals;
    std::unique_ptr<Qv_PublicSignal> m_signals;
    std::unique_ptr<HubFixture> m_f;
    // Borrowed from the fixture and renewed for each row; nothing here deletes it.
    Im_UserListManager* m_hub = nullptr;
    // The window made last by the factory. It is null until a GroupManager asks for one, and a
    // second manager in the same row replaces it.
    FakeGroupOperateWindow* m_window = nullptr;
    std::unique_ptr<ModalBoxAnswerer> m_boxes;
};

// QtTest runs this before each slot and, for slots with data, before each row, so no request, box
// or chosen mark is carried over.
void tst_DiscussAndSearch::init() {
    // Made before the fixture and dropped after it in cleanup, so the hub has it for its whole
    // life.
    m_signals = std::make_unique<Qv_PublicSignal>();
    m_f = std::make_unique<HubFixture>();
    QVERIFY(m_f->write(searchOrg()));
    m_hub = m_f->loaded();
    // Cleared so that a window from an earlier row cannot pass for one made in this row.
    m_window = nullptr;
    // The factory is reached through a static function and outlives the row. It ignores the
    // record, members and mode, since the tests set the window's name and chosen members
    // themselves.
    GroupManager::windowFactory() = [this](const GroupDetailInfo&, const QList<GroupMemberInfo>&, int, bool) {
        m_window = new FakeGroupOperateWindow;
        m_window->deleteOnRelease = false; // the test reads it after the controller let it go
        return m_window;
    };
    // The frame's notices are noted and closed.
    m_boxes = std::make_unique<ModalBoxAnswerer>();
}

void tst_DiscussAndSearch::cleanup() {
    m_boxes.reset();
    // The stored lambda holds this test object, so it is taken out again.
    GroupManager::windowFactory() = nullptr;
    // The hub goes before the signal object it was built under.
    m_f.reset();
    m_signals.reset();
}

// A text can match by name, pinyin, initials or e-mail. 张伟 and 赵文 share the initials zw and the
// pinyin start zh, and part at the fourth letter, zhang against zhao, so "zhan" leaves only u1.
void tst_DiscussAndSearch::searchMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("name") << "张" << QStringList{"u1"};
    QTest::newRow("pinyin prefix") << "zh" << QStringList{"u1", "u2"};
    QTest::newRow("longer pinyin prefix") << "zhan" << QStringList{"u1"};
    // Typed capitals are no obstacle for pinyin, while the e-mail row with the wrong case finds
    // nobody.
    QTest::newRow("pinyin upper case") << "ZHANGWEI" << QStringList{"u1"};
    QTest::newRow("initials") << "zw" << QStringList{"u1", "u2"};
    // "Zhang@" stands in the middle of Wei.Zhang@corp, so an e-mail matches anywhere and not just
    // at its start.
    QTest::newRow("e-mail part") << "Zhang@" << QStringList{"u1"};
    QTest::newRow("e-mail wrong case") << "zhang@corp" << QStringList{};
    QTest::newRow("latin name as typed") << "Ann" << QStringList{"u3"};
    // The name is stored as Anna and its pinyin is the lower-cased name, which is what this text
    // meets.
    QTest::newRow("latin name lower case through pinyin") << "anna" << QStringList{"u3"};
    QTest::newRow("nobody") << "qqq" << QStringList{};
    // An empty field matches nobody, not everybody, so clearing it leaves no list to show.
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_DiscussAndSearch::searchMatches() {
    QFETCH(QString, text);
    QStringList ids;
    // The matches are compared as a list, so their order counts too: u1 before u2.
    for (Im_UserItemData* u : SearchUserEdit::matchUsers(m_hub->allUserItems(), text))
        ids << u->id();
    QTEST(ids, "ids");
}

void tst_DiscussAndSearch::searchFieldFillsAndHidesItsPopup() {
    QWidget host;
    // The host is created first, so the field on it is destroyed before its parent, which then has
    // no stack object left to delete.
    SearchUserEdit edit(QStringLiteral("w1"), QStringLiteral("搜索"), 1, &host);
    host.show();
    // The initials zw match u1 and u2, which gives the two rows expected next.
    edit.setText(QStringLiteral("zw"));
    QCOMPARE(edit.popup()->count(), 2);
    QVERIFY(edit.popup()->isVisible());
    // The row keeps the user's id in the role after Qt::UserRole, apart from the text it shows.
    QCOMPARE(edit.popup()->item(0)->data(Qt::UserRole + 1).toString(), QStringLiteral("u1"));
    edit.setText(QStringLiteral("qqq"));
    QVERIFY(!edit.popup()->isVisible());
    edit.setText(QStringLiteral("zw"));
    // The spy starts after the typing, so the one signal counted below comes from the pick.
    QSignalSpy searched(Dg_InnerSignal::instance(), &Dg_InnerSignal::sig_searched);
    // The click handler is called directly, which spares the test real mouse positions in a popup.
    edit.popup()->itemClickedHandle(edit.popup()->item(1));
    QCOMPARE(searched.size(), 1);
    QVERIFY(edit.text().isEmpty()); // picking clears the field
    edit.setText(QString());
    QVERIFY(!edit.popup()->isVisible());
}

// The limit is counted in UTF-8 bytes, 3 for each Chinese character and 3 for the separator 、.
// Four two-character names take 4 * 6 + 3 * 3 = 33 bytes and all fit.
void tst_DiscussAndSearch::defaultNameKeepsWithin64Bytes_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four six-byte names")
        << QStringList{"张伟", "李娜", "王芳", "刘洋"} << "张伟、李娜、王芳、刘洋";
    const QString ten = QStringLiteral("一二三四五六七八九十"); // 30 bytes
    // Two names take 30 + 3 + 30 = 63 bytes, and a third would bring it to 96. Names are left out
    // whole, never cut.
    QTest::newRow("third name would pass 64") << QStringList{ten, ten, ten} << ten + "、" + ten;
    // 30 + 30 + 6 = 66 bytes: a first name that does not fit gives an empty result and not a
    // shortened name.
    QTest::newRow("one name over 64 bytes") << QStringList{ten + ten + QStringLiteral("一二")} << "";
    // The first name takes 62 bytes and a separator would make 65, so the result ends with the
    // name itself and no dangling 、.
    QTest::newRow("ends at 62 to 64 without a separator")
        << QStringList{ten + ten + QStringLiteral("ab"), QStringLiteral("甲")}
        << ten + ten + QStringLiteral("ab");
}

void tst_DiscussAndSearch::defaultNameKeepsWithin64Bytes() {
    QFETCH(QStringList, names);
    QTEST(DiscussGroupOperate::defaultGroupName(names), "expected");
}

void tst_DiscussAndSearch::creationSendsMembersWithoutMe() {
    QSignalSpy groupChange(m_signals.get(), &Qv_PublicSignal::sigGroupChangeToUserListMgr);
    GroupDetailInfo record;
    // The type goes out with the creation request, as the 1 at the end of "new 讨论 1".
    record.type = 1;
    GroupManager manager(record, {member("me", 0)}, GroupManager::ModeCreate, false, nullptr);
    QSignalSpy finished(&manager, &GroupManager::sig_groupOperateFinished);
    manager.start();
    // start() is what asks the factory for the window and shows it; m_window is null before it.
    QVERIFY(m_window && m_window->visible);
    m_window->name = QStringLiteral("讨论");
    // The window reports me among the chosen, but the add request names only u1 and u2.
    m_window->chosen = QStringList{"me", "u1", "u2"};
    m_window->confirm();
    // Creation takes two steps in this order, because the add needs the id that the first answer
    // brings, here g-new.
    QCOMPARE(m_f->requests.groupCalls, (QStringList{"new 讨论 1", "add g-new u1,u2"}));
    QVERIFY(!m_window->visible);
    // The fake requests answer within confirm(), so the end can be checked without waiting for the
    // event loop.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(finished.first().at(1).toString(), QStringLiteral("g-new"));
    // Two requests were sent, but the hub is told of the change once.
    QCOMPARE(groupChange.size(), 1);
}

// An unchanged name skips the update request. The member step is sent in both rows, even with the
// same two ids on each side.
void tst_DiscussAndSearch::updateRunsOnlyWhatChanged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("name changed") << "新名" << QStringList{"update g1 新名", "members g1 me,u1 / me,u1"};
    QTest::newRow("nothing changed") << "群" << QStringList{"members g1 me,u1 / me,u1"};
}

void tst_DiscussAndSearch::updateRunsOnlyWhatChanged() {
    GroupDetailInfo record;
    record.id = QStringLiteral("g1");
    record.name = QStringLiteral("群");
    // The members given here are the starting state that the window's chosen list is set against
    // at confirm.
    GroupManager manager(record, {member("me", 0), member("u1", 2)}, GroupManager::ModeManage, false,
                         nullptr);
    QSignalSpy finished(&manager, &GroupManager::sig_groupOperateFinished);
    manager.start();
    QFETCH(QString, name);
    m_window->name = name;
    m_window->chosen = QStringList{"me", "u1"};
    m_window->confirm();
    QTEST(m_f->requests.groupCalls, "calls");
    QVERIFY(m_window->visible); // an update keeps the window
    QCOMPARE(finished.size(), 1);
}

void tst_DiscussAndSearch::failedStepReportsAndEnds() {
    // Only the second step fails: the group is created, and adding its members is refused.
    m_f->requests.failing = QStringLiteral("add");
    m_f->requests.failMessage = QStringLiteral("满员");
    GroupDetailInfo record;
    GroupManager manager(record, {}, GroupManager::ModeCreate, false, nullptr);
    QSignalSpy finished(&manager, &GroupManager::sig_groupOperateFinished);
    manager.start();
    m_window->chosen = QStringList{"u1"};
    m_window->confirm();
    QCOMPARE(m_boxes->count(), 1);
    QVERIFY2(m_boxes->lastHas(QStringLiteral("添加组成员错误 满员")), qPrintable(m_boxes->seen().join('\n')));
    // A failure still ends the operation with one signal, carrying false and the id of the group
    // already made.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(finished.first().at(1).toString(), QStringLiteral("g-new")); // the group stays
    // Without the hub's requests the operation fails plainly.
    m_f->hub.reset();
    GroupManager bare(record, {}, GroupManager::ModeCreate, false, nullptr);
    QSignalSpy bareFinished(&bare, &GroupManager::sig_groupOperateFinished);
    // The factory runs again for this controller, so m_window is now its window and no longer the
    // first one.
    bare.start();
    m_window->confirm();
    QCOMPARE(bareFinished.size(), 1);
    // The count goes from 1 to 2: the second controller reports its own failure in a box and ends
    // as well.
    QCOMPARE(m_boxes->count(), 2);
    QVERIFY(m_boxes->lastHas(QStringLiteral("群组操作暂不可用")));
}

void tst_DiscussAndSearch::cancelEndsOnce() {
    GroupManager manager(GroupDetailInfo(), {}, GroupManager::ModeCreate, false, nullptr);
    QSignalSpy finished(&manager, &GroupManager::sig_groupOperateFinished);
    manager.start();
    // Kept in a variable of its own, so that it can be read after the cancel without going through
    // the window.
    auto released = m_window->released;
    m_window->cancel();
    // After the first cancel the operation is over. A second cancel and a late confirm must
    // neither signal again nor send a request.
    m_window->cancel();
    m_window->confirm();
    QCOMPARE(finished.size(), 1);
    QVERIFY(m_f->requests.groupCalls.isEmpty());
    // The window is not yet let go when cancel() returns, so the handler that is still running
    // does not lose it.
    QVERIFY(!*released);
}

// The repeated u1 counts once, and ghost is left out because the organisation has no such user.
void tst_DiscussAndSearch::initialMembersOncePerId() {
    GroupManager manager(GroupDetailInfo(),
                         {member("u1", 2), member("u1", 2), member("ghost", 2), member("u2", 2)},
                         GroupManager::ModeManage, false, nullptr);
    // By pinyin of the name: zhangwei before zhaowen.
    QCOMPARE(manager.initialMemberIds(), (QStringList{"u1", "u2"}));
}

// Both editors listen to the same shared signal object, and the window id sent with each signal
// decides which of them acts.
void tst_DiscussAndSearch::editorIgnoresOtherWindowsAndKeepsMe() {
    DiscussGroupOperate editor(GroupDetailInfo(), {member("me", 0)}, 0, false, nullptr);
    DiscussGroupOperate other(GroupDetailInfo(), {member("me", 0)}, 0, false, nullptr);
    QVERIFY(editor.windowId() != other.windowId());
    QVERIFY(!editor.confirmButton()->isEnabled()); // only me chosen
    Im_UserItemData* u1 = m_hub->findUserItem("u1");
    QString otherId = other.windowId();
    // Addressed to the second editor: it grows to two members, while the first stays at one.
    emit Dg_InnerSignal::instance()->sig_searched(u1, otherId);
    QCOMPARE(editor.chosen().size(), 1);
    QCOMPARE(other.chosen().size(), 2);
    QVERIFY(other.confirmButton()->isEnabled());
    // The chosen mark sits on the user item itself, not in the editor, so removing the user has to
    // clear it again.
    QVERIFY(u1->isChosen());
    // Selecting myself offers no delete; a double click on me removes nothing.
    QString id = other.windowId();
    Im_UserItemData* me = m_hub->findUserItem("me");
    emit Dg_InnerSignal::instance()->sig_selectClicked(me, id);
    QVERIFY(!other.deleteButton()->isEnabled());
    emit Dg_InnerSignal::instance()->sig_selectDoubleClicked(me, id);
    QCOMPARE(other.chosen().size(), 2);
    // For a colleague the same double click does remove the member, and the mark goes with it.
    emit Dg_InnerSignal::instance()->sig_selectDoubleClicked(u1, id);
    QCOMPARE(other.chosen().size(), 1);
    QVERIFY(!u1->isChosen());
    // Confirming with an empty name writes the default name.
    emit Dg_InnerSignal::instance()->sig_searched(u1, id);
    QSignalSpy started(&other, &DiscussGroupOperate::createOperationStarted);
    // The default name joins the members' names in the order they were chosen. 我、张伟 takes 12
    // bytes, well below the limit.
    other.confirmButton()->click();
    QCOMPARE(started.size(), 1);
    QCOMPARE(other.nameText(), QStringLiteral("我、张伟"));
}

// A name typed in the editor's search and not picked: the one colleague it names joins the
// members at OK; a name of nobody or of several stops the OK with a word and stays typed.
void tst_DiscussAndSearch::confirmSettlesTheTypedName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("members"); // after the OK
    QTest::addColumn<QString>("told");        // empty: the operation starts
    QTest::newRow("a name") << "赵文" << QStringList{"me", "u1", "u2"} << "";
    // u1 is already a member and u2 is not, yet the initials still count as naming two people; the
    // editor does not settle on the one left over.
    QTest::newRow("initials of two") << "zw" << QStringList{"me", "u1"} << "“zw”对应多位人员";
    QTest::newRow("nobody") << "陈静" << QStringList{"me", "u1"} << "没有找到“陈静”";
}

void tst_DiscussAndSearch::confirmSettlesTheTypedName() {
    QFETCH(QString, typed);
    QFETCH(QStringList, members);
    QFETCH(QString, told);
    DiscussGroupOperate editor(GroupDetailInfo(), {member("me", 0), member("u1", 2)}, 0, false, nullptr);
    editor.show();
    QSignalSpy started(&editor, &DiscussGroupOperate::createOperationStarted);
    // insert() puts the text in as typing would, with nothing picked from the popup.
    editor.picker()->searchEdit()->insert(typed);
    editor.confirmButton()->click();
    // Where the name was refused the members stay as they were, and where it named one colleague
    // that one comes last.
    QCOMPARE(editor.chosenIds(), members);
    if (told.isEmpty()) {
        QCOMPARE(started.size(), 1);
        QCOMPARE(m_boxes->count(), 0);
        // A settled name is cleared from the field, so a second OK would not look it up again.
        QVERIFY(editor.picker()->searchEdit()->text().isEmpty());
    } else {
        QCOMPARE(started.size(), 0);
        QVERIFY2(m_boxes->lastHas(told), qPrintable(m_boxes->seen().join('/')));
        QCOMPARE(editor.picker()->searchEdit()->text(), typed);
    }
}

// Showing the error takes the loading label away. The reload button signals on each click and does
// not change the state itself, so the error stays until the owner switches it.
void tst_DiscussAndSearch::promptSwitchesStates() {
    OrgTreeErrorPromptFrame frame;
    frame.show();
    frame.showLoading();
    frame.showError();
    QVERIFY(!frame.loadingLabel()->isVisible());
    QVERIFY(frame.errorFrame()->isVisible());
    QCOMPARE(frame.reloadButton()->text(), QStringLiteral("刷新"));
    QSignalSpy reload(&frame, &OrgTreeErrorPromptFrame::sigReLoadClick);
    frame.reloadButton()->click();
    frame.reloadButton()->click();
    QCOMPARE(reload.size(), 2);
    QVERIFY(frame.errorFrame()->isVisible());
}

void tst_DiscussAndSearch::treeClicksAndRows() {
    Im_UserOrgTreeView* view = m_hub->orgTreeView();
    view->resize(300, 400);
    view->show();
    QSignalSpy info(m_signals.get(), &Qv_PublicSignal::sigImChatObjInfo);
    QSignalSpy chat(m_hub, &Im_UserListManager::sigChatTo);
    // Indexes are looked up by item, so the test does not depend on which row each item sorts to.
    const QModelIndex company = view->indexOfItem(m_hub->companyRootItem());
    const QModelIndex dept = view->indexOfItem(m_hub->findDeptItem("d1"));
    const QModelIndex self = view->indexOfItem(m_hub->findUserItem("me"));
    const QModelIndex other = view->indexOfItem(m_hub->findUserItem("u1"));
    QVERIFY(company.isValid() && dept.isValid() && self.isValid() && other.isValid());
    view->on_clickedItem(self);
    // A single click on myself announces nothing, while colleague, department and company each
    // announce their own kind below.
    QCOMPARE(info.size(), 0);
    view->on_clickedItem(other);
    view->on_clickedItem(dept);
    view->on_clickedItem(company);
    QCOMPARE(info.size(), 3);
    QCOMPARE(info.at(0).at(1).value<ImChatUnitInfoOperType>(), IM_UNIT_PERSON);
    QCOMPARE(info.at(1).at(1).value<ImChatUnitInfoOperType>(), IM_UNIT_DEPT);
    QCOMPARE(info.at(2).at(1).value<ImChatUnitInfoOperType>(), IM_UNIT_COMPANY);
    view->on_doubleClickedItem(self);
    // A double click does open a chat with myself, unlike the single click.
    QCOMPARE(chat.size(), 1);
    // Department rows are 34 high and person rows 50, so the height depends on the kind of item
    // behind the index.
    QCOMPARE(view->itemDelegate()->sizeHint(QStyleOptionViewItem(), dept).height(), 34);
    QCOMPARE(view->itemDelegate()->sizeHint(QStyleOptionViewItem(), other).height(), 50);
    QCOMPARE(view->model()->data(dept, Qt::ToolTipRole), QVariant());
    // The department row carries its widget with the live counts.
    Im_UserDirItemWidget* row = m_hub->findDeptItem("d1")->itemWidget();
    QVERIFY(row);
    // Level 1 gives two spaces and no dash. The 3 counts me, u1 and u2; u3 belongs to no
    // department.
    QCOMPARE(row->labelText(), QStringLiteral("  研发[0/3]"));
    m_hub->changeUserOnline("u1", 1, 1, false);
    QCOMPARE(row->labelText(), QStringLiteral("  研发[1/3]"));
    // Its toggle shows the view's two pictures, closed and open, on the row's own ground.
    QVERIFY(QTest::qWaitForWindowExposed(view));
    auto* toggle = row->findChild<QPushButton*>(QStringLiteral("expand"));
    QVERIFY(toggle);
    // Builds the expected look by filling an image with the toggle's corner colour and drawing the
    // picture in its centre, then compares the two pixel by pixel. Both use the same format and
    // pixel ratio, since a difference there would fail the comparison on its own. The picture must
    // leave the corner free.
    const auto shows = [&](const char* picture) {
        const QImage shown = toggle->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(shown.devicePixelRatio());
        expected.fill(shown.pixel(0, 0));
        const QImage image(QString::fromLatin1(picture));
        QPainter p(&expected);
        p.drawImage((toggle->width() - image.width()) / 2, (toggle->height() - image.height()) / 2, image);
        p.end();
        // A picture that failed to load would draw nothing and could equal an empty button, so it
        // is ruled out first.
        return !image.isNull() && shown == expected;
    };
    toggle->setChecked(false);
    QVERIFY(shows(":/public/treeshouqi.png"));
    toggle->setChecked(true);
    QVERIFY(shows(":/public/treemoren.png"));
    delete view;
    // Deleting the view takes its row widgets along, and the item must then no longer point at
    // one.
    QCOMPARE(m_hub->findDeptItem("d1")->itemWidget(), nullptr);
}

// These tests show widgets, so they need the full application object.
QTEST_MAIN(tst_DiscussAndSearch)
#include "tst_DiscussAndSearch.moc"
