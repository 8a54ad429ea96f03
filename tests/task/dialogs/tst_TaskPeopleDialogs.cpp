// The participants dialog over a user folder with a groups file and chat groups, and the
// quick-create window with its people rows.
#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextEdit>

#include "contacts/GroupManager.h"
#include "im/groupacts/ActGroupCheckData.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "org/DBOrg.h"
#include "org/SelfGroupFile.h"
#include "storage/DBManager.h"
#include "sync/OrgGroupStore.h"
#include "task/dialogs/Gbs_Label.h"
#include "task/dialogs/PrioritySelectWid.h"
#include "task/dialogs/SimplifyCreateNewTaskWid.h"
#include "task/dialogs/StaffSelectWid.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/Task_participants.h"
#include "task/dialogs/TimeSelectWid.h"
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/task/dialogs/TaskDialogsTestKit.h"
#include "tests/task/dialogs/TaskPeopleWorld.h"
#include "ui/frame/FlowLayout.h"

// Drives the participants dialog, the quick-create window and the copy-to row over one
// organisation store, filled once in initTestCase, and a groups file written afresh before each
// test. Tests of the dialog mostly build it with openParticipants, which waits until it has
// loaded, and read the choice back with confirmParticipants. Server traffic is imitated by
// emitting signals: the hub's group pushes, and the list answer of a layer that has no engine. The
// flag saying that the group list was checked is shared by all tests, so the one that clears it
// sets it again.
Q_DECLARE_METATYPE(QModelIndex)

namespace {
// The member ids are those of the people stored in initTestCase. The dialog should offer this
// group first, ahead of the chat group that comes from the organisation store.
const char* const kGroupsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<GROUPS><GROUP id=\"g-self\" name=\"项目组\"><MEM>u1</MEM><MEM>u2</MEM><MEM>u3</MEM>"
    "</GROUP></GROUPS>\n";

// The row of a group below "我的群组" in a tree.
QStandardItem* groupRow(Wid_StaffSelect* tree, const QString& name) {
    // The groups sit under the first top-level row. item() gives null on an empty model, which the
    // loop condition catches, so the result is nullptr both without that row and without a group
    // of this exact name.
    QStandardItem* groups = tree->model()->item(0, 0);
    for (int i = 0; groups && i < groups->rowCount(); ++i)
        if (groups->child(i)->text() == name)
            return groups->child(i);
    return nullptr;
}

// Returns a dialog whose groups are loaded, so callers may read labels and trees at once. The spy
// is connected after the constructor has returned; the helper therefore relies on sig_inited
// coming later, from the event loop that wait() runs.
std::unique_ptr<Task_participants> openParticipants(UserStoreSource& stores) {
    auto d = std::make_unique<Task_participants>(stores, nullptr);
    QSignalSpy inited(d.get(), &Task_participants::sig_inited);
    // QVERIFY returns without a value when it fails, which does not compile in a function that
    // returns a pointer. The void lambda gives it something to return from; the failure is
    // recorded and the dialog is still handed back.
    [&] { QVERIFY(inited.wait(5000)); }();
    return d;
}

// Clicks the confirm button and reads the ids from the signal, which has to arrive during the
// click. The result is empty when no signal came as well as when nothing was ticked;
// typedPeopleAtTheConfirm must tell these apart and so keeps a spy of its own.
CheckedUserID confirmParticipants(Task_participants& d) {
    QSignalSpy chosen(&d, &Task_participants::sig_tpDeleteSelf);
    d.findChild<QPushButton*>(QStringLiteral("tp_makesure_pushButton"))->click();
    return chosen.isEmpty() ? CheckedUserID() : chosen.first().first().value<CheckedUserID>();
}

// Builds the message a group push carries. The same id goes into the message, its detail and each
// member, so that the parts agree; removed marks the group as deleted. initTestCase also uses it,
// just for the member list.
ActGroupDetailMemRsp push(const QString& id, const QString& name, bool removed,
                          const QStringList& members = {}) {
    ActGroupDetailMemRsp r;
    r.isSucceed = true;
    r.groupId = id;
    r.detail.id = id;
    r.detail.name = name;
    r.detail.isDelete = removed;
    for (const QString& m : members) {
        GroupMemberInfo g;
        g.groupId = id;
        g.userId = m;
        r.members << g;
    }
    return r;
}

// The path is asked for on each call, and tests swap the file at that path for a directory and
// back.
QString groupsFile() { return DBManager::perUserDbPath(DBFile::Groups); }
} // namespace

class tst_TaskPeopleDialogs : public QObject {
    Q_OBJECT
    TestStores m_stores;
    QTemporaryDir m_dir;
    TaskPeopleWorld m_world;
    // Declaration order matters here: the group store is built on m_stores, and the layer below
    // holds a pointer to the group store. Members are built from top to bottom and destroyed in
    // reverse, so each one outlives what uses it.
    OrgGroupStore m_groups{m_stores};
    // Without an engine: the group actions read back the groups it keeps and send nothing.
    ZulInterfaceLayer m_layer{nullptr, &m_groups};

    bool writeGroupsFile() {
        // selfBuiltGroupsAreWrittenWhole puts a directory in place of the file. If that test stops
        // half-way the directory stays, and opening the path for writing would fail in each later
        // test. On an ordinary file rmdir fails and changes nothing, so its result is ignored.
        QDir().rmdir(groupsFile());
        QFile f(groupsFile());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(kGroupsXml) > 0;
    }
    // Gives an empty array when the file cannot be opened.
    QByteArray groupsText() {
        QFile f(groupsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        // QSignalSpy can store a signal's argument only when its type is known to the meta-object
        // system, so this comes before the first spy on sig_tpDeleteSelf.
        qRegisterMetaType<CheckedUserID>();
        pointClientAt(m_dir.path(), QStringLiteral("127.0.0.1:1"));
        QVERIFY(m_world.load());
        setApiUserId(QStringLiteral("me"));
        // The user's own organisation store answers the group members and the group list.
        using namespace OrgTestData;
        DBOrg* org = DBManager::instance()->orgDb();
        QVERIFY(org);
        // One department with four people: "me" is the current user set above, and u1 to u3 are
        // the members named in the groups file. An id outside this set, such as "ghost", counts as
        // unknown in the tests below.
        QVERIFY(org->applyOrgSync(
            batch({dept("d1", "c1", QStringLiteral("研发"))},
                  {person("me", "我"), person("u1", "张伟"), person("u2", "王芳"), person("u3", "李娜")},
                  {mem("me", "d1"), mem("u1", "d1"), mem("u2", "d1"), mem("u3", "d1")})));
        // The chat group is stored in two steps, first as an entry of the group list and then with
        // its detail and members, under the same id and version.
        GroupListItem chat;
        chat.id = QStringLiteral("g-chat");
        chat.name = QStringLiteral("周会");
        chat.version = 1;
        QVERIFY(org->saveGroupList({chat}, 1));
        GroupDetailInfo detail;
        detail.id = chat.id;
        detail.name = chat.name;
        detail.version = 1;
        QVERIFY(org->saveGroupWithMembers(detail, push(chat.id, chat.name, false, {"u1", "u3"}).members));
        // Lets a dialog load its groups without waiting for the engine's list check, which could
        // not be answered here because the layer has no engine.
        ActGroupCheckData::setGroupListChecked(true);
    }
    // Runs before every test function and every data row, so groups added, renamed or deleted by
    // one test are not there for the next.
    void init() { QVERIFY(writeGroupsFile()); }

    // Fixes the order of the labels, self-built groups before chat groups, which other tests rely
    // on when they use index 0 and index 1.
    void offersTwoTabsAndBothGroupKinds() {
        auto d = openParticipants(m_stores);
        QCOMPARE(d->tabCount(), 2);
        QCOMPARE(d->groupLabels().size(), 2);
        QCOMPARE(d->groupLabels().at(0)->groupType(), BuildSelfGroup);
        QCOMPARE(d->groupLabels().at(0)->memberIds, (QList<QString>{"u1", "u2", "u3"}));
        QCOMPARE(d->groupLabels().at(1)->groupType(), ImGroup);
        // The chat group's members may arrive after sig_inited, so this check is repeated while
        // events run. The self-built group's members are already there and are compared directly.
        QTRY_COMPARE(d->groupLabels().at(1)->memberIds, (QList<QString>{"u1", "u3"}));
        QVERIFY(groupRow(d->tree(0), QStringLiteral("周会")));
        QVERIFY(groupRow(d->tree(1), QStringLiteral("项目组")));
        // With nothing ticked on either tab, the confirm gives two empty lists.
        const CheckedUserID none = confirmParticipants(*d);
        QVERIFY(none.officerIds.isEmpty() && none.focusmanIds.isEmpty());
    }

    void aTickedGroupGivesItsMembers() {
        auto d = openParticipants(m_stores);
        QStandardItem* row = groupRow(d->tree(0), QStringLiteral("项目组"));
        QVERIFY(row);
        // Only the group's own row is ticked; the tree has to pass the tick on to the three
        // members.
        row->setCheckState(Qt::Checked);
        const CheckedUserID ids = confirmParticipants(*d);
        // Compared as sets, because the order in which the tree collects its ids is not part of
        // what is tested.
        QCOMPARE(QSet<QString>(ids.officerIds.begin(), ids.officerIds.end()),
                 (QSet<QString>{"u1", "u2", "u3"}));
        // The first tree fills officerIds and the second focusmanIds, so a tick on the first tab
        // must not show up here.
        QVERIFY(ids.focusmanIds.isEmpty());
    }

    void aSearchedPersonIsTickedOnTheCurrentTab() {
        auto d = openParticipants(m_stores);
        d->selectTab(1);
        d->searchBox()->addUserIds({QStringLiteral("u2")});
        // The box hands the person to the tree of the current tab and keeps no token. With tab 1
        // selected, u2 therefore comes out in focusmanIds below.
        QCOMPARE(d->searchBox()->tokenCount(), 0);
        const CheckedUserID ids = confirmParticipants(*d);
        QCOMPARE(ids.focusmanIds, QList<QString>{QStringLiteral("u2")});
        QVERIFY(ids.officerIds.isEmpty());
    }

    // Four pushes in a row on an open dialog. The label count goes from 2 to 2 for a rename, to 3
    // for a new group, stays 3 when an unknown group is removed, and drops to 2 when a known one
    // is. The checks follow each emission directly, so the dialog has to update within the signal
    // call.
    void groupPushes() {
        auto d = openParticipants(m_stores);
        emit m_world.signalHub->sig_getPushGroupChange(
            push(QStringLiteral("g-chat"), QStringLiteral("周例会"), false, {"u2"}));
        QCOMPARE(d->groupLabels().at(1)->text(), QStringLiteral("周例会"));
        QVERIFY(groupRow(d->tree(0), QStringLiteral("周例会")));
        QVERIFY(groupRow(d->tree(1), QStringLiteral("周例会")));
        emit m_world.signalHub->sig_getPushGroupChange(
            push(QStringLiteral("g-new"), QStringLiteral("新群"), false, {"u3"}));
        QCOMPARE(d->groupLabels().size(), 3);
        QVERIFY(groupRow(d->tree(1), QStringLiteral("新群")));
        // A removal for an id the dialog never showed must neither add a label nor take one away.
        emit m_world.signalHub->sig_getPushGroupChange(
            push(QStringLiteral("g-gone"), QStringLiteral("不认识"), true));
        QCOMPARE(d->groupLabels().size(), 3);
        emit m_world.signalHub->sig_getPushGroupChange(
            push(QStringLiteral("g-chat"), QStringLiteral("周例会"), true));
        QCOMPARE(d->groupLabels().size(), 2);
        QVERIFY(!groupRow(d->tree(0), QStringLiteral("周例会")));
    }

    // A group and its members are one write: a failed write leaves neither, and says so.
    void selfBuiltGroupsAreWrittenWhole() {
        auto d = openParticipants(m_stores);
        QString id = QStringLiteral("0101120000");
        QString name = QStringLiteral("新建组");
        QList<QString> members{QStringLiteral("u1"), QStringLiteral("u3")};
        d->slotNewGroupFinished(id, name, members);
        QCOMPARE(d->groupLabels().size(), 3);
        // The dialog gives the new group an id of its own instead of the one passed in. The test
        // reads it from the label and then expects the file to hold the same id.
        const QString newId = d->groupLabels().last()->groupId;
        QVERIFY(newId != id);
        QList<QPair<QString, QString>> groups;
        SelfGroupFile* file = m_stores.groupsFile();
        QVERIFY(file && file->listGroups(groups));
        QCOMPARE(groups.last(), qMakePair(newId, name));
        QVERIFY(groupRow(d->tree(0), name));

        QString oldId = QStringLiteral("g-self");
        QString renamed = QStringLiteral("核心组");
        QList<QString> fewer{QStringLiteral("u2")};
        // Changing a group keeps its id and its place: the label stays at index 0 and only the
        // text and the members differ.
        d->slotOldGroupFinished(oldId, renamed, fewer);
        QCOMPARE(d->groupLabels().at(0)->text(), renamed);
        QVERIFY(groupsText().contains("name=\"核心组\""));
        QVERIFY(!groupsText().contains("<MEM>u3</MEM>\n        </GROUP>\n    <GROUP id=\"g-self\""));

        // The file becomes unwritable: nothing changes, and a box tells it.
        const QByteArray before = groupsText();
        // A directory at the file's path makes the write fail whatever rights the test runs with,
        // which a read-only flag would not do for a privileged user. The content was saved first
        // so that it can be put back.
        QVERIFY(QFile::remove(groupsFile()) && QDir().mkdir(groupsFile()));
        // Created only now, so its count covers just the three failing calls that follow: add,
        // change and delete, with one box each.
        ModalBoxAnswerer boxes;
        QString another = QStringLiteral("失败组");
        d->slotNewGroupFinished(id, another, members);
        QCOMPARE(d->groupLabels().size(), 3);
        QVERIFY(!groupRow(d->tree(0), another));
        QString again = QStringLiteral("不会改名");
        d->slotOldGroupFinished(oldId, again, members);
        QCOMPARE(d->groupLabels().at(0)->text(), renamed);
        // A failed delete has to leave the label in place, so there are still three.
        d->slotOldGroupDelete(oldId);
        QCOMPARE(d->groupLabels().size(), 3);
        QCOMPARE(boxes.count(), 3);
        QVERIFY(boxes.lastHas(QStringLiteral("自建组保存失败")));
        // The saved bytes go back, and the same delete now works: the labels go from 3 to 2 and
        // the id disappears from the file. This shows that the failed attempts left the dialog
        // usable.
        QVERIFY(QDir().rmdir(groupsFile()));
        QFile restore(groupsFile());
        QVERIFY(restore.open(QIODevice::WriteOnly) && restore.write(before) == before.size());
        restore.close();
        // The file was closed first, so that the restored bytes are written out before the dialog
        // reads or replaces them.
        d->slotOldGroupDelete(oldId);
        QCOMPARE(d->groupLabels().size(), 2);
        QVERIFY(!groupsText().contains("g-self"));
    }

    // The group list and a clicked group's members both wait for the engine's list check while
    // the list is unchecked. Without an engine every request has sequence -1, so one emission
    // answers whatever still listens: an open dialog takes it, a closed one's requests are gone.
    void aDialogGoneReachesNobody_data() {
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("open dialog") << false;
        QTest::newRow("closed dialog") << true;
    }
    void aDialogGoneReachesNobody() {
        QFETCH(bool, closedFirst);
        int managersOpened = 0;
        // The replacement factory counts the calls and opens no window. It refers to the local
        // counter, so it is taken out again before the function ends.
        GroupManager::windowFactory() = [&managersOpened](const GroupDetailInfo&,
                                                          const QList<GroupMemberInfo>&, int,
                                                          bool) -> GroupOperateWindow* {
            ++managersOpened;
            return nullptr;
        };
        ActGroupCheckData::setGroupListChecked(false);
        // Built directly and not through openParticipants, because that helper waits for
        // sig_inited, which must not come while the list is unchecked.
        auto d = std::make_unique<Task_participants>(m_stores, nullptr);
        QSignalSpy inited(d.get(), &Task_participants::sig_inited);
        QCoreApplication::processEvents(); // the dialog asks for its group list
        QString id = QStringLiteral("g-chat");
        QString name = QStringLiteral("周会");
        QList<QString> none;
        // Clicking the chat group leaves a second request waiting beside the one for the group
        // list. The checks below make sure that neither has been answered yet.
        d->slotGroupLabelClicked(id, name, none, ImGroup, false);
        QVERIFY(!ActGroupCheckData::groupListChecked());
        QCOMPARE(inited.count(), 0);
        if (closedFirst) {
            d.reset();
            // processEvents does not reliably deliver deferred deletions, so they are sent
            // explicitly. Objects handed to deleteLater when the dialog closed are then gone
            // before the answer is emitted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ModalBoxAnswerer boxes;
        emit m_layer.sigGrpList(-1, 0, 1, QString());
        QCoreApplication::processEvents();
        // The waiting request is what marks the list as checked. With the dialog open the flag
        // turns true and one manager is opened for the click; with it closed the flag stays false
        // and nothing opens.
        QCOMPARE(ActGroupCheckData::groupListChecked(), !closedFirst);
        QCOMPARE(managersOpened, closedFirst ? 0 : 1);
        QCOMPARE(boxes.count(), 0);
        if (!closedFirst) {
            QCOMPARE(inited.count(), 1);
            QCOMPARE(d->groupLabels().size(), 2);
        }
        d.reset();
        GroupManager::windowFactory() = nullptr;
        // The closed row leaves the flag false, and later tests need it true.
        ActGroupCheckData::setGroupListChecked(true);
    }

    // An empty box text means that no message box may appear; answer names the button to press
    // when one does. The test's clock stands at 10 March 2026, 9:00, so later lies ahead of it and
    // past behind it.
    void quickCreateChecks_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("hasEnd");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("submitted");
        const QDateTime later(QDate(2026, 4, 1), QTime(18, 0));
        const QDateTime past(QDate(2026, 3, 1), QTime(18, 0));
        // Subject and principal are both missing, yet only the message about the subject is
        // expected: the subject is checked first and the first failure stops the submit.
        QTest::newRow("nothing") << ""
                                 << "" << later << true << ""
                                 << "主题不能为空！" << false;
        QTest::newRow("no principal") << "月报"
                                      << "" << later << true << ""
                                      << "负责人不能为空！" << false;
        // The flag alone is not enough, and in the next row the date alone is not either: the end
        // counts as set only with both.
        QTest::newRow("end flagged but empty") << "月报"
                                               << "u1" << QDateTime() << true << ""
                                               << "计划完成时间" << false;
        QTest::newRow("no end") << "月报"
                                << "u1" << later << false << ""
                                << "计划完成时间" << false;
        QTest::newRow("past, kept") << "月报"
                                    << "u1" << past << true << "确定"
                                    << "截止时间已经过期了哦" << true;
        QTest::newRow("past, cancelled") << "月报"
                                         << "u1" << past << true << "取消"
                                         << "截止时间已经过期了哦" << false;
        // The end equals the clock to the minute, so this row fixes the limit: an end counts as
        // past as soon as it is no longer ahead.
        QTest::newRow("right now counts as past")
            << "月报"
            << "u1" << QDateTime(QDate(2026, 3, 10), QTime(9, 0)) << true << "取消"
            << "截止时间已经过期了哦" << false;
        // Two blanks pass as a subject, since only an empty text is refused, and the never-ending
        // mark raises no question about the date.
        QTest::newRow("never ending") << "  "
                                      << "u1" << TaskFinishTime::neverEnding() << true << ""
                                      << "" << true;
    }
    void quickCreateChecks() {
        QFETCH(QString, theme);
        QFETCH(QString, manager);
        QFETCH(QDateTime, end);
        QFETCH(bool, hasEnd);
        QFETCH(QString, answer);
        QFETCH(QString, box);
        QFETCH(bool, submitted);
        // Set before the window is built, so the date checks do not depend on the day the test
        // runs.
        TaskClock::Override clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // One cell is enough to give a valid index. The window returns that index with its signal,
        // and the test compares it below.
        QStandardItemModel model(1, 1);
        SimpCNTInteractStru data;
        data.theme = theme;
        data.staff.managerId = manager;
        data.finishTime.hasEnd = hasEnd;
        data.finishTime.endTime = end;
        data.level = 2;
        SimplifyCreateNewTaskWid w(model.index(0, 0), data, m_stores, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy sent(&w, &SimplifyCreateNewTaskWid::sigSubmit);
        ModalBoxAnswerer boxes(answer);
        QPushButton* submit = w.findChild<QPushButton*>(QStringLiteral("scntw_submit_pb"));
        submit->click();
        QCOMPARE(!sent.isEmpty(), submitted);
        QCOMPARE(boxes.count(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY(boxes.lastHas(box));
        if (submitted) {
            // The index and the data travel together in one signal, so the receiver can tell which
            // row the submit belongs to.
            QCOMPARE(sent.first().at(0).value<QModelIndex>(), model.index(0, 0));
            const SimpCNTInteractStru r = sent.first().at(1).value<SimpCNTInteractStru>();
            QCOMPARE(r.theme, theme); // as typed, blanks too
            // Only the id u1 was passed in, so the name must have been looked up in the
            // organisation store.
            QCOMPARE(r.staff.managerName, QStringLiteral("张伟"));
            QCOMPARE(r.level, 2);
            QCOMPARE(r.finishTime.endTime, end);
            // The window stays as it was, open and usable: the page disposes of it.
            QTest::qWait(10);
            // The short wait above lets a pending close or deletion take effect, if there were
            // one, before the window is checked.
            QVERIFY(w.isVisible());
            QVERIFY(submit->isEnabled());
            submit->click(); // pressed again before the page answers: sent again
            QCOMPARE(sent.count(), 2);
        }
    }

    // "ghost" is not in the organisation store and is dropped, while u2 and u3 keep their order.
    // With no end given, the date button shows its plain caption.
    void quickCreateKeepsOnlyKnownPeople() {
        QStandardItemModel model(1, 1);
        SimpCNTInteractStru data;
        data.staff.managerId = QString();
        data.staff.followers = {QStringLiteral("u2"), QStringLiteral("ghost"), QStringLiteral("u3")};
        SimplifyCreateNewTaskWid w(model.index(0, 0), data, m_stores, nullptr);
        const StaffSelectStru s = w.getStaff();
        QVERIFY(s.managerId.isEmpty());
        QCOMPARE(s.followers, (QList<QString>{"u2", "u3"}));
        QCOMPARE(w.timeRow()->dateButtonText(), QStringLiteral("截止时间"));
        QCOMPARE(w.windowTitle(), QStringLiteral("填写详细说明"));
    }

    // A person typed and not picked, at the participants' 确定 and the quick-create window's
    // submit: the one person the text names is taken, a text naming nobody is told and stops.
    void typedPeopleAtTheConfirm_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chosen"); // empty: not confirmed
        QTest::newRow("participants, a name") << "participants"
                                              << "王芳" << QStringList{"u2"};
        QTest::newRow("participants, nobody") << "participants"
                                              << "陈静" << QStringList{};
        QTest::newRow("quick create, a copy-to name") << "quick"
                                                      << "李娜" << QStringList{"u3"};
        QTest::newRow("quick create, nobody") << "quick"
                                              << "陈静" << QStringList{};
    }
    void typedPeopleAtTheConfirm() {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QStringList, chosen);
        // The box lays out its tokens and the input field in a flow layout with the field last, so
        // the last item is the one to type into. insert() adds text at the cursor as typing does.
        // The result is null if the last item is no line edit, which callers check.
        const auto typeInto = [&typed](UserListEditBox* box) {
            auto* edit =
                qobject_cast<QLineEdit*>(box->flowLayout()->itemAt(box->flowLayout()->count() - 1)->widget());
            if (edit)
                edit->insert(typed);
            return edit;
        };
        // Shared by both branches, so the count at the end holds for whichever window the row
        // opened.
        ModalBoxAnswerer boxes;
        QStringList got;
        bool confirmed = false;
        QLineEdit* edit = nullptr;
        if (window == "participants") {
            auto d = openParticipants(m_stores);
            // The search box works on the current tab, so with tab 1 the person is expected in
            // focusmanIds.
            d->selectTab(1);
            d->show();
            edit = typeInto(d->searchBox());
            QVERIFY(edit);
            QSignalSpy sent(d.get(), &Task_participants::sig_tpDeleteSelf);
            d->findChild<QPushButton*>(QStringLiteral("tp_makesure_pushButton"))->click();
            confirmed = !sent.isEmpty();
            // After a refusal the typed text has to stay in the field, so that the user can
            // correct it.
            if (confirmed)
                got = sent.first().first().value<CheckedUserID>().focusmanIds;
            else
                QCOMPARE(edit->text(), typed);
        } else {
            // Subject, principal and an end three days ahead of the clock are all valid here, so
            // the typed name is the only thing that can stop the submit.
            TaskClock::Override clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
            QStandardItemModel model(1, 1);
            SimpCNTInteractStru data;
            data.theme = QStringLiteral("季度复盘");
            data.staff.managerId = QStringLiteral("u1");
            data.finishTime.hasEnd = true;
            data.finishTime.endTime = QDateTime(QDate(2026, 3, 13), QTime(18, 0));
            SimplifyCreateNewTaskWid w(model.index(0, 0), data, m_stores, nullptr);
            w.show();
            edit = typeInto(w.staffRow()->followerBox());
            QVERIFY(edit);
            QSignalSpy sent(&w, &SimplifyCreateNewTaskWid::sigSubmit);
            w.findChild<QPushButton*>(QStringLiteral("scntw_submit_pb"))->click();
            confirmed = !sent.isEmpty();
            if (confirmed)
                got = sent.first().at(1).value<SimpCNTInteractStru>().staff.followers;
            else
                QCOMPARE(edit->text(), typed);
        }
        QCOMPARE(confirmed, !chosen.isEmpty());
        QCOMPARE(got, chosen);
        // A refusal shows exactly one box and a success none. For "王芳" the result is u2 and no
        // box, for "陈静" an empty list and one box.
        QCOMPARE(boxes.count(), chosen.isEmpty() ? 1 : 0);
        if (chosen.isEmpty())
            QVERIFY2(boxes.lastHas(QStringLiteral("没有找到“陈静”")), qPrintable(boxes.seen().join('/')));
    }

    void copyToChooserShowsOnlyItsTab() {
        StaffSelectWid row(m_stores, nullptr);
        // The row starts with principal u1 and follower u3. The chooser has to open with u3
        // already ticked.
        row.setStaff({QStringLiteral("u1"), QString(), {QStringLiteral("u3")}});
        row.findChild<QPushButton*>(QStringLiteral("ssw_staffparselect_pb"))->click();
        Task_participants* chooser = nullptr;
        // The row gives no access to the dialog it opens, so the test looks for a visible one
        // among the top-level windows until it appears.
        QTRY_VERIFY([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<Task_participants*>(w); t && t->isVisible())
                    chooser = t;
            return chooser != nullptr;
        }());
        QCOMPARE(chooser->windowTitle(), QStringLiteral("抄送人"));
        // Turns null once the dialog is deleted, which the raw pointer cannot show.
        const QPointer<Task_participants> guard(chooser);
        CheckedUserID ids;
        // A principal is included on purpose: a chooser opened for copy-to must change only the
        // followers, so the row still has u1 as its principal afterwards.
        ids.officerIds = {QStringLiteral("u2")};
        ids.focusmanIds = {QStringLiteral("u2"), QStringLiteral("me")};
        QStringList ticked;
        chooser->tree(1)->getCheckedIds(ticked);
        QCOMPARE(ticked, QStringList{QStringLiteral("u3")}); // what the row held
        // Emitted by the test in place of a click on confirm, so the ids are exactly those above
        // and not what is ticked in the tree.
        emit chooser->sig_tpDeleteSelf(ids);
        QCOMPARE(row.getStaff().followers, (QList<QString>{"u2", "me"}));
        QCOMPARE(row.getStaff().managerId, QStringLiteral("u1"));
        // The chooser is removed after it has answered, possibly only once events run, so the
        // check waits for that.
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(tst_TaskPeopleDialogs)
#include "tst_TaskPeopleDialogs.moc"
