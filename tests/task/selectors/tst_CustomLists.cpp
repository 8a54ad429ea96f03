// The custom lists page and its editor against a small scripted list service: what the sync
// shows, creating, changing and deleting lists, members filling the earliest pending editor, and
// editors that stay open when the server refuses.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "SelectorFixture.h"
#include "task/selectors/ES_MyGroup.h"
#include "task/selectors/ES_UserDefinedRollItem.h"
#include "task/selectors/ES_UserdefinedRoll.h"

#include <QListWidget>

namespace {

// The doubled slash is part of the path: the fixture scripts its sync reply under the same
// spelling, and requestsTo looks requests up by this text.
const QString kApi = QStringLiteral("/qtask/api//user/my_group");

// The server side of the user's custom lists; replies as the real service shapes them.
struct ListService {
    // Tests fill this with plain braces, so the field order matters: {"d", "已删除", "c1", "me",
    // {"u1"}, true} sets deleted through the sixth value. A deleted list stays in the service's
    // table and is reported with is_delete 1.
    struct List {
        QString id, name, company, creator;
        QStringList members;
        bool deleted = false;
        int version = 0;
    };
    QList<List> lists;
    // One counter serves all the lists, so a changed list gets a higher version than anything
    // numbered before it.
    int version = 0;
    QString refuse; // when set, changes are refused with this message
    HttpTestServer* server = nullptr;

    // Members are left out here; the client gets them from the separate members.json request. The
    // insert replaces the is_delete 0 that myGroupJson puts in.
    QJsonObject json(const List& l) const {
        QJsonObject o = SelectorData::myGroupJson(l.id, l.name, l.company, l.creator, l.version);
        o.insert("is_delete", l.deleted ? 1 : 0);
        return o;
    }
    // The form repeats the key "members" once per person, so one lookup by name would not give the
    // whole list. The order sent is kept, and a test compares it.
    static QStringList formMembers(const HttpTestRequest& r) {
        QStringList out;
        for (const auto& kv : r.form)
            if (kv.first == QLatin1String("members"))
                out << kv.second;
        return out;
    }
    HttpTestReply answer(const QJsonObject& o) const { return HttpTestReply::json(SelectorData::reply(o)); }

    // The lists the server holds from now on; the earlier ones are reported deleted.
    void reset(const QList<List>& fresh) {
        // The old lists are marked, not dropped, because the client's store lives through the
        // whole run and learns of a removal only from a sync row. Starting empty, a reset to five
        // lists gives versions 1 to 5; a reset to two right after renumbers those five 6 to 10 and
        // gives the new ones 11 and 12.
        for (List& l : lists) {
            l.deleted = true;
            l.version = ++version;
        }
        for (List l : fresh) {
            l.version = ++version;
            lists << l;
        }
    }

    // The handlers capture this service by pointer, so it must outlive the server's use of them.
    // Call this before serve(), which uses the stored server.
    void install(HttpTestServer* s) {
        server = s;
        // The sync hands out the whole table, whatever the company, creator or deleted mark, so
        // choosing what to show is left to the client side under test.
        s->respond(kApi + "/sync.json", [this](const HttpTestRequest&) {
            QJsonArray out;
            for (const List& l : qAsConst(lists))
                out << json(l);
            return HttpTestReply::json(SelectorData::syncReply(out));
        });
        s->respond(kApi + ".json", [this](const HttpTestRequest& r) {
            // Refusing comes before any change, so a refused create uses up neither an id nor a
            // version.
            if (!refuse.isEmpty())
                return answer({{"result", 1}, {"msg", refuse}});
            // Deleted lists stay in the table, so its size only grows and the id is new each time:
            // with five lists held, the next is mg-6. The "·1" added to the name lets a test tell
            // the server's name from the one that was sent.
            List l{QStringLiteral("mg-%1").arg(lists.size() + 1),
                   r.formValue("name") + "·1",
                   "c1",
                   "me",
                   formMembers(r),
                   false,
                   ++version};
            lists << l;
            return answer({{"result", 0}, {"msg", "创建成功"}, {"group", json(l)}});
        });
    }
    // Change, delete and members requests work only for ids registered here. The registration
    // lasts as long as the server, so later slots can rely on it; the id is captured by value
    // because the handlers run after this call has returned.
    void serve(const QString& id) {
        server->respond(kApi + "/" + id + ".json", [this, id](const HttpTestRequest& r) {
            if (!refuse.isEmpty())
                return answer({{"result", 1}, {"msg", refuse}});
            for (List& l : lists)
                if (l.id == id) {
                    // Delete and change share one path and differ only in the method.
                    if (r.method == "DELETE") {
                        l.deleted = true;
                        l.version = ++version;
                        return answer({{"result", 0}, {"msg", "删除成功"}});
                    }
                    // Unlike a create, a change keeps the name exactly as sent.
                    l.name = r.formValue("name");
                    l.members = formMembers(r);
                    l.version = ++version;
                    return answer({{"result", 0}, {"msg", "修改成功"}, {"group", json(l)}});
                }
            return answer({{"result", 1}, {"msg", "名单不存在"}});
        });
        server->respond(kApi + "/" + id + "/members.json", [this, id](const HttpTestRequest&) {
            QJsonArray out;
            for (const List& l : qAsConst(lists))
                if (l.id == id)
                    for (const QString& m : l.members)
                        out << QJsonObject{{"uuid", m}, {"nick_name", m}, {"status", 0}};
            return answer({{"result", 0}, {"count", out.size()}, {"list", out}});
        });
    }
};

QStringList rowTexts(const ES_UserdefinedRoll& page) {
    QStringList out;
    for (const ES_UserDefinedRollItem* r : page.rows())
        out << r->id() + ":" + r->name();
    return out;
}

QStringList rowNames(const ES_UserdefinedRoll& page) {
    QStringList out;
    for (const ES_UserDefinedRollItem* r : page.rows())
        out << r->name();
    return out;
}

// Depth-first search for a row without children, so a person in two departments is found at the
// first place in tree order. An invalid index means no such row.
QModelIndex leafOf(const QStandardItemModel* m, const QString& id, const QModelIndex& parent = {}) {
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (!m->hasChildren(i) && i.data(ES_MyGroup::IdRole).toString() == id)
            return i;
        const QModelIndex below = leafOf(m, id, i);
        if (below.isValid())
            return below;
    }
    return {};
}

// The counterpart of leafOf: only rows that have children match, so a department with nothing
// below it is not found.
QModelIndex folderOf(const QStandardItemModel* m, const QString& id, const QModelIndex& parent = {}) {
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (m->hasChildren(i) && i.data(ES_MyGroup::IdRole).toString() == id)
            return i;
        const QModelIndex below = folderOf(m, id, i);
        if (below.isValid())
            return below;
    }
    return {};
}

} // namespace

// The slots share one fixture, store and service, and run in the order declared. Some start from
// the lists or the registered ids that an earlier slot left, so moving or removing a slot can
// change what the next ones find.
class tst_CustomLists : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;
    ListService m_service;

    // Gives null when no editor is visible. Qt promises no order for the top-level widgets, so the
    // answer is definite only while a single editor is open.
    ES_MyGroup* lastEditor() {
        ES_MyGroup* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<ES_MyGroup*>(w); e && e->isVisible())
                found = e;
        return found;
    }
    static void confirm(ES_MyGroup* editor) { editor->okButton()->click(); }

private slots:
    void initTestCase() {
        // QSignalSpy can record the enum argument of sigEmployeeChoose only once its type is
        // registered, so this comes before the first spy.
        qRegisterMetaType<ES_EmployeeType>("ES_EmployeeType");
        m_f = std::make_unique<SelectorFixture>();
        m_f->loadHub();
        // The fixture's constructor has already scripted an empty sync reply for the same path;
        // installing afterwards puts the service's answer in its place.
        m_service.install(&m_f->server);
    }
    // Members are destroyed in reverse order, which would take the service away before the server
    // whose handlers point to it. Resetting the fixture here ends the server first.
    void cleanupTestCase() { m_f.reset(); }
    void init() {
        m_f->prompts.clear();
        m_service.refuse.clear();
        // An editor left open by a slot that failed halfway would otherwise be picked up by
        // lastEditor in the next one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ES_MyGroup*>(w))
                delete w;
    }

    void syncShowsOwnListsOfTheCompany() {
        // Three of the five rows each miss one condition: "b" has another creator, "c" another
        // company, and "d" is deleted. Only "a" and "e" may show.
        m_service.reset({{"a", "周会名单", "c1", "me", {"u1"}},
                         {"b", "别人的", "c1", "u1", {"u1"}},
                         {"c", "别家公司的", "c9", "me", {"u1"}},
                         {"d", "已删除", "c1", "me", {"u1"}, true},
                         {"e", "项目名单", "c1", "me", {"u2"}}});
        ES_UserdefinedRoll page(m_f->stores());
        QTRY_COMPARE(rowTexts(page), (QStringList{"a:周会名单", "e:项目名单"}));
        QSignalSpy spy(&page, &ES_UserdefinedRoll::sigEmployeeChoose);
        page.slotListWidgetClicked(page.listWidget()->item(1));
        // Clicking the row that is already chosen must emit again, hence two signals for the same
        // list.
        page.slotListWidgetClicked(page.listWidget()->item(1));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), int(ES_TypeUserdefinedRoll));
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("e"));
    }

    void createSendsTheNameAndShowsTheServersRow() {
        ES_UserdefinedRoll page(m_f->stores());
        // The two rows are "a" and "e" from the slot before.
        QTRY_COMPARE(page.rows().size(), 2);
        page.slotCreateMyGroup();
        ES_MyGroup* editor = lastEditor();
        QVERIFY(editor);
        QCOMPARE(editor->mode(), 0);
        QCOMPARE(editor->groupId(), QStringLiteral("id-unuse"));
        QCOMPARE(editor->nameEdit()->placeholderText(), QStringLiteral("请输入自定义名单名称"));
        // Nothing checked: a message, nothing sent, the editor stays.
        const int before = m_f->server.requestsTo(kApi + ".json").size();
        confirm(editor);
        // A plain compare is enough: the box is modal, and the fixture's timer has noted and
        // answered it before the click returns. Refusals that come from the server need QTRY
        // instead.
        QCOMPARE(m_f->promptTexts(), QStringList{"close:请选择自定义名单人员"});
        QCOMPARE(m_f->server.requestsTo(kApi + ".json").size(), before);
        editor->checkMember("u2");
        editor->checkMember("u6");
        confirm(editor);
        QTRY_COMPARE(page.rows().size(), 3);
        QCOMPARE(page.rows().last()->name(), QStringLiteral("自定义名单·1")); // the server's name
        const HttpTestRequest sent = m_f->server.requestsTo(kApi + ".json").last();
        QCOMPARE(sent.formValue("name"), QStringLiteral("自定义名单"));
        // u2 was ticked first, yet u6 leads, because 财务部 stands before 市场部 in the tree.
        QCOMPARE(ListService::formMembers(sent), (QStringList{"u6", "u2"})); // in tree order
        QTRY_VERIFY(!lastEditor());
    }

    // A refused create or change keeps the editor with what was typed and ticked, and the page
    // as it was; the same editor then goes through. (A refused delete keeps its row: see
    // deleteAsksThenRemovesOnSuccessOnly.)
    void refusedChangeKeepsTheEditorAndItsInput_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("namesAfter"); // the server's names
        // A created list joins at the end with the server's suffix, while a changed one keeps its
        // place and the name as typed.
        QTest::newRow("create") << 0 << QStringList{"周会名单", "项目名单", "新名单·1"};
        QTest::newRow("modify") << 1 << QStringList{"新名单", "项目名单"};
    }
    void refusedChangeKeepsTheEditorAndItsInput() {
        QFETCH(int, mode);
        QFETCH(QStringList, namesAfter);
        m_service.reset({{"a", "周会名单", "c1", "me", {"u4"}}, {"e", "项目名单", "c1", "me", {"u2"}}});
        m_service.serve("a");
        ES_UserdefinedRoll page(m_f->stores());
        QTRY_COMPARE(rowTexts(page), (QStringList{"a:周会名单", "e:项目名单"}));
        if (mode == 0) {
            page.slotCreateMyGroup();
        } else {
            page.slotRollItemModify("周会名单", "a");
            // Ticking before the members arrive would let them change the set after it is noted in
            // ticked.
            QTRY_VERIFY(page.pendingEditors().isEmpty()); // its members are in
        }
        // QPointer turns null when the editor is destroyed, so the checks below can ask about it
        // without touching a dead object.
        QPointer<ES_MyGroup> editor = lastEditor();
        QVERIFY(editor);
        QCOMPARE(editor->mode(), mode);
        editor->nameEdit()->setText("新名单");
        editor->checkMember("u1");
        QStringList ticked = editor->checkedMemberIds();
        ticked.sort();
        const QString target = mode == 0 ? kApi + ".json" : kApi + "/a.json";
        // The server's request log spans the whole run, so only the difference from this count
        // tells what the click sent.
        const int sent = m_f->server.requestsTo(target).size();
        m_service.refuse = QStringLiteral("名单名称重复");
        confirm(editor);
        QTRY_COMPARE(m_f->promptTexts(), QStringList{"close:名单名称重复"});
        QCOMPARE(m_f->server.requestsTo(target).size(), sent + 1);
        // Leaves time for a wrongly delayed close to happen; without it the next check could pass
        // too early.
        QTest::qWait(50);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->nameEdit()->text(), QStringLiteral("新名单"));
        QStringList still = editor->checkedMemberIds();
        still.sort();
        QCOMPARE(still, ticked);
        QCOMPARE(rowTexts(page), (QStringList{"a:周会名单", "e:项目名单"}));
        QVERIFY(page.sendingEditors().isEmpty());
        // Accepted the second time, from the same editor.
        m_service.refuse.clear();
        confirm(editor);
        QTRY_COMPARE(rowNames(page), namesAfter);
        QCOMPARE(ListService::formMembers(m_f->server.requestsTo(target).last()).size(), ticked.size());
        QTRY_VERIFY(!editor);
    }

    void modifyFillsTheEarliestPendingEditor() {
        m_service.reset({{"a", "周会名单", "c1", "me", {"u1", "u4"}}, {"e", "项目名单", "c1", "me", {"u2"}}});
        m_service.serve("a");
        m_service.serve("e");
        ES_UserdefinedRoll page(m_f->stores());
        QTRY_COMPARE(page.rows().size(), 2);
        ES_UserDefinedRollItem* row = page.rows().first();
        page.slotRollItemModify(row->name(), row->id());
        ES_MyGroup* first = lastEditor();
        QCOMPARE(first->mode(), 1);
        QCOMPARE(first->nameEdit()->text(), QStringLiteral("周会名单"));
        // No event loop has run since the request, so the answer can't have arrived and the editor
        // must still be pending.
        QCOMPARE(page.pendingEditors(), QList<ES_MyGroup*>{first});
        QTRY_VERIFY(page.pendingEditors().isEmpty());
        QStringList checked = first->checkedMemberIds();
        checked.sort();
        QCOMPARE(checked, (QStringList{"u1", "u4"}));
        // The members were checked in place and their branches opened.
        QVERIFY(first->treeView()->isExpanded(folderOf(first->model(), "d1")));
        first->nameEdit()->setText("改名了");
        first->checkMember("u6");
        confirm(first);
        QTRY_COMPARE(rowTexts(page), (QStringList{"a:改名了", "e:项目名单"}));
        QTRY_VERIFY(page.sendingEditors().isEmpty());
    }

    void closingAPendingEditorTakesItOutOfTheList() {
        ES_UserdefinedRoll page(m_f->stores());
        QTRY_COMPARE(page.rows().size(), 2);
        page.slotRollItemModify("项目名单", "e");
        ES_MyGroup* editor = lastEditor();
        QCOMPARE(page.pendingEditors().size(), 1);
        // Closed before the event loop can deliver the members, so the answer arrives with no
        // editor waiting.
        editor->close();
        QCOMPARE(page.pendingEditors().size(), 0);
        QTest::qWait(100); // the members answer reaches no editor
        QVERIFY(m_f->prompts.isEmpty());
    }

    void deleteAsksThenRemovesOnSuccessOnly() {
        m_service.reset({{"a", "周会名单", "c1", "me", {"u1"}}, {"e", "项目名单", "c1", "me", {"u2"}}});
        ES_UserdefinedRoll page(m_f->stores());
        QTRY_COMPARE(page.rows().size(), 2);
        m_f->answerYes = false;
        // Earlier changes to "a" went to this same path, so the count is compared and not expected
        // to be zero.
        const int deletes = m_f->server.requestsTo(kApi + "/a.json").size();
        page.slotRollItemDel("周会名单", "a");
        QCOMPARE(m_f->promptTexts(), QStringList{"ask:确定要删除自定义名单吗"});
        QTest::qWait(50);
        QCOMPARE(m_f->server.requestsTo(kApi + "/a.json").size(), deletes);
        m_f->answerYes = true;
        m_service.refuse = QStringLiteral("没有权限");
        page.slotRollItemDel("周会名单", "a");
        // By now the log holds two questions and then the refusal, so only the last entry is
        // compared.
        QTRY_COMPARE(m_f->promptTexts().last(), QStringLiteral("close:没有权限"));
        QCOMPARE(page.rows().size(), 2);
        m_service.refuse.clear();
        page.slotRollItemDel("周会名单", "a");
        QTRY_COMPARE(rowTexts(page), QStringList{"e:项目名单"});
        QCOMPARE(page.listWidget()->count(), 1);
    }

    void editorTreeTicksWholeBranches() {
        ES_MyGroup editor(QString(), "id-unuse", 0);
        const QStandardItemModel* m = editor.model();
        QCOMPARE(m->rowCount(), 1);
        QVERIFY(editor.treeView()->isExpanded(m->index(0, 0)));
        QVERIFY(!editor.treeView()->isExpanded(folderOf(m, "d1")));
        QVERIFY(editor.checkedMemberIds().isEmpty());
        // With u3 ticked beforehand, the click on d1 must fill up the rest and leave u3 ticked,
        // not turn it off.
        editor.slotTreeclicked(leafOf(m, "u3"));
        editor.slotTreeclicked(folderOf(m, "d1")); // checks the whole department
        QStringList all = editor.checkedMemberIds();
        QCOMPARE(all.size(), 4); // u1, u4 and 前端组's me and u3
        editor.slotTreeclicked(leafOf(m, "u1"));
        QVERIFY(!editor.checkedMemberIds().contains("u1"));
        // d1 kept its own tick when u1 was cleared, so this click empties the branch instead of
        // filling it to four again.
        editor.slotTreeclicked(folderOf(m, "d1")); // checked: unchecks all below
        QVERIFY(editor.checkedMemberIds().isEmpty());
        // A person under two departments counts twice when both are checked.
        editor.slotTreeclicked(m->index(0, 0));
        // The ids are gathered per place in the tree and not made unique: u4 sits in both d1 and
        // d2.
        QCOMPARE(editor.checkedMemberIds().count("u4"), 2);
    }

    void editorNameAndCheckMember() {
        ES_MyGroup editor("x", "L", 1);
        editor.nameEdit()->clear();
        // Only an empty name falls back to the default; the two spaces below are kept untrimmed.
        QCOMPARE(editor.groupName(), QStringLiteral("自定义名单"));
        editor.nameEdit()->setText("  ");
        QCOMPARE(editor.groupName(), QStringLiteral("  "));
        // An id that is not in the tree is ignored and ticks nothing.
        editor.checkMember("nobody");
        QVERIFY(editor.checkedMemberIds().isEmpty());
        editor.checkMember("u4"); // only the first place in walk order
        QCOMPARE(editor.checkedMemberIds(), QStringList{"u4"});
    }
};

QTEST_MAIN(tst_CustomLists)
#include "tst_CustomLists.moc"
