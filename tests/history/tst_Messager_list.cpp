// The conversation list of the history window: what it lists from the contacts hub, which
// clicks reach the window, and selection by id.
#include <QtTest>

#include "app/SessionValues.h"
#include "im/history/Messager_list.h"
#include "tests/contacts/HubFixture.h"
#include "tests/support/TestStores.h"

#include <QStandardItemModel>
#include <QTreeView>

namespace {

using namespace OrgTestData;

// Flattens the children of one top item to "id name type" strings, such as "zw 张伟 10001", so one
// compare checks content and order together. The row must exist, since the top item is used
// without a null check.
QStringList childRows(QStandardItemModel* model, int row) {
    QStringList out;
    QStandardItem* top = model->item(row);
    for (int i = 0; i < top->rowCount(); ++i) {
        const ItemDataPack pack = Messager_list::packOf(top->child(i)->index());
        out << QString("%1 %2 %3").arg(pack.id, pack.name).arg(pack.type);
    }
    return out;
}

} // namespace

class TestMessager_list : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    // The hub's recent list, newest first: a department and an application row are no
    // conversations of the history.
    void listsRecentConversationsWithoutOwnId() {
        HubFixture f;
        QVERIFY(f.write(batch({dept("d1", "c1", "研发")},
                              {person("zw", "张伟"), person("me", "李娜"), person("wf", "王芳")},
                              {mem("zw", "d1"), mem("me", "d1"), mem("wf", "d1")})));
        // The kinds are interleaved on purpose: zw (60) must still come before wf (40) under the
        // first top item, and g1 (45) before g2 (30) under the second, while d1 and me must appear
        // under neither.
        QVERIFY(f.setRecent({recentRow("zw", 10001, 60), recentRow("d1", 20002, 55),
                             recentRow("me", 10001, 50), recentRow("g1", 20001, 45),
                             recentRow("wf", 10001, 40), recentRow("g2", 20001, 30)}));
        // The hub is loaded before the list is built, and the model is read straight after
        // construction, so the constructor itself has to fill it.
        f.make()->loadInitialData();
        f.answerAllFirstLoad({{"g1", QStringLiteral("项目组")}, {"g2", QStringLiteral("已退出的群")}});
        Messager_list list;
        QStandardItemModel* model = list.model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->item(0)->text(), QString("联系人"));
        QCOMPARE(model->item(1)->text(), QString("群组"));
        QCOMPARE(childRows(model, 0), (QStringList{"zw 张伟 10001", "wf 王芳 10001"}));
        QCOMPARE(childRows(model, 1), (QStringList{"g1 项目组 20001", "g2 已退出的群 20001"}));
        QVERIFY(!model->item(0)->child(0)->icon().isNull());

        QSignalSpy change(&list, &Messager_list::messagerChange);
        QSignalSpy chat(&list, &Messager_list::showChatWindow);
        // Top items are headings, not conversations. Counts cannot be negative, so a sum of zero
        // proves that neither signal fired.
        list.getItemClicked(model->item(0)->index());
        list.getItemDoubleClicked(model->item(1)->index());
        QCOMPARE(change.count() + chat.count(), 0);
        list.getItemClicked(model->item(1)->child(0)->index());
        QCOMPARE(change.count(), 1);
        QCOMPARE(change.first().at(0).toString(), QString("g1"));
        QCOMPARE(change.first().at(1).value<UserChatWidgetType>(), GROUP_CHAT_WIDGET);
        QCOMPARE(change.first().at(2).toString(), QString("项目组"));
        // The two signals order their arguments differently: messagerChange carries id, type,
        // name, while showChatWindow carries the type first and then the id.
        list.getItemDoubleClicked(model->item(0)->child(1)->index());
        QCOMPARE(chat.count(), 1);
        QCOMPARE(chat.first().at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
        QCOMPARE(chat.first().at(1).toString(), QString("wf"));

        QVERIFY(!list.selectConversation("nobody"));
        // The clicks above called the slots directly and never went through the view, so nothing
        // is selected yet, and a failed lookup must leave it that way.
        QVERIFY(!list.treeView()->selectionModel()->hasSelection());
        QVERIFY(list.selectConversation("g2"));
        QCOMPARE(list.treeView()->selectionModel()->currentIndex(), model->item(1)->child(1)->index());
        // "me" is in the hub's recent rows but has no row in the model, so it cannot be selected
        // either.
        QVERIFY(!list.selectConversation("me"));
    }

    void noHubGivesTopItemsOnly() {
        // Holds only if the hub of the test above went away with its fixture; a hub left alive
        // would make this test meaningless.
        QVERIFY(!Im_UserListManager::instance());
        Messager_list list;
        QCOMPARE(list.model()->rowCount(), 2);
        QCOMPARE(list.model()->item(0)->rowCount() + list.model()->item(1)->rowCount(), 0);
    }
};

QTEST_MAIN(TestMessager_list)
#include "tst_Messager_list.moc"
