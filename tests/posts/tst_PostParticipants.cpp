// The participants chooser with its real staff tree, person search, group editor and group
// labels, over a contacts hub and organisation store (chat groups) and the groups file
// (self-built groups): the load and its one sig_inited, confirming, new and edited self-built
// groups under the file's ids, a chat group's manager, pushed group changes, the person search and
// the public operations. Only the chat-group manager window is a fake.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/GroupManager.h"
#include "contacts/GroupOperateWindow.h"
#include "im/groupacts/ActGroupCheckData.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "org/SelfGroupFile.h"
#include "posts/PostParticipants.h"
#include "sync/OrgGroupStore.h"
#include "task/dialogs/Gbs_Label.h"
#include "task/selectors/UserList.h"
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/support/FakeGroupOperateWindow.h"
#include "tests/support/FakePostPrompts.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "ui/frame/FlowLayout.h"

namespace {
// Gives each group as "kind:id:name:members" in the order groups() returns them, so a comparison
// pins the order as well. A self-built group has kind 0 and a chat group kind 1, as in
// "1:cg1:周报群:li,me".
QString participantsGroups(const PostParticipants& d) {
    QStringList out;
    for (const PostParticipants::Group& g : d.groups())
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(g.kind)
                   .arg(g.id, g.name, g.memberIds.join(QLatin1Char(',')));
    return out.join(QLatin1Char(' '));
}

// The rows below "我的群组", each as "name id [members]", the members as the tree counts them
// for a ticked group.
QStringList treeGroups(const Wid_StaffSelect* tree) {
    // The first top-level row is the groups branch. Without one the loop ends at once and the
    // result is empty.
    QStringList out;
    const QStandardItem* groups = tree->model()->item(0, 0);
    for (int i = 0; groups && i < groups->rowCount(); ++i) {
        const QStandardItem* row = groups->child(i);
        const QString id = row->data(Wid_StaffSelect::DataRole).value<WSSItemData>().id;
        // Members come from the tree's own group list, matched by id, not from the row. A row with
        // no matching entry prints as "[]", which makes a disagreement between the two visible.
        QStringList members;
        for (const WSSGroupData& g : tree->groups())
            if (g.id == id)
                members = g.ids;
        out << QStringLiteral("%1 %2 [%3]").arg(row->text(), id, members.join(QLatin1Char(',')));
    }
    return out;
}

// Searches depth first below `item`, leaving out `item` itself. The kind test keeps a row of
// another kind with the same id from matching, and a person listed twice is found at the first
// place.
QStandardItem* findPerson(QStandardItem* item, const QString& id) {
    for (int i = 0; i < item->rowCount(); ++i) {
        QStandardItem* child = item->child(i);
        const WSSItemData d = child->data(Wid_StaffSelect::DataRole).value<WSSItemData>();
        if (d.kind == 2 && d.id == id)
            return child;
        if (QStandardItem* hit = findPerson(child, id))
            return hit;
    }
    return nullptr;
}

// The person's row in the company branch.
QStandardItem* personRow(const Wid_StaffSelect* tree, const QString& id) {
    // The second top-level row is the company branch, so both this and treeGroups() depend on the
    // order of the tree's two branches.
    QStandardItem* company = tree->model()->item(1, 0);
    return company ? findPerson(company, id) : nullptr;
}

// Sorted, so callers compare who is ticked without depending on where the people stand in the
// tree.
QStringList tickedIds(const Wid_StaffSelect* tree) {
    QStringList ids;
    tree->getCheckedIds(ids);
    ids.sort();
    return ids;
}

// Left in the box's own order, unlike tickedIds().
QStringList tokenIds(const UserListEditBox* box) {
    QStringList ids;
    box->getUserIds(ids);
    return ids;
}

// The typing field sits behind the tokens as the last item of the flow layout, so it is looked up
// afresh on each use. The layout must hold at least one item.
QWidget* lastField(const UserListEditBox* box) {
    return box->flowLayout()->itemAt(box->flowLayout()->count() - 1)->widget();
}

// Counts hidden editors too, because topLevelWidgets() lists widgets whether or not they are
// shown; an editor that is closed but not yet destroyed still adds one.
int editorWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<Widget_GroupBuildSelf_Manager*>(w) != nullptr;
    return n;
}

// `name` is the object name set in the form. Callers use the result without a check, so a renamed
// button has to be renamed here as well.
QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Only id and name are filled; the rest keeps the defaults of GroupDetailInfo.
GroupDetailInfo chatGroup(const QString& id, const QString& name) {
    GroupDetailInfo g;
    g.id = id;
    g.name = name;
    return g;
}

// Everybody gets the plain member role, so these groups have no owner or administrator among their
// members.
QList<GroupMemberInfo> chatMembers(const QString& groupId, const QStringList& ids) {
    QList<GroupMemberInfo> out;
    for (const QString& id : ids)
        out.append(GroupMemberInfo{groupId, id, GROUP_ROLE_MEMBER});
    return out;
}

// Builds a group push in which the response, its detail and its member rows all carry the same id.
// `deleted` marks the group as dissolved, and `ok` false makes it a failed answer whose content
// should not be taken over.
ActGroupDetailMemRsp pushed(const QString& id, const QString& name, const QStringList& ids,
                            bool deleted = false, bool ok = true) {
    ActGroupDetailMemRsp r;
    r.isSucceed = ok;
    r.groupId = id;
    r.detail = chatGroup(id, name);
    r.detail.isDelete = deleted;
    r.members = chatMembers(id, ids);
    return r;
}
} // namespace

// The stores, the signal hub and the group layer live for the whole run, while init() and
// cleanup() replace the organisation fixture and the prompt answerer around each test and empty
// the groups file. Each test builds its own dialog on the stack, so the dialog is gone before
// cleanup() takes the fixture away.
class tst_PostParticipants : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    // Tests emit on this object directly to play the part of a server push; the dialog reacts
    // although it is only constructed from m_stores.
    Qv_PublicSignal m_hub;
    // me, li and wang in d1 研发部, loaded into the contacts hub; its store is the organisation
    // store too.
    std::unique_ptr<HubFixture> m_org;
    FakePostPrompts m_postPrompts;
    // Built from m_stores and pointed to by m_layer, so the declaration order matters: members are
    // constructed from top to bottom and destroyed in reverse.
    OrgGroupStore m_groups{m_stores};
    // Without an engine: the group actions read back the groups it keeps and send nothing.
    ZulInterfaceLayer m_layer{nullptr, &m_groups};
    // An alias of the fake's own list, so clearing it in init() empties the fake. It has to stay
    // below m_postPrompts, which must exist before the reference is bound.
    QStringList& m_notices = m_postPrompts.notices;
    std::unique_ptr<ModalBoxAnswerer> m_prompts;
    // Filled by the window factory set in initTestCase(), so that a test can count the manager
    // windows and cancel them. The list does not own them.
    QList<FakeGroupOperateWindow*> m_managerWindows;

    // The dialog after its groups came in.
    bool loaded(PostParticipants& d) {
        // The spy sees only signals emitted after it is attached, so call this straight after
        // constructing the dialog, before any events run. The second condition accepts a signal
        // that is already recorded when wait() itself reports none.
        QSignalSpy inited(&d, &PostParticipants::sig_inited);
        return inited.wait(5000) || !inited.isEmpty();
    }

    // Null when no group has the id, and also when the group has no label yet, which lets callers
    // wait for a label with QTRY_VERIFY.
    static Gbs_Label* labelOf(const PostParticipants& d, const QString& id) {
        for (const PostParticipants::Group& g : d.groups())
            if (g.label && g.label->groupId == id)
                return g.label;
        return nullptr;
    }

    static void click(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton); }

    // Runs `act` on the group editor once it is the active modal window, then closes any editor
    // still open, so that a failed step cannot hang the test in the editor's loop.
    void whenEditorModal(std::function<void(Widget_GroupBuildSelf_Manager*)> act) {
        // Must be called before the click that opens the editor: that click blocks in the editor's
        // modal loop, and only a timer already running can act from inside it.
        auto* poll = new QTimer(this);
        QElapsedTimer waited;
        waited.start();
        // `act` and `waited` are captured by value because the timer fires after this function has
        // returned. Whatever `act` itself captures by reference must live until the blocking click
        // is over.
        connect(poll, &QTimer::timeout, this, [poll, act, waited] {
            auto* editor = qobject_cast<Widget_GroupBuildSelf_Manager*>(QApplication::activeModalWidget());
            // Tries again at every tick until an editor is modal. After five seconds it gives up
            // without calling `act`, so callers start their flags at values that fail the later
            // checks.
            if (!editor && waited.elapsed() < 5000)
                return;
            // Stopped before `act` runs, so that events handled inside `act` cannot start it a
            // second time.
            poll->stop();
            // Deferred because this code runs inside the timer's own signal, where deleting it
            // directly would destroy the sender.
            poll->deleteLater();
            if (editor)
                act(editor);
            // An editor that `act` saved is no longer visible and is skipped. One left open is
            // closed here, which ends the modal loop and lets the blocked click return.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<Widget_GroupBuildSelf_Manager*>(w) && w->isVisible())
                    w->close();
        });
        poll->start(10);
    }

    // The signed-in user's groups file, the one the dialog is handed.
    SelfGroupFile& groupsFile() { return *m_stores.groupsFile(); }

    // Reads the groups back from the file itself, each as "name[ids]", for instance "新组[li]".
    // Group ids are left out because the file assigns them; member order is kept as stored.
    QStringList fileGroups() {
        QList<QPair<QString, QString>> groups;
        groupsFile().listGroups(groups);
        QStringList out;
        for (const auto& g : groups) {
            QList<PersonInfo> persons;
            groupsFile().groupMembers(g.first, persons);
            QStringList ids;
            for (const PersonInfo& p : persons)
                ids << p.id;
            out << g.second + QLatin1Char('[') + ids.join(',') + QLatin1Char(']');
        }
        return out;
    }

private slots:
    void initTestCase() {
        // This flag and the window factory below are static, so one setting serves every test of
        // the class.
        ActGroupCheckData::setGroupListChecked(true);
        // Stands in for the real manager window and records each one made. The lambda holds
        // `this`, so it must not outlive the test object.
        GroupManager::windowFactory() = [this](const GroupDetailInfo&, const QList<GroupMemberInfo>&, int,
                                               bool) {
            auto* w = new FakeGroupOperateWindow;
            m_managerWindows << w;
            return w;
        };
    }
    // Drops the lambda that captured `this` before the test object goes away.
    void cleanupTestCase() { GroupManager::windowFactory() = nullptr; }

    void init() {
        m_notices.clear();
        m_managerWindows.clear();
        // A fresh fixture per test, so chat groups saved by one test do not reach the next.
        m_org = std::make_unique<HubFixture>();
        setApiUserId(QStringLiteral("me"));
        using namespace OrgTestData;
        QVERIFY(m_org->write(batch({dept("d1", "c1", QStringLiteral("研发部"))},
                                   {person("me", "我"), person("li", "李娜"), person("wang", "王芳")},
                                   {mem("me", "d1"), mem("li", "d1"), mem("wang", "d1")})));
        // The groups file reads its members back from the same store.
        TestStores::override<DBOrg>(m_org->store.get());
        // Loading follows the write, so that the hub has all three people before a dialog is built
        // on it.
        QVERIFY(m_org->loaded()->isInitFinished());
        QVERIFY(m_stores.groupsFile());
        // m_stores outlives the single test, so the groups file may still hold what the previous
        // one added. The ids are listed first and deleted afterwards, so the list is not changed
        // while it is walked.
        QList<QPair<QString, QString>> old;
        groupsFile().listGroups(old);
        for (const auto& g : old)
            QVERIFY(groupsFile().deleteGroup(g.first));
        // The pickers' modal boxes: noted, and a question accepted.
        m_prompts = std::make_unique<ModalBoxAnswerer>(QStringLiteral("确定"));
    }
    void cleanup() {
        // Teardown runs from user to owner: the answerer, then widgets waiting for deletion, then
        // the store override, and the fixture last.
        m_prompts.reset();
        // Editors released during the test go before the hub does.
        QTest::qWait(0);
        // Delivers the queued deleteLater() calls explicitly, as ordinary event processing can
        // leave them pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The override points at the store owned by the fixture, so it is lifted before the
        // fixture is freed.
        TestStores::override<DBOrg>(nullptr);
        m_org.reset();
    }

    void nothingToLoadStillInitsOnce() {
        PostParticipants d(m_stores, nullptr);
        QSignalSpy inited(&d, &PostParticipants::sig_inited);
        QVERIFY(inited.wait(5000));
        // Leaves time for a second sig_inited to arrive; without the pause the count of one would
        // prove little.
        QTest::qWait(30);
        QCOMPARE(inited.count(), 1);
        QVERIFY(d.groups().isEmpty());
        QVERIFY(treeGroups(d.staffTree()).isEmpty());
        QVERIFY(personRow(d.staffTree(), QStringLiteral("li")));
        // One person at a time, in a line of the dialog's height, over the whole directory, typed
        // into at once.
        UserListEditBox* box = d.searchBox();
        QCOMPARE(box->itemHeight(), 26);
        QCOMPARE(box->height(), 26);
        QVERIFY(box->isSingleUser());
        // The map's keys come sorted, hence li, me, wang whatever order the people were written
        // in.
        QCOMPARE(box->userMap().keys(), (QList<QString>{"li", "me", "wang"}));
        // focusWidget() names the child that will take the focus even though the window was never
        // shown.
        QCOMPARE(d.focusWidget(), lastField(box));
        QCOMPARE(d.findChild<QTabWidget*>(QStringLiteral("tp_tabWidget"))->count(), 1);
        QCOMPARE(d.findChild<QTabWidget*>(QStringLiteral("tp_tabWidget"))->tabText(0),
                 QStringLiteral("可见人"));
    }

    void groupsFromTheFileAndTheStore() {
        QString own;
        // `own` receives the id the file gave the group; the expected texts below are built from
        // it.
        QVERIFY(groupsFile().addGroup(QStringLiteral("项目组"), own));
        QVERIFY(groupsFile().addMembers(own, {QStringLiteral("li"), QStringLiteral("wang")}));
        QVERIFY(m_org->store->saveGroupList(
            {GroupListItem{QStringLiteral("cg1"), QStringLiteral("周报群"), 1}}, 1));
        QVERIFY(m_org->store->saveGroupWithMembers(
            chatGroup(QStringLiteral("cg1"), QStringLiteral("周报群")),
            chatMembers(QStringLiteral("cg1"), {QStringLiteral("li"), QStringLiteral("me")})));
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        // Retried, because the chat group and its members may come in after sig_inited. The
        // self-built group comes first, then the chat group.
        QTRY_COMPARE(participantsGroups(d),
                     QStringLiteral("0:%1:项目组:li,wang 1:cg1:周报群:li,me").arg(own));
        // The tree holds the self-built groups itself; the chat groups are added, then their members.
        QCOMPARE(treeGroups(d.staffTree()),
                 (QStringList{QStringLiteral("项目组 %1 [li,wang]").arg(own), "周报群 cg1 [li,me]"}));
        QCOMPARE(d.groupMemberIds(QStringLiteral("cg1")), (QStringList{"li", "me"}));
        QVERIFY(d.groupMemberIds(QStringLiteral("nope")).isEmpty());
        QCOMPARE(labelOf(d, own)->groupType(), BuildSelfGroup);
        QCOMPARE(labelOf(d, QStringLiteral("cg1"))->groupType(), ImGroup);
        QCOMPARE(labelOf(d, QStringLiteral("cg1"))->text(), QStringLiteral("周报群"));
        QCOMPARE(labelOf(d, QStringLiteral("cg1"))->memberIds, (QList<QString>{"li", "me"}));
        QVERIFY(labelOf(d, QStringLiteral("cg1"))->isEditable());
    }

    void confirmingHandsTheTickedPeopleOver_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("two") << QStringList{"li", "wang"};
        // Confirming with nobody ticked is valid: an empty list is still handed over and the
        // dialog still closes.
        QTest::newRow("nobody") << QStringList();
    }

    void confirmingHandsTheTickedPeopleOver() {
        QFETCH(QStringList, ticked);
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        // Shown first, since the final check that the dialog is hidden would otherwise hold from
        // the start.
        d.show();
        for (const QString& id : ticked) {
            QStandardItem* row = personRow(d.staffTree(), id);
            QVERIFY2(row, qPrintable(id));
            row->setCheckState(Qt::Checked);
        }
        // Both signals write into one list, which checks their order: the ids must be out before
        // the dialog reports closing. For the first row that gives "ids li,wang", then "closed".
        QStringList order;
        connect(&d, &PostParticipants::sig_tpDeleteSelf, this,
                [&order](const PCheckedUserID& ids) { order << QStringLiteral("ids ") + ids.join(','); });
        connect(&d, &PostParticipants::sigCloseWin, this, [&order] { order << QStringLiteral("closed"); });
        d.findChild<QPushButton*>(QStringLiteral("tp_makesure_pushButton"))->click();
        QCOMPARE(order, (QStringList{QStringLiteral("ids ") + ticked.join(','), "closed"}));
        // The ticks can still be read after the dialog has closed.
        QStringList out;
        d.checkedUserIds(out);
        QCOMPARE(out, ticked);
        QVERIFY(!d.isVisible());
    }

    void closingWithoutConfirming() {
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        d.show();
        // Closing must emit sigCloseWin alone; a sig_tpDeleteSelf here would hand people over
        // without a confirmation.
        QSignalSpy ids(&d, &PostParticipants::sig_tpDeleteSelf);
        QSignalSpy closed(&d, &PostParticipants::sigCloseWin);
        d.on_tp_close_pushButton_clicked();
        QCOMPARE(ids.count(), 0);
        QCOMPARE(closed.count(), 1);
    }

    void newGroupTakesTheFilesId() {
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        QPushButton* add = d.findChild<QPushButton*>(QStringLiteral("tp_addbgs_pushButton"));
        QPointer<Widget_GroupBuildSelf_Manager> editor;
        QString provisional;
        // Starts at the wrong value, like the count below, so the checks fail if the editor never
        // became modal.
        bool deleteOffered = true;
        int editorsWhileOpen = 0;
        whenEditorModal([&](Widget_GroupBuildSelf_Manager* e) {
            editor = e;
            add->click(); // the open editor stays the only one
            editorsWhileOpen = editorWindows();
            // Read before saving, because the new group is then known by the id from the file and
            // not by this one.
            provisional = e->groupId();
            deleteOffered = !button(e, "wgbsm_delete_pushButton")->isHidden();
            e->setGroupName(QStringLiteral("新组"));
            e->memberBox()->addUserIds({QStringLiteral("li")});
            button(e, "wgbsm_save_pushButton")->click();
        });
        add->click(); // returns once the editor has closed
        QVERIFY(!provisional.isEmpty());
        QCOMPARE(editorsWhileOpen, 1);
        // The editor's temporary id is exactly ten digits. It must be replaced after the save,
        // which the comparison with the file's id checks further down.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{10}$")).match(provisional).hasMatch(),
                 qPrintable(provisional));
        QVERIFY(!deleteOffered);
        QCOMPARE(m_prompts->count(), 0);
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("新组[li]")});
        QList<QPair<QString, QString>> groups;
        groupsFile().listGroups(groups);
        const QString id = groups.first().first;
        QVERIFY(id != provisional);
        QCOMPARE(participantsGroups(d), QStringLiteral("0:%1:新组:li").arg(id));
        QCOMPARE(treeGroups(d.staffTree()), QStringList{QStringLiteral("新组 %1 [li]").arg(id)});
        QCOMPARE(labelOf(d, id)->text(), QStringLiteral("新组"));
        QVERIFY(!d.newGroupEditor());
        // The dialog lets go of the editor at once, but the widget is destroyed later from the
        // event loop, hence the retry.
        QTRY_VERIFY(!editor);

        bool opened = false;
        // The action only notes that the editor opened; whenEditorModal() then closes it, which is
        // the path of leaving without saving.
        whenEditorModal([&](Widget_GroupBuildSelf_Manager*) { opened = true; });
        add->click(); // free again; closed without saving
        QVERIFY(opened);
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("新组[li]")});
        QCOMPARE(d.groups().size(), 1);
    }

    void editingAndDeletingASelfBuiltGroup() {
        QString own;
        QVERIFY(groupsFile().addGroup(QStringLiteral("旧名"), own));
        QVERIFY(groupsFile().addMembers(own, {QStringLiteral("li")}));
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        // Editing opens a window that does not block, unlike adding a group, so the test goes on
        // directly after the click.
        click(labelOf(d, own));
        QPointer<Widget_GroupBuildSelf_Manager> editor = d.groupEditor();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->groupId(), own);
        QVERIFY(!button(editor, "wgbsm_delete_pushButton")->isHidden());
        QCOMPARE(editor->groupName(), QStringLiteral("旧名"));
        QCOMPARE(tokenIds(editor->memberBox()), QStringList{QStringLiteral("li")});
        click(labelOf(d, own)); // one editor at a time
        QCOMPARE(d.groupEditor(), editor.data());
        QCOMPARE(editorWindows(), 1);
        editor->setGroupName(QStringLiteral("新名"));
        // Replaces the whole member list: li drops out, and "wang,me" has to keep this order in
        // the file, the label and the tree.
        editor->setMemberIds({QStringLiteral("wang"), QStringLiteral("me")});
        button(editor, "wgbsm_save_pushButton")->click();
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("新名[wang,me]")});
        QCOMPARE(labelOf(d, own)->text(), QStringLiteral("新名"));
        QCOMPARE(labelOf(d, own)->groupName, QStringLiteral("新名"));
        QCOMPARE(labelOf(d, own)->memberIds, (QList<QString>{"wang", "me"}));
        QCOMPARE(treeGroups(d.staffTree()), QStringList{QStringLiteral("新名 %1 [wang,me]").arg(own)});
        QVERIFY(!d.groupEditor());
        QTRY_VERIFY(!editor);

        // Held from here because labelOf() cannot find the label once its group has left the
        // dialog's list.
        QPointer<Gbs_Label> label = labelOf(d, own);
        click(label);
        editor = d.groupEditor();
        QVERIFY(editor);
        QCOMPARE(editor->groupName(), QStringLiteral("新名"));
        button(editor, "wgbsm_delete_pushButton")->click();
        // Exactly one question, accepted by the answerer with 确定; the deletion checked below
        // depends on that answer.
        QCOMPARE(m_prompts->count(), 1);
        QVERIFY(m_prompts->lastHas(QStringLiteral("即将删除自建组新名")));
        QVERIFY(fileGroups().isEmpty());
        QVERIFY(d.groups().isEmpty());
        QVERIFY(treeGroups(d.staffTree()).isEmpty());
        // The label is hidden right after the deletion; the guarded pointer is read without
        // letting events run first.
        QVERIFY(label->isHidden());
        QTRY_VERIFY(!editor);
    }

    void chatGroupOpensItsManagerOnce() {
        QVERIFY(m_org->store->saveGroupList(
            {GroupListItem{QStringLiteral("cg1"), QStringLiteral("周报群"), 1}}, 1));
        QVERIFY(
            m_org->store->saveGroupWithMembers(chatGroup(QStringLiteral("cg1"), QStringLiteral("周报群")),
                                               chatMembers(QStringLiteral("cg1"), {QStringLiteral("wang")})));
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        QTRY_VERIFY(labelOf(d, QStringLiteral("cg1")));
        click(labelOf(d, QStringLiteral("cg1")));
        // The manager appears through the event loop and not within the click, so it is waited
        // for.
        QTRY_VERIFY(d.groupManager());
        QCOMPARE(m_managerWindows.size(), 1);
        click(labelOf(d, QStringLiteral("cg1"))); // the manager is open: nothing more
        // Gives a second window time to appear before the count is taken again.
        QTest::qWait(50);
        QCOMPARE(m_managerWindows.size(), 1);
        QVERIFY(!d.isFetchingDetail());
        QVERIFY(!d.groupEditor());
        QCOMPARE(editorWindows(), 0);
        // Cancelling the window must also make the dialog forget its manager, or the label could
        // not open another one.
        m_managerWindows.first()->cancel();
        QTRY_VERIFY(!d.groupManager());
    }

    void pushedGroupChanges() {
        QString own;
        QVERIFY(groupsFile().addGroup(QStringLiteral("自建"), own));
        QVERIFY(groupsFile().addMembers(own, {QStringLiteral("li")}));
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        const QString ownRow = QStringLiteral("自建 %1 [li]").arg(own);
        emit m_hub.sig_getPushGroupChange(
            pushed(QStringLiteral("cg9"), QStringLiteral("新群"), {"li", "me"}));
        // A deletion of a group the dialog never had, and below it a failed answer: neither may
        // add an entry, so only cg9 is expected next to the own group.
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg8"), QStringLiteral("已散"), {}, true));
        emit m_hub.sig_getPushGroupChange(
            pushed(QStringLiteral("cg7"), QStringLiteral("失败"), {}, false, false));
        // Compared without waiting, so the dialog has to handle a push within the emit itself.
        QCOMPARE(participantsGroups(d), QStringLiteral("0:%1:自建:li 1:cg9:新群:li,me").arg(own));
        QCOMPARE(treeGroups(d.staffTree()), (QStringList{ownRow, "新群 cg9 [li,me]"}));
        // A second push for a known id replaces name and members in place: "li,me" becomes "wang",
        // with no second row or label.
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg9"), QStringLiteral("改名"), {"wang"}));
        QCOMPARE(labelOf(d, QStringLiteral("cg9"))->text(), QStringLiteral("改名"));
        QCOMPARE(treeGroups(d.staffTree()), (QStringList{ownRow, "改名 cg9 [wang]"}));
        // A push never touches the user's own groups.
        emit m_hub.sig_getPushGroupChange(pushed(own, QStringLiteral("夺走"), {}, true));
        // A deletion for a known chat group does remove it, in contrast to the same push for the
        // own group just before.
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg9"), QStringLiteral("改名"), {}, true));
        QCOMPARE(participantsGroups(d), QStringLiteral("0:%1:自建:li").arg(own));
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("自建[li]")});
        QCOMPARE(treeGroups(d.staffTree()), QStringList{ownRow});
    }

    void searchTicksThePerson() {
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        UserListEditBox* box = d.searchBox();
        // Latin letters find the person by the sound of the name: "wangf" matches 王芳.
        QTest::keyClicks(lastField(box), QStringLiteral("wangf"));
        QTest::keyClick(box->suggestionList(), Qt::Key_Return);
        QStandardItem* wang = personRow(d.staffTree(), QStringLiteral("wang"));
        QCOMPARE(wang->checkState(), Qt::Checked);
        // The tick is also brought into view, as the department row above the person must have
        // been expanded.
        QVERIFY(d.staffTree()->treeView()->isExpanded(wang->parent()->index()));
        QCOMPARE(tickedIds(d.staffTree()), QStringList{QStringLiteral("wang")});
        // The pick does not stay in the box.
        QCOMPARE(box->tokenCount(), 0);
        QVERIFY(tokenIds(box).isEmpty());
    }

    // A name typed in the search and not picked: the one person it names is handed over with the
    // ticked ones; a name of nobody stops the OK with a word and keeps the dialog open.
    void confirmingSettlesTheTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("handed"); // empty: the dialog stays
        // Part of the expected message; empty means that no prompt may appear and the dialog
        // closes.
        QTest::addColumn<QString>("told");
        QTest::newRow("a name") << "王芳" << QStringList{"wang"} << "";
        QTest::newRow("nobody") << "陈静" << QStringList() << "没有找到“陈静”";
    }
    void confirmingSettlesTheTypedName() {
        QFETCH(QString, typed);
        QFETCH(QStringList, handed);
        QFETCH(QString, told);
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        d.show();
        QList<PCheckedUserID> ids;
        connect(&d, &PostParticipants::sig_tpDeleteSelf, this,
                [&ids](const PCheckedUserID& list) { ids << list; });
        auto* field = qobject_cast<QLineEdit*>(lastField(d.searchBox()));
        QVERIFY(field);
        // Put in as text and left without choosing a suggestion, so that the OK button has to
        // settle it.
        field->insert(typed);
        d.findChild<QPushButton*>(QStringLiteral("tp_makesure_pushButton"))->click();
        if (told.isEmpty()) {
            QCOMPARE(m_prompts->count(), 0);
            // One emission with one list: the person named in the field arrives just as a ticked
            // one would.
            QCOMPARE(ids, QList<PCheckedUserID>{handed});
            QVERIFY(!d.isVisible());
        } else {
            QVERIFY2(m_prompts->lastHas(told), qPrintable(m_prompts->seen().join('/')));
            QVERIFY(ids.isEmpty());
            QVERIFY(d.isVisible());
            // The text stays in the field, so the user can correct it.
            QCOMPARE(field->text(), typed);
        }
    }

    void publicOperations() {
        PostParticipants d(m_stores, nullptr);
        QVERIFY(loaded(d));
        auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tp_tabWidget"));
        // With 1 as second argument nothing is ticked; the same call with 0 ticks both people.
        d.checkUsers({QStringLiteral("li"), QStringLiteral("me")}, 1);
        QVERIFY(tickedIds(d.staffTree()).isEmpty());
        d.checkUsers({QStringLiteral("li"), QStringLiteral("me")}, 0);
        QCOMPARE(tickedIds(d.staffTree()), (QStringList{"li", "me"}));
        d.setTabEnabled(0, false);
        QVERIFY(!tabs->isTabEnabled(0));
        // There is a single tab, so index 2 names none and must change nothing, while showTab(0)
        // switches the disabled tab on again.
        d.showTab(2);
        QVERIFY(!tabs->isTabEnabled(0));
        d.showTab(0);
        QVERIFY(tabs->isTabEnabled(0));
        d.setTabBarHidden(true);
        QVERIFY(tabs->tabBar()->isHidden());

        QStandardItemModel model;
        auto* top = new QStandardItem(QStringLiteral("top"));
        auto* a = new QStandardItem(QStringLiteral("a"));
        // The search compares this role and not the visible text, which is why "top" is not found
        // below. The item sits one level down, so the search must also go into child rows.
        a->setData(QStringLiteral("id-a"), Qt::UserRole + 1);
        top->appendRow(a);
        // The model takes over the items, and a->index() is only valid once they belong to it.
        model.appendRow(top);
        QCOMPARE(PostParticipants::findItemIndex(&model, QStringLiteral("id-a")), a->index());
        QVERIFY(!PostParticipants::findItemIndex(&model, QStringLiteral("top")).isValid());
        // Its size keeps the form's 301 x 461 inside the frame.
        QCOMPARE(d.centralWidget()->width(), 301);
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_PostParticipants)
#include "tst_PostParticipants.moc"
