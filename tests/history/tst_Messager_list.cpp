// The conversation list of the history window: what it lists from the contacts hub, which
// clicks reach the window, and selection by id.
#include <QtTest>

#include "app/SessionValues.h"
#include "im/history/HistoryHooks.h"
#include "im/history/Messager_list.h"

#include <QStandardItemModel>
#include <QTreeView>

namespace {

struct ListHooksGuard {
    HistoryHooks saved = HistoryHooks::instance();
    ~ListHooksGuard() { HistoryHooks::instance() = saved; }
};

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
private slots:
    void initTestCase() { setUserId("me"); }

    void listsRecentConversationsWithoutOwnId() {
        ListHooksGuard guard;
        HistoryHooks::instance().latelyUsers = [] {
            return QList<DirectoryItem>{{"zw", QStringLiteral("张伟"), QString()},
                                        {"me", QStringLiteral("李娜"), QString()},
                                        {"wf", QStringLiteral("王芳"), QString()}};
        };
        HistoryHooks::instance().latelyGroups = [] {
            return QList<DirectoryItem>{{"g1", QStringLiteral("项目组"), QString()},
                                        {"left", QStringLiteral("已退出的群"), QString()}};
        };
        Messager_list list;
        QStandardItemModel* model = list.model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->item(0)->text(), QString("联系人"));
        QCOMPARE(model->item(1)->text(), QString("群组"));
        QCOMPARE(childRows(model, 0), (QStringList{"zw 张伟 10001", "wf 王芳 10001"}));
        QCOMPARE(childRows(model, 1), (QStringList{"g1 项目组 20001", "left 已退出的群 20001"}));
        QVERIFY(!model->item(0)->child(0)->icon().isNull());

        QSignalSpy change(&list, &Messager_list::messagerChange);
        QSignalSpy chat(&list, &Messager_list::showChatWindow);
        list.getItemClicked(model->item(0)->index());
        list.getItemDoubleClicked(model->item(1)->index());
        QCOMPARE(change.count() + chat.count(), 0);
        list.getItemClicked(model->item(1)->child(0)->index());
        QCOMPARE(change.count(), 1);
        QCOMPARE(change.first().at(0).toString(), QString("g1"));
        QCOMPARE(change.first().at(1).value<UserChatWidgetType>(), GROUP_CHAT_WIDGET);
        QCOMPARE(change.first().at(2).toString(), QString("项目组"));
        list.getItemDoubleClicked(model->item(0)->child(1)->index());
        QCOMPARE(chat.count(), 1);
        QCOMPARE(chat.first().at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
        QCOMPARE(chat.first().at(1).toString(), QString("wf"));

        QVERIFY(!list.selectConversation("nobody"));
        QVERIFY(!list.treeView()->selectionModel()->hasSelection());
        QVERIFY(list.selectConversation("left"));
        QCOMPARE(list.treeView()->selectionModel()->currentIndex(), model->item(1)->child(1)->index());
        QVERIFY(!list.selectConversation("me"));
    }

    void emptyHubGivesTopItemsOnly() {
        ListHooksGuard guard;
        HistoryHooks::instance().latelyUsers = nullptr;
        HistoryHooks::instance().latelyGroups = nullptr;
        Messager_list list;
        QCOMPARE(list.model()->rowCount(), 2);
        QCOMPARE(list.model()->item(0)->rowCount() + list.model()->item(1)->rowCount(), 0);
    }
};

QTEST_MAIN(TestMessager_list)
#include "tst_Messager_list.moc"
