// The staff check tree, the single-person picker and the self-built group editor with its staff
// chooser, over the small company and a groups file of the signed-in user.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <functional>

#include "SelectorFixture.h"
#include "org/SelfGroupFile.h"
#include "task/selectors/Dia_SelectStaff.h"
#include "task/selectors/PersonSingle_RadioButton.h"
#include "task/selectors/SelectStaff_checkbox.h"
#include "task/selectors/TaskPersonSingleSelectWin.h"
#include "task/selectors/UserEdit.h"
#include "task/selectors/UserList.h"
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"
#include "ui/frame/FlowLayout.h"

namespace {

QModelIndex staffRowOf(const QStandardItemModel* m, int kind, const QString& idOrText,
                       const QModelIndex& parent = {}) {
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        const WSSItemData d = i.data(Wid_StaffSelect::DataRole).value<WSSItemData>();
        if (d.kind == kind && (d.id == idOrText || (kind == 1 && i.data().toString() == idOrText)))
            return i;
        const QModelIndex below = staffRowOf(m, kind, idOrText, i);
        if (below.isValid())
            return below;
    }
    return {};
}

QStringList checkedOf(const Wid_StaffSelect& tree) {
    QStringList ids;
    tree.getCheckedIds(ids);
    return ids;
}

// Picks a person in a single-user search box as the user would: typing, then Return.
void pickInSearch(UserListEditBox* box, const QString& typed) {
    auto* edit = qobject_cast<UserEdit*>(box->flowLayout()->itemAt(box->flowLayout()->count() - 1)->widget());
    QTest::keyClicks(edit, typed);
    QTest::keyClick(box->suggestionList(), Qt::Key_Return);
}

} // namespace

class tst_StaffPickers : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;
    Im_UserListManager* m_hub = nullptr;
    QString m_groupA, m_groupB;

private slots:
    void initTestCase() {
        m_f = std::make_unique<SelectorFixture>();
        m_hub = m_f->loadHub();
        SelfGroupFile* groups = m_f->stores().groupsFile();
        QVERIFY(groups);
        QVERIFY(groups->addGroup("周会组", m_groupA));
        QVERIFY(groups->setMembers(m_groupA, {"u1", "u2"}));
        QVERIFY(groups->addGroup("空组", m_groupB));
    }
    void cleanupTestCase() { m_f.reset(); }
    void init() { m_f->prompts.clear(); }

    void treeHasGroupsThenTheCompany() {
        Wid_StaffSelect tree(m_f->stores());
        const QStandardItemModel* m = tree.model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("我的群组"));
        QCOMPARE(m->rowCount(m->index(0, 0)), 2);
        QCOMPARE(m->index(0, 0, m->index(0, 0)).data().toString(), QStringLiteral("周会组"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("星河协同"));
        QVERIFY(!tree.treeView()->isExpanded(m->index(0, 0)));
        QVERIFY(tree.treeView()->isExpanded(m->index(1, 0)));
        QCOMPARE(tree.groups().first().ids, (QList<QString>{"u1", "u2"}));
    }

    void ticksCountPeopleAndGroupMembers() {
        Wid_StaffSelect tree(m_f->stores());
        const QStandardItemModel* m = tree.model();
        // "我的群组" ticks every group: their members, never an id of the folder or the empty group.
        tree.on_wss_treeView_clicked(m->index(0, 0));
        QCOMPARE(checkedOf(tree), (QStringList{"u1", "u2"}));
        // A department and then one of its people unticked: the department stays ticked.
        tree.on_wss_treeView_clicked(staffRowOf(m, 1, "市场部"));
        tree.on_wss_treeView_clicked(staffRowOf(m, 2, "u5", staffRowOf(m, 1, "市场部")));
        QStringList ids = checkedOf(tree);
        QCOMPARE(ids.count("u2"), 2); // in a ticked group and ticked on its own
        QVERIFY(ids.contains("u4") && !ids.contains("u5"));
        QCOMPARE(staffRowOf(m, 1, "市场部").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // A ticked department clicked again unticks its whole subtree.
        tree.on_wss_treeView_clicked(staffRowOf(m, 1, "市场部"));
        QCOMPARE(checkedOf(tree), (QStringList{"u1", "u2"}));
        // An empty department ticked adds nothing.
        tree.on_wss_treeView_clicked(m->index(0, 0));
        QVERIFY(checkedOf(tree).isEmpty());
    }

    void groupsAreAddedUpdatedAndRemoved() {
        Wid_StaffSelect tree(m_f->stores());
        tree.addGroup(WSSGroupData{"讨论组", "g1", {"u6"}});
        const QStandardItemModel* m = tree.model();
        const QModelIndex g1 = staffRowOf(m, 0, "g1");
        tree.on_wss_treeView_clicked(g1);
        QCOMPARE(checkedOf(tree), QStringList{"u6"});
        tree.updateGroup(WSSGroupData{"讨论组改", "g1", {"u3", "u4"}});
        QCOMPARE(staffRowOf(m, 0, "g1").data().toString(), QStringLiteral("讨论组改"));
        QCOMPARE(checkedOf(tree), (QStringList{"u3", "u4"})); // the tick stays
        tree.removeGroup("g1");
        tree.removeGroup(m_groupA);
        tree.removeGroup(m_groupB);
        tree.removeGroup("nogroup");
        QCOMPARE(m->rowCount(m->index(0, 0)), 0);
        QVERIFY(tree.groups().isEmpty());
        tree.on_wss_treeView_clicked(m->index(0, 0));
        QVERIFY(checkedOf(tree).isEmpty());
    }

    void expandToUserOpensThePath() {
        Wid_StaffSelect tree(m_f->stores());
        const QStandardItemModel* m = tree.model();
        // "me" is first found under 前端组: the groups hold no member rows.
        tree.expandToUser("u3");
        QCOMPARE(checkedOf(tree), QStringList{"u3"});
        QVERIFY(tree.treeView()->isExpanded(staffRowOf(m, 1, "研发部")));
        QVERIFY(tree.treeView()->isExpanded(staffRowOf(m, 1, "前端组")));
        QVERIFY(!tree.treeView()->isExpanded(m->index(0, 0)));
        tree.expandToUser("u3");
        QCOMPARE(checkedOf(tree), QStringList{"u3"});
        tree.expandToUser("nobody");
        QCOMPARE(checkedOf(tree), QStringList{"u3"});
    }

    void reloadedOrganisationDropsCompanyTicksOnly() {
        Wid_StaffSelect tree(m_f->stores());
        const QStandardItemModel* m = tree.model();
        tree.on_wss_treeView_clicked(staffRowOf(m, 0, m_groupA));
        tree.on_wss_treeView_clicked(staffRowOf(m, 1, "财务部"));
        QCOMPARE(checkedOf(tree), (QStringList{"u1", "u2", "u6"}));
        tree.treeView()->expand(m->index(0, 0));
        emit m_hub->sigInitFinish();
        QCOMPARE(checkedOf(tree), (QStringList{"u1", "u2"}));
        QVERIFY(!tree.treeView()->isExpanded(m->index(0, 0)));
        QVERIFY(tree.treeView()->isExpanded(m->index(1, 0)));
    }

    void singlePickerListsAndChooses() {
        TaskPersonSingleSelectWin win;
        win.setExcludedUsers({"u1"});
        QStringList names;
        for (const TaskPersonSingleSelectWin::Entry& e : win.entries())
            names << e.button->text();
        QList<Im_UserItemData*> ordered; // the hub's pinyin order
        m_hub->collectUsersByMode(ordered, 0);
        QStringList expected;
        for (const Im_UserItemData* u : ordered)
            if (u->id() != "u1")
                expected << u->name();
        QCOMPARE(names, expected);
        QVERIFY(!names.contains("张伟"));
        for (int i = 0; i < win.entries().size(); ++i)
            QCOMPARE(win.entries().at(i).index, i);
        QVERIFY(win.getSelectedUserId().isEmpty());
        win.setSelectedUserId("u1"); // left out: the first person instead
        QCOMPARE(win.getSelectedUserId(), win.entries().first().userId);
        win.setSelectedUserId("u6");
        QCOMPARE(win.getSelectedUserId(), QStringLiteral("u6"));
        win.setUserData(42);
        QCOMPARE(win.userData().toInt(), 42);

        QSignalSpy confirm(&win, &TaskPersonSingleSelectWin::sigSelectPersonChange);
        QTest::keyClick(&win, Qt::Key_Return);
        QCOMPARE(confirm.count(), 0);
        QTest::keyClick(&win, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(confirm.count(), 1);
        PersonSingle_RadioButton* zoe = nullptr;
        for (const TaskPersonSingleSelectWin::Entry& e : win.entries())
            if (e.userId == "u5")
                zoe = e.button;
        QTest::mouseClick(zoe, Qt::LeftButton); // the first half of the gesture checks
        QTest::mouseDClick(zoe, Qt::LeftButton);
        QCOMPARE(confirm.count(), 2);
        QCOMPARE(win.getSelectedUserId(), QStringLiteral("u5"));
        // A search pick checks the person and empties the search box.
        win.show();
        pickInSearch(win.searchBox(), "wangf");
        QCOMPARE(win.getSelectedUserId(), QStringLiteral("u2"));
        QCOMPARE(win.searchBox()->tokenCount(), 0);
        // Picking someone left out only empties the box.
        pickInSearch(win.searchBox(), "zhangw");
        QCOMPARE(win.getSelectedUserId(), QStringLiteral("u2"));
        QCOMPARE(win.searchBox()->tokenCount(), 0);
        QSignalSpy closing(&win, &TaskPersonSingleSelectWin::sigClosePersonSingleSelectWin);
        win.close();
        QCOMPARE(closing.count(), 1);
    }

    void groupEditorChecksItsInput() {
        Widget_GroupBuildSelf_Manager editor(0, "grp-1");
        QStringList saved; // reference arguments: read in place
        int deleted = 0;
        connect(&editor, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
                [&saved](QString& id, QString& name, QList<QString>& ids) {
                    saved << id << name << QStringList(ids).join(',');
                });
        connect(&editor, &Widget_GroupBuildSelf_Manager::sig_delGroup, this,
                [&deleted](QString&) { ++deleted; });
        QSignalSpy released(&editor, &Widget_GroupBuildSelf_Manager::sig_release);
        QVERIFY(!editor.findChild<QPushButton*>("wgbsm_delete_pushButton")->isHidden());
        editor.setMemberIds({"u1"});
        editor.on_wgbsm_save_pushButton_clicked();
        QCOMPARE(m_f->promptTexts(), QStringList{"one:自建组名不能为空"});
        editor.setGroupName("组一");
        editor.setMemberIds({});
        editor.on_wgbsm_save_pushButton_clicked();
        QCOMPARE(m_f->promptTexts().last(), QStringLiteral("one:自建组人员不能为空"));
        editor.setGroupName(QString());
        editor.on_wgbsm_delete_pushButton_clicked();
        QCOMPARE(m_f->promptTexts().last(), QStringLiteral("one:自建组名不能为空！"));
        editor.setGroupName("组一");
        m_f->answerYes = false;
        editor.on_wgbsm_delete_pushButton_clicked();
        QCOMPARE(m_f->promptTexts().last(), QStringLiteral("ask:即将删除自建组组一"));
        QCOMPARE(deleted + saved.size() + released.count(), 0);
        m_f->answerYes = true;
        editor.setMemberIds({"u2", "u1"});
        editor.on_wgbsm_save_pushButton_clicked();
        QCOMPARE(saved, (QStringList{"grp-1", "组一", "u2,u1"}));
        QCOMPARE(released.count(), 1);
        Widget_GroupBuildSelf_Manager fresh(1, QString());
        QVERIFY(fresh.findChild<QPushButton*>("wgbsm_delete_pushButton")->isHidden());
        QCOMPARE(fresh.windowTitle(), QStringLiteral("管理自建组"));
    }

    void staffChooserReplacesTheMembers() {
        Widget_GroupBuildSelf_Manager editor(1, QString());
        editor.setMemberIds({"u6"});
        editor.on_wgbsm_getstaff_pushButton_clicked();
        Dia_SelectStaff* chooser = editor.staffChooser();
        QVERIFY(chooser);
        editor.on_wgbsm_getstaff_pushButton_clicked();
        QCOMPARE(editor.staffChooser(), chooser); // a second one is not opened
        QCOMPARE(chooser->rows().size(), m_hub->allUserItems().size());
        for (const SelectStaff_checkbox* row : chooser->rows())
            QVERIFY(!row->isChecked());
        // A search pick ticks the row and empties the search box.
        pickInSearch(chooser->searchBox(), "zhousi");
        QCOMPARE(chooser->searchBox()->tokenCount(), 0);
        for (SelectStaff_checkbox* row : chooser->rows())
            if (row->userId() == "u2")
                QTest::mouseClick(row, Qt::LeftButton);
        chooser->on_dss_makesure_pushButton_clicked();
        QStringList ids;
        editor.memberBox()->getUserIds(ids);
        ids.sort();
        QCOMPARE(ids, (QStringList{"u2", "u6"})); // u6 from the search pick, u2 clicked
        QTRY_VERIFY(!editor.staffChooser());
        // "全选" then OK: everyone, in the hub's pinyin order.
        editor.on_wgbsm_getstaff_pushButton_clicked();
        chooser = editor.staffChooser();
        chooser->findChild<QCheckBox*>("alltrue_checkBox")->click();
        QList<Im_UserItemData*> ordered;
        m_hub->collectUsersByMode(ordered, 0);
        QStringList expected;
        for (const Im_UserItemData* u : ordered)
            expected << u->id();
        QStringList chosen;
        connect(chooser, &Dia_SelectStaff::sig_getStaffSelected, this,
                [&chosen](QList<QString>& l) { chosen = l; });
        chooser->on_dss_makesure_pushButton_clicked();
        QCOMPARE(chosen, expected);
        ids.clear();
        editor.memberBox()->getUserIds(ids);
        ids.sort();
        expected.sort();
        QCOMPARE(ids, expected);
    }

    // A person typed into a picker's box and not picked from its list: the confirm takes the
    // one person the text names, or tells that it names nobody or several and goes no further.
    void pickersTakeATypedPerson_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chosen"); // empty: not confirmed
        QTest::addColumn<QString>("told");
        const QString nobody = QStringLiteral("one:没有找到“陈静”，请从列表中选择人员。");
        const QString several = QStringLiteral("one:“zw”对应多位人员，请从列表中选择。");
        QTest::newRow("single picker, a name") << "single"
                                               << "王芳" << QStringList{"u2"} << "";
        QTest::newRow("single picker, nobody") << "single"
                                               << "陈静" << QStringList{} << nobody;
        QTest::newRow("staff chooser, a name") << "staff"
                                               << "周思" << QStringList{"u6"} << "";
        QTest::newRow("staff chooser, several") << "staff"
                                                << "zw" << QStringList{} << several;
        QTest::newRow("group editor, a name") << "group"
                                              << "李娜" << QStringList{"u3"} << "";
        QTest::newRow("group editor, nobody") << "group"
                                              << "陈静" << QStringList{} << nobody;
    }
    void pickersTakeATypedPerson() {
        QFETCH(QString, picker);
        QFETCH(QString, typed);
        QFETCH(QStringList, chosen);
        QFETCH(QString, told);
        QStringList got;
        int confirmed = 0;
        std::unique_ptr<QWidget> window;
        UserListEditBox* box = nullptr;
        std::function<void()> confirm;
        if (picker == "single") {
            auto* w = new TaskPersonSingleSelectWin;
            window.reset(w);
            w->setExcludedUsers({});
            box = w->searchBox();
            connect(w, &TaskPersonSingleSelectWin::sigSelectPersonChange, this, [&, w] {
                ++confirmed;
                got = QStringList{w->getSelectedUserId()};
            });
            confirm = [w] { w->findChild<QPushButton*>("tpssw_makesure_pushButton")->click(); };
        } else if (picker == "staff") {
            auto* w = new Dia_SelectStaff(nullptr);
            window.reset(w);
            w->fillStaff(0);
            box = w->searchBox();
            connect(w, &Dia_SelectStaff::sig_getStaffSelected, this, [&](QList<QString>& ids) {
                ++confirmed;
                got = ids;
            });
            confirm = [w] { w->on_dss_makesure_pushButton_clicked(); };
        } else {
            auto* w = new Widget_GroupBuildSelf_Manager(1, QString());
            window.reset(w);
            w->setGroupName(QStringLiteral("组二"));
            box = w->memberBox();
            connect(w, &Widget_GroupBuildSelf_Manager::sig_bgsFinished, this,
                    [&](QString&, QString&, QList<QString>& ids) {
                        ++confirmed;
                        got = ids;
                    });
            confirm = [w] { w->on_wgbsm_save_pushButton_clicked(); };
        }
        window->show();
        auto* edit =
            qobject_cast<UserEdit*>(box->flowLayout()->itemAt(box->flowLayout()->count() - 1)->widget());
        QVERIFY(edit);
        edit->insert(typed);
        confirm();
        QCOMPARE(confirmed, chosen.isEmpty() ? 0 : 1);
        QCOMPARE(got, chosen);
        QCOMPARE(m_f->promptTexts(), told.isEmpty() ? QStringList() : QStringList{told});
        if (!chosen.isEmpty())
            QCOMPARE(edit->text(), QString());
        else
            QCOMPARE(edit->text(), typed);
    }

    void staffRowFlipsOnALeftPress() {
        SelectStaff_checkbox row("u1");
        QSignalSpy changed(&row, &SelectStaff_checkbox::sig_userChecked);
        QTest::mousePress(&row, Qt::LeftButton);
        QTest::mousePress(&row, Qt::RightButton);
        QVERIFY(row.isChecked());
        QTest::mousePress(&row, Qt::LeftButton);
        QVERIFY(!row.isChecked());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0), (QList<QVariant>{"u1", true}));
    }
};

QTEST_MAIN(tst_StaffPickers)
#include "tst_StaffPickers.moc"
