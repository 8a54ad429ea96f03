// The participants chooser with fakes of the staff tree, the person search, the group editor and
// the group label, over a real organisation store (chat groups) and groups file (self-built
// groups): the load and its one sig_inited, confirming, new and edited self-built groups under the
// file's ids, a chat group's manager, pushed group changes, the person search and the public
// operations.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/GroupManager.h"
#include "contacts/GroupOperateWindow.h"
#include "im/groupacts/ActGroupCheckData.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/SyncHooks.h"
#include "org/SelfGroupFile.h"
#include "posts/PostGroupEditor.h"
#include "posts/PostGroupLabel.h"
#include "posts/PostParticipants.h"
#include "posts/PostPersonSearch.h"
#include "posts/PostStaffTree.h"
#include "posts/PostsHooks.h"
#include "sync/OrgGroupStore.h"
#include "tests/org/OrgTestStore.h"
#include "PostParticipantsFakes.h"

namespace {
QString participantsGroups(const PostParticipants& d)
{
    QStringList out;
    for (const PostParticipants::Group& g : d.groups())
        out << QStringLiteral("%1:%2:%3:%4").arg(g.kind).arg(g.id, g.name, g.memberIds.join(QLatin1Char(',')));
    return out.join(QLatin1Char(' '));
}

GroupDetailInfo chatGroup(const QString& id, const QString& name)
{
    GroupDetailInfo g;
    g.id = id;
    g.name = name;
    return g;
}

QList<GroupMemberInfo> chatMembers(const QString& groupId, const QStringList& ids)
{
    QList<GroupMemberInfo> out;
    for (const QString& id : ids)
        out.append(GroupMemberInfo{groupId, id, GROUP_ROLE_MEMBER});
    return out;
}

ActGroupDetailMemRsp pushed(const QString& id, const QString& name, const QStringList& ids, bool deleted = false,
                            bool ok = true)
{
    ActGroupDetailMemRsp r;
    r.isSucceed = ok;
    r.groupId = id;
    r.detail = chatGroup(id, name);
    r.detail.isDelete = deleted;
    r.members = chatMembers(id, ids);
    return r;
}
} // namespace

class tst_PostParticipants : public QObject {
    Q_OBJECT
    Qv_PublicSignal m_hub;
    std::unique_ptr<OrgTestStore> m_store;
    QStringList m_tree;
    QStringList m_search;
    QStringList m_notices;
    QList<QPointer<PostFakeGroupEditor>> m_editors;
    QList<QPointer<PostFakeGroupLabel>> m_labels;
    QPointer<PostFakeStaffTree> m_staff;
    QPointer<PostFakePersonSearch> m_box;
    QList<PostHeldGroupWindow*> m_managerWindows;

    // The dialog after its groups came in.
    bool loaded(PostParticipants& d)
    {
        QSignalSpy inited(&d, &PostParticipants::sig_inited);
        return inited.wait(5000) || !inited.isEmpty();
    }

    PostFakeGroupLabel* labelOf(const QString& id) const
    {
        for (const auto& l : m_labels)
            if (l && l->groupId() == id)
                return l;
        return nullptr;
    }

    QStringList fileGroups() const
    {
        QList<QPair<QString, QString>> groups;
        selfGroupList(groups);
        QStringList out;
        for (const auto& g : groups) {
            QList<PersonInfo> persons;
            selfGroupMembers(g.first, persons);
            QStringList ids;
            for (const PersonInfo& p : persons)
                ids << p.id;
            out << g.second + QLatin1Char('[') + ids.join(',') + QLatin1Char(']');
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        setUserId(QStringLiteral("me"));
        setApiUserId(QStringLiteral("me"));
        ActGroupCheckData::setGroupListChecked(true);
        SyncHooks::instance().groupStore = []() -> ZulGroupStore* { return OrgGroupStore::instance(); };
        GroupManager::windowFactory() = [this](const GroupDetailInfo&, const QList<GroupMemberInfo>&, int, bool) {
            auto* w = new PostHeldGroupWindow;
            m_managerWindows << w;
            return w;
        };
    }
    void cleanupTestCase()
    {
        SyncHooks::instance().groupStore = nullptr;
        GroupManager::windowFactory() = nullptr;
        DBOrg::overrideInstance(nullptr);
    }

    void init()
    {
        m_tree.clear();
        m_search.clear();
        m_notices.clear();
        m_editors.clear();
        m_labels.clear();
        m_managerWindows.clear();
        m_store = std::make_unique<OrgTestStore>();
        DBOrg::overrideInstance(m_store->get());
        // Persons the groups file names, so that its members read back.
        using namespace OrgTestData;
        QVERIFY(m_store->get()->applyOrgSync(batch({dept("d1", "c1", QStringLiteral("研发部"))},
                                                   {person("me", "我"), person("li", "李娜"), person("wang", "王芳")},
                                                   {mem("me", "d1"), mem("li", "d1"), mem("wang", "d1")})));
        QList<QPair<QString, QString>> old;
        selfGroupList(old);
        for (const auto& g : old)
            QVERIFY(selfGroupDelete(g.first));
        PostsHooks& h = PostsHooks::instance();
        h = PostsHooks();
        h.makeStaffTree = [this](QWidget* parent) -> PostStaffTree* { return m_staff = new PostFakeStaffTree(&m_tree, parent); };
        h.makePersonSearch = [this](QWidget* parent) -> PostPersonSearch* {
            return m_box = new PostFakePersonSearch(&m_search, parent);
        };
        h.makeGroupEditor = [this](int mode, const QString& id) -> PostGroupEditor* {
            auto* e = new PostFakeGroupEditor(mode, id);
            m_editors << e;
            return e;
        };
        h.makeGroupLabel = [this](QWidget* parent) -> PostGroupLabel* {
            auto* l = new PostFakeGroupLabel(parent);
            m_labels << l;
            return l;
        };
        h.notice = [this](QWidget*, const QString& title, const QString& text, const QString& button) {
            m_notices << title + '|' + text + '|' + button;
        };
    }
    void cleanup() { PostsHooks::instance() = PostsHooks(); }

    void nothingToLoadStillInitsOnce()
    {
        PostParticipants d(nullptr);
        QSignalSpy inited(&d, &PostParticipants::sig_inited);
        QVERIFY(inited.wait(5000));
        QTest::qWait(30);
        QCOMPARE(inited.count(), 1);
        QVERIFY(d.groups().isEmpty());
        QVERIFY(m_tree.isEmpty());
        QCOMPARE(m_search, (QStringList{"height 26", "single 1", "directory", "focus"}));
        QCOMPARE(d.findChild<QTabWidget*>(QStringLiteral("tp_tabWidget"))->count(), 1);
        QCOMPARE(d.findChild<QTabWidget*>(QStringLiteral("tp_tabWidget"))->tabText(0), QStringLiteral("可见人"));
    }

    void groupsFromTheFileAndTheStore()
    {
        QString own;
        QVERIFY(selfGroupAdd(QStringLiteral("项目组"), own));
        QVERIFY(selfGroupAddMembers(own, {QStringLiteral("li"), QStringLiteral("wang")}));
        QVERIFY(m_store->get()->saveGroupList({GroupListItem{QStringLiteral("cg1"), QStringLiteral("周报群"), 1}}, 1));
        QVERIFY(m_store->get()->saveGroupWithMembers(chatGroup(QStringLiteral("cg1"), QStringLiteral("周报群")),
                                                     chatMembers(QStringLiteral("cg1"), {QStringLiteral("li"), QStringLiteral("me")})));
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        QTRY_COMPARE(participantsGroups(d), QStringLiteral("0:%1:项目组:li,wang 1:cg1:周报群:li,me").arg(own));
        // The tree holds the self-built groups itself; the chat groups are added, then their members.
        QCOMPARE(m_tree, (QStringList{"add 周报群 cg1 []", "update 周报群 cg1 [li,me]"}));
        QCOMPARE(d.groupMemberIds(QStringLiteral("cg1")), (QStringList{"li", "me"}));
        QVERIFY(d.groupMemberIds(QStringLiteral("nope")).isEmpty());
        QCOMPARE(labelOf(own)->groupType(), 0);
        QCOMPARE(labelOf(QStringLiteral("cg1"))->groupType(), 1);
    }

    void confirmingHandsTheTickedPeopleOver_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("two") << QStringList{"li", "wang"};
        QTest::newRow("nobody") << QStringList();
    }

    void confirmingHandsTheTickedPeopleOver()
    {
        QFETCH(QStringList, ticked);
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        d.show();
        m_staff->checked = ticked;
        QStringList order;
        connect(&d, &PostParticipants::sig_tpDeleteSelf, this, [&order](const PCheckedUserID& ids) {
            order << QStringLiteral("ids ") + ids.join(',');
        });
        connect(&d, &PostParticipants::sigCloseWin, this, [&order] { order << QStringLiteral("closed"); });
        d.findChild<QPushButton*>(QStringLiteral("tp_makesure_pushButton"))->click();
        QCOMPARE(order, (QStringList{QStringLiteral("ids ") + ticked.join(','), "closed"}));
        QStringList out;
        d.checkedUserIds(out);
        QCOMPARE(out, ticked);
        QVERIFY(!d.isVisible());
    }

    void closingWithoutConfirming()
    {
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        d.show();
        QSignalSpy ids(&d, &PostParticipants::sig_tpDeleteSelf);
        QSignalSpy closed(&d, &PostParticipants::sigCloseWin);
        d.on_tp_close_pushButton_clicked();
        QCOMPARE(ids.count(), 0);
        QCOMPARE(closed.count(), 1);
    }

    void newGroupTakesTheFilesId()
    {
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        QPushButton* add = d.findChild<QPushButton*>(QStringLiteral("tp_addbgs_pushButton"));
        add->click(); // an editor that stays open
        QCOMPARE(m_editors.size(), 1);
        add->click();
        QCOMPARE(m_editors.size(), 1);
        const QString provisional = m_editors.first()->id;
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{10}$")).match(provisional).hasMatch(), qPrintable(provisional));
        QCOMPARE(m_editors.first()->mode, int(PostGroupEditor::New));
        m_editors.first()->save(QStringLiteral("新组"), {QStringLiteral("li")});
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("新组[li]")});
        QList<QPair<QString, QString>> groups;
        selfGroupList(groups);
        const QString id = groups.first().first;
        QVERIFY(id != provisional);
        QCOMPARE(participantsGroups(d), QStringLiteral("0:%1:新组:li").arg(id));
        QCOMPARE(m_tree, QStringList{QStringLiteral("add 新组 %1 [li]").arg(id)});
        QTRY_VERIFY(!m_editors.first());
        add->click(); // free again
        QCOMPARE(m_editors.size(), 2);
    }

    void editingAndDeletingASelfBuiltGroup()
    {
        QString own;
        QVERIFY(selfGroupAdd(QStringLiteral("旧名"), own));
        QVERIFY(selfGroupAddMembers(own, {QStringLiteral("li")}));
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        labelOf(own)->click();
        QCOMPARE(m_editors.size(), 1);
        PostFakeGroupEditor* editor = m_editors.first();
        QCOMPARE(editor->mode, int(PostGroupEditor::Existing));
        QCOMPARE(editor->name, QStringLiteral("旧名"));
        QCOMPARE(editor->members, QStringList{QStringLiteral("li")});
        labelOf(own)->click(); // one editor at a time
        QCOMPARE(m_editors.size(), 1);
        editor->save(QStringLiteral("新名"), {QStringLiteral("wang"), QStringLiteral("me")});
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("新名[wang,me]")});
        QCOMPARE(labelOf(own)->groupName(), QStringLiteral("新名"));
        QCOMPARE(m_tree.last(), QStringLiteral("update 新名 %1 [wang,me]").arg(own));
        QTRY_VERIFY(!m_editors.first());
        labelOf(own)->click();
        m_editors.last()->remove();
        QVERIFY(fileGroups().isEmpty());
        QVERIFY(d.groups().isEmpty());
        QCOMPARE(m_tree.last(), QStringLiteral("remove ") + own);
    }

    void chatGroupOpensItsManagerOnce()
    {
        QVERIFY(m_store->get()->saveGroupList({GroupListItem{QStringLiteral("cg1"), QStringLiteral("周报群"), 1}}, 1));
        QVERIFY(m_store->get()->saveGroupWithMembers(chatGroup(QStringLiteral("cg1"), QStringLiteral("周报群")),
                                                     chatMembers(QStringLiteral("cg1"), {QStringLiteral("wang")})));
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        QTRY_VERIFY(labelOf(QStringLiteral("cg1")));
        labelOf(QStringLiteral("cg1"))->click();
        QTRY_VERIFY(d.groupManager());
        QCOMPARE(m_managerWindows.size(), 1);
        labelOf(QStringLiteral("cg1"))->click(); // the manager is open: nothing more
        QTest::qWait(50);
        QCOMPARE(m_managerWindows.size(), 1);
        QVERIFY(!d.isFetchingDetail());
        QVERIFY(m_editors.isEmpty());
        m_managerWindows.first()->cancel();
        QTRY_VERIFY(!d.groupManager());
    }

    void pushedGroupChanges()
    {
        QString own;
        QVERIFY(selfGroupAdd(QStringLiteral("自建"), own));
        QVERIFY(selfGroupAddMembers(own, {QStringLiteral("li")}));
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        m_tree.clear();
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg9"), QStringLiteral("新群"), {"li", "me"}));
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg8"), QStringLiteral("已散"), {}, true));
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg7"), QStringLiteral("失败"), {}, false, false));
        QCOMPARE(participantsGroups(d), QStringLiteral("0:%1:自建:li 1:cg9:新群:li,me").arg(own));
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg9"), QStringLiteral("改名"), {"wang"}));
        QCOMPARE(labelOf(QStringLiteral("cg9"))->groupName(), QStringLiteral("改名"));
        // A push never touches the user's own groups.
        emit m_hub.sig_getPushGroupChange(pushed(own, QStringLiteral("夺走"), {}, true));
        emit m_hub.sig_getPushGroupChange(pushed(QStringLiteral("cg9"), QStringLiteral("改名"), {}, true));
        QCOMPARE(participantsGroups(d), QStringLiteral("0:%1:自建:li").arg(own));
        QCOMPARE(fileGroups(), QStringList{QStringLiteral("自建[li]")});
        QCOMPARE(m_tree, (QStringList{"add 新群 cg9 [li,me]", "update 改名 cg9 [wang]", "remove cg9"}));
    }

    void searchTicksThePerson()
    {
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        m_search.clear();
        m_box->pick(QStringLiteral("wang"));
        QCOMPARE(m_tree, QStringList{QStringLiteral("tick wang")});
        QCOMPARE(m_search, QStringList{QStringLiteral("untoken wang")});
    }

    void publicOperations()
    {
        PostParticipants d(nullptr);
        QVERIFY(loaded(d));
        auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tp_tabWidget"));
        d.checkUsers({QStringLiteral("li"), QStringLiteral("me")}, 1);
        QVERIFY(m_tree.isEmpty());
        d.checkUsers({QStringLiteral("li"), QStringLiteral("me")}, 0);
        QCOMPARE(m_tree, (QStringList{"tick li", "tick me"}));
        d.setTabEnabled(0, false);
        QVERIFY(!tabs->isTabEnabled(0));
        d.showTab(2);
        QVERIFY(!tabs->isTabEnabled(0));
        d.showTab(0);
        QVERIFY(tabs->isTabEnabled(0));
        d.setTabBarHidden(true);
        QVERIFY(tabs->tabBar()->isHidden());

        QStandardItemModel model;
        auto* top = new QStandardItem(QStringLiteral("top"));
        auto* a = new QStandardItem(QStringLiteral("a"));
        a->setData(QStringLiteral("id-a"), Qt::UserRole + 1);
        top->appendRow(a);
        model.appendRow(top);
        QCOMPARE(PostParticipants::findItemIndex(&model, QStringLiteral("id-a")), a->index());
        QVERIFY(!PostParticipants::findItemIndex(&model, QStringLiteral("top")).isValid());
        // Its size keeps the form's 301 x 461 inside the frame.
        QCOMPARE(d.centralWidget()->width(), 301);
    }
};

QTEST_MAIN(tst_PostParticipants)
#include "tst_PostParticipants.moc"
