// The action strip of a user row, as the member picker's delegate makes it: which buttons show for
// whom, their names, tips and icons, and where each one leads.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "HubFixture.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_DirTreeModel.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserItemWidget.h"
#include "contacts/TotalStaffDelegate.h"

namespace {
// The order matters: formHasTheSixButtons pairs each name with the tip at the same index, and
// buttonsOpenTheirWindows clicks in this order, so its expected window list depends on it.
const char* const kButtons[] = {"sendmessage", "viewtask", "newtask", "msghistory", "proinfo", "chheadimg"};

// The buttons of the strip that are not hidden, in their order.
QStringList shownButtons(const QWidget* strip) {
    QStringList shown;
    for (const char* name : kButtons) {
        const auto* button = strip->findChild<QPushButton*>(QLatin1String(name));
        // isHidden() reports an explicit hide, so it also works on a strip that has not been
        // shown, where isVisible() would be false for every child. A missing button is skipped
        // like a hidden one; formHasTheSixButtons checks that they exist.
        if (button && !button->isHidden())
            shown << QLatin1String(name);
    }
    return shown;
}

// A department with the signed-in user ("me") and a colleague, in a picker's tree.
struct PickerTree {
    Im_DirItem root{QStringLiteral("root"), QStringLiteral("公司"), 1, true};
    Im_DirItem dept{QStringLiteral("d1"), QStringLiteral("研发部"), 2, true};
    Im_UserItemData me{"me", QStringLiteral("李娜"), {}, {}, {}, {}, 1};
    Im_UserItemData colleague{"u2", QStringLiteral("王芳"), {}, {}, {}, {}, 1};
    PickerTree() {
        // Makes both halves of the link: the item's parent pointer and the directory's child list.
        const auto place = [](Im_DirItem& dir, Im_Item& item) {
            item.setParentItem(0, &dir);
            dir.insertChildSorted(&item, 0);
        };
        place(root, dept);
        place(dept, me);
        place(dept, colleague);
    }
    // Unlinks in the reverse order of placing. The body runs before any member is destroyed, so no
    // directory still lists one of these children when its own destructor starts.
    ~PickerTree() {
        dept.removeChild(&colleague, 0);
        dept.removeChild(&me, 0);
        root.removeChild(&dept, 0);
    }
};
} // namespace

class tst_UserItemWidget : public QObject {
    Q_OBJECT
private slots:
    void delegateMakesTheStripForUserRowsOnly() {
        HubFixture f;
        f.make();
        PickerTree tree;
        QTreeView view;
        Im_DirTreeModel model(&tree.root, 0);
        view.setModel(&model);
        TotalStaffDelegate delegate;
        const QModelIndex deptRow = model.indexOfItem(&tree.dept);
        const QModelIndex userRow = model.indexOfItem(&tree.colleague);
        QVERIFY(deptRow.isValid() && userRow.isValid());
        QWidget* editor = delegate.createEditor(view.viewport(), QStyleOptionViewItem(), userRow);
        auto* strip = qobject_cast<Im_UserItemWidget*>(editor);
        QVERIFY(strip);
        QCOMPARE(strip->userItem(), &tree.colleague);
        QCOMPARE(strip->parentWidget(), view.viewport());
        // A department row gets no editor at all: createEditor returns null for it.
        QVERIFY(!delegate.createEditor(view.viewport(), QStyleOptionViewItem(), deptRow));
        // Deleted while the item it points to is still alive. If a check above returns early, the
        // viewport deletes the strip as its child.
        delete strip;
    }

    void formHasTheSixButtons() {
        HubFixture f;
        f.make();
        PickerTree tree;
        Im_UserItemWidget strip(&tree.colleague, nullptr);
        QCOMPARE(strip.objectName(), QStringLiteral("Im_UserItemWidget"));
        QCOMPARE(strip.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(strip.size(), QSize(530, 56));
        const QStringList tips{"发送消息", "查看任务", "分配新任务", "历史记录", "个人资料", "更换头像"};
        // Counting inside the frame catches an extra button, which the lookup by the six known
        // names would miss.
        QList<QPushButton*> inFrame;
        for (QPushButton* b :
             strip.findChild<QFrame*>(QStringLiteral("iuiw_style_frame"))->findChildren<QPushButton*>())
            inFrame << b;
        QCOMPARE(inFrame.size(), 6);
        for (int i = 0; i < 6; ++i) {
            auto* button = strip.findChild<QPushButton*>(QLatin1String(kButtons[i]));
            QVERIFY2(button, kButtons[i]);
            QCOMPARE(button->toolTip(), tips.at(i));
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->isCheckable());
            // Equal minimum and maximum sizes pin the button to 16 by 16, whatever the layout
            // around it does.
            QCOMPARE(button->minimumSize(), QSize(16, 16));
            QCOMPARE(button->maximumSize(), QSize(16, 16));
            QCOMPARE(button->iconSize(), QSize(20, 20));
            QVERIFY2(!button->icon().isNull(), kButtons[i]);
        }
    }

    void buttonsShownFollowWhoTheUserIs_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("oneself") << "me" << false << false << QStringList{"proinfo", "chheadimg"};
        // Being oneself outranks both grounds for authority: the buttons are the same as in the
        // row above.
        QTest::newRow("oneself, even with authority")
            << "me" << true << true << QStringList{"proinfo", "chheadimg"};
        QTest::newRow("a colleague") << "u2" << false << false
                                     << QStringList{"sendmessage", "newtask", "msghistory", "proinfo"};
        // Either ground is enough for "viewtask": this row has the grant without the manager role,
        // the next one the reverse.
        QTest::newRow("a colleague who granted authority")
            << "u2" << true << false
            << QStringList{"sendmessage", "viewtask", "newtask", "msghistory", "proinfo"};
        QTest::newRow("a colleague one manages")
            << "u2" << false << true
            << QStringList{"sendmessage", "viewtask", "newtask", "msghistory", "proinfo"};
    }
    void buttonsShownFollowWhoTheUserIs() {
        QFETCH(QString, user);
        QFETCH(bool, granted);
        QFETCH(bool, manager);
        QFETCH(QStringList, shown);
        HubFixture f;
        f.make();
        // Both answers have to be in place before the strip is constructed, because nothing
        // refreshes it before the comparison.
        if (granted)
            f.ops.granting << user;
        f.ops.managerOf = manager;
        PickerTree tree;
        Im_UserItemWidget strip(user == QLatin1String("me") ? &tree.me : &tree.colleague, nullptr);
        QCOMPARE(shownButtons(&strip), shown);
    }

    void buttonsOpenTheirWindows() {
        HubFixture f;
        Im_UserListManager* hub = f.make();
        Qv_PublicSignal hubSignals;
        PickerTree tree;
        // With the grant "viewtask" shows too, so the loop below clicks five buttons and skips the
        // hidden "chheadimg".
        f.ops.granting << QStringLiteral("u2");
        // Starts from a clean flag, so that the dirty mark checked at the end can be put down to
        // the strip's destruction.
        tree.colleague.setDirty(false);
        // Has to come before the spy, which can record an argument only if its type is registered.
        qRegisterMetaType<UserChatWidgetType>();
        QSignalSpy chats(hub, &Im_UserListManager::sigChatTo);
        QSignalSpy tasks(&hubSignals, &Qv_PublicSignal::sigViewOtherTask);
        {
            // The inner scope destroys the strip before the dirty flag is checked again.
            Im_UserItemWidget strip(&tree.colleague, nullptr);
            strip.show();
            QVERIFY(QTest::qWaitForWindowExposed(&strip));
            for (const char* name : kButtons)
                if (auto* button = strip.findChild<QPushButton*>(QLatin1String(name)); !button->isHidden())
                    QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseDClick(&strip, Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(!tree.colleague.isDirty());
        }
        // One chat comes from "sendmessage", the other from the double click on the strip itself.
        QCOMPARE(chats.count(), 2);
        for (const QList<QVariant>& chat : qAsConst(chats)) {
            QCOMPARE(chat.at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
            QCOMPARE(chat.at(1).toString(), QStringLiteral("u2"));
        }
        QCOMPARE(tasks.count(), 1);
        QCOMPARE(tasks.at(0).at(0).toString(), QStringLiteral("u2"));
        // The entries follow the click order: "newtask", "msghistory", "proinfo". "viewtask"
        // leaves no entry here, as it shows up as the signal counted above.
        QCOMPARE(f.ops.windows, (QStringList{"task u2", "history u2 10001", "person u2"}));
        // The row is painted anew once its editor is gone.
        QVERIFY(tree.colleague.isDirty());

        f.ops.windows.clear();
        Im_UserItemWidget own(&tree.me, nullptr);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QTest::mouseClick(own.findChild<QPushButton*>(QStringLiteral("proinfo")), Qt::LeftButton);
        QTest::mouseClick(own.findChild<QPushButton*>(QStringLiteral("chheadimg")), Qt::LeftButton);
        // On one's own row "proinfo" leads to a different window than on a colleague's, where it
        // gave "person u2".
        QCOMPARE(f.ops.windows, (QStringList{"proinfo", "headImg"}));
    }
};

QTEST_MAIN(tst_UserItemWidget)
#include "tst_UserItemWidget.moc"
