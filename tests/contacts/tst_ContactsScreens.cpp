// Pictures of the contacts views on a real X server, from a fixture company: the organisation
// tree with presence, the contact and group lists, the recent chats with their badges and the
// discussion-group editor. They land in build/screenshots/contacts/.
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeView>

#include "HubFixture.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/DiscussGroupOperate.h"
#include "contacts/Frame.h"
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_NamedItem.h"
#include "contacts/Im_UserOrgTreeView.h"
#include "contacts/LatelyListNode.h"
#include "contacts/SearchUserEdit.h"
#include "contacts/SearchUserList.h"
#include "contacts/Stafflistcell.h"
#include "org/GroupRecords.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "ui/frame/RoundImageWidget.h"

using namespace OrgTestData;

namespace {
// The path is absolute to the build tree, whatever directory the test runs from. mkpath also
// succeeds when the directory is already there; if it could not be made, the checked saves of the
// callers fail.
QString shotDir() {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/contacts");
    QDir().mkpath(dir);
    return dir;
}

// The box around the pixels a picture inks (clearly darker than white and not transparent).
QRect inkBox(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Faint antialiasing and light plates are left out: an opaque grey of 199 counts as
            // ink, one of 200 does not.
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) > 128 && qGray(px) < 200)
                box |= QRect(x, y, 1, 1);
        }
    // A picture without ink gives the default rectangle, which is not valid, so callers test
    // isValid() before they compare its sides.
    return box;
}

// Shows the widget at the given size, saves what it paints and then has the picture judged. It
// stops with false at the first step that fails and leaves the widget shown.
bool shoot(QWidget* w, const QString& name, QSize size = QSize(280, 460)) {
    w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    // Exposure only means that the window is on screen; the wait runs the event loop so that
    // pending layout and paint events are handled before the grab.
    QTest::qWait(50);
    if (!w->grab().save(shotDir() + QLatin1Char('/') + name))
        return false;
    // Judged after saving, so a picture that fails here can still be looked at on disk.
    return lookcheck::looksFinished(w, QString(name));
}
} // namespace

// All test functions share the one hub that initTestCase fills, and QtTest runs them in the order
// of their declaration, so what one leaves selected, muted or shown is there for the next.
class tst_ContactsScreens : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    Qv_PublicSignal m_signals;
    Dg_InnerSignal m_discussSignals;
    // Its destructor puts back the stores its constructor replaced, so it has to go before
    // m_stores. Standing later in the class ensures that even if cleanupTestCase did not reset it.
    std::unique_ptr<HubFixture> m_f;
    // Borrowed from m_f, which owns the hub: another make() or the reset in cleanupTestCase leaves
    // this pointer dangling.
    Im_UserListManager* m_hub = nullptr;

private slots:
    // The stores are filled before the hub is made, because the held organisation request is
    // answered by reading the store at that moment. A check that fails here keeps QtTest from
    // running the test functions.
    void initTestCase() {
        m_f = std::make_unique<HubFixture>();
        // Has to follow the fixture, whose constructor sets a company name of its own.
        setCompanyName(QStringLiteral("星河协同科技有限公司"));
        PersonInfo zw = person("u1", "张伟");
        zw.email = QStringLiteral("zhangwei@demo.local");
        // 赵文 works in both departments; 研发部 is her main one.
        QVERIFY(m_f->write(
            batch({dept("d1", "c1", "研发部"), dept("d2", "c1", "市场部"), dept("d11", "d1", "前端组")},
                  {zw, person("u2", "赵文"), person("u3", "李娜"), person("u4", "王芳"), person("me", "我")},
                  {mem("u1", "d1"), mem("u2", "d1"), mem("u2", "d2", false), mem("u3", "d11"),
                   mem("u4", "d2"), mem("me", "d2")})));
        // One row of each kind, with unread counts of no, one and three digits. recentChats
        // expects exactly these four rows.
        QVERIFY(m_f->setRecent(
            {recentRow("u1", USER_CHAT_WIDGET, 50, 5), recentRow("g1", GROUP_CHAT_WIDGET, 60, 250),
             recentRow("d1", DEPT_CHAT_WIDGET, 40, 0), recentRow("c1", APP_CHAT_WIDGET, 30, 3)}));
        // Not loaded(), which would answer the group request with an empty list; the steps are
        // taken singly so that two groups can be handed over.
        m_hub = m_f->make();
        m_hub->loadInitialData();
        m_f->answerAllFirstLoad({{QStringLiteral("g1"), QStringLiteral("项目讨论组")},
                                 {QStringLiteral("g2"), QStringLiteral("周会")}});
        QVERIFY(m_hub->isInitFinished());
        m_hub->changeUserOnline(QStringLiteral("u1"), 1, 0, false);
        m_hub->changeUserOnline(QStringLiteral("u2"), 1, 1, false);
        // The company's id serves here as the id of an application chat, so the kind must go with
        // it. This gives the recent list a muted row that has unread messages.
        m_hub->slotSessionNoDisturbChanged(QStringLiteral("c1"), APP_CHAT_WIDGET, true);
    }
    void cleanupTestCase() { m_f.reset(); }

    void organisationTree() {
        Im_UserOrgTreeView* tree = m_hub->orgTreeView();
        QVERIFY(tree);
        tree->expandAll();
        QVERIFY(shoot(tree, QStringLiteral("org-tree.png")));
        // A department's arrow points down while it is open and right while it is closed.
        const QList<QPushButton*> toggles = tree->findChildren<QPushButton*>(QStringLiteral("expand"));
        // Without this check a tree that made no such buttons would pass, since the loop would
        // have nothing to look at.
        QVERIFY(!toggles.isEmpty());
        for (QPushButton* toggle : toggles) {
            if (!toggle->isVisible())
                continue;
            const QRect ink = inkBox(toggle->grab().toImage());
            QVERIFY2(ink.isValid(), "no arrow drawn");
            // The direction is read from the shape of the ink: an arrow 9 wide and 5 high points
            // down, one 5 wide and 9 high points right. A square box fails in both branches.
            if (toggle->isChecked())
                QVERIFY2(ink.width() > ink.height(), "an open department shows a closed arrow");
            else
                QVERIFY2(ink.height() > ink.width(), "a closed department shows an open arrow");
        }
    }
    void contactAndGroupLists() {
        QVERIFY(m_hub->contactsListView());
        QVERIFY(shoot(m_hub->contactsListView(), QStringLiteral("contact-list.png")));
        QVERIFY(m_hub->groupListView());
        QVERIFY(shoot(m_hub->groupListView(), QStringLiteral("group-list.png")));
    }
    void recentChats() {
        // Called in both tests of the recent list, so that either can be run by itself.
        m_hub->createListViews();
        Im_LatelyListView* lately = m_hub->latelyListView();
        QVERIFY(lately);
        QCOMPARE(lately->model()->rowCount(), 4);
        QVERIFY(shoot(lately, QStringLiteral("recent-chats.png")));
        // The chosen conversation lies on its own grey-blue, not on the directory views' grey.
        const QModelIndex first = lately->model()->index(0, 0);
        lately->setCurrentIndex(first);
        lately->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
        QTest::qWait(20);
        const QRect row = lately->visualRect(first);
        const QImage rows = lately->viewport()->grab().toImage();
        QCOMPARE(rows.pixelColor(row.left() + 2, row.bottom() - 1), QColor(QStringLiteral("#cfd3db")));
    }
    // A muted group's bell stands after the end of its second line, not on top of it.
    void recentChatsBellBesideTheText() {
        m_hub->createListViews();
        Im_LatelyListView* lately = m_hub->latelyListView();
        QVERIFY(lately);
        lately->resize(280, 460);
        lately->show();
        QVERIFY(QTest::qWaitForWindowExposed(lately));
        auto* group =
            static_cast<Im_NamedItem*>(m_hub->findChatObject(GROUP_CHAT_WIDGET, QStringLiteral("g1")));
        QVERIFY(group);
        QModelIndex row;
        // The row is found by its id, so the test does not depend on how the list is sorted.
        for (int i = 0; i < lately->model()->rowCount(); ++i) {
            const QModelIndex at = lately->model()->index(i, 0);
            if (Im_LatelyListModel::nodeOf(at) &&
                Im_LatelyListModel::nodeOf(at)->chatObjectId() == group->id())
                row = at;
        }
        QVERIFY(row.isValid());
        // The pictures compared below may differ in text and bell only, so the selection left by
        // recentChats is cleared and the pointer is moved to the lower edge, where it should not
        // highlight the row.
        lately->selectionModel()->clearSelection();
        QTest::mouseMove(lately->viewport(), QPoint(1, lately->viewport()->height() - 1));
        // Puts the group in the wanted state and paints just its row. grab() paints at once, so no
        // wait is needed between two states.
        auto picture = [&](bool muted, const QString& text) {
            group->setLastMessage(text);
            m_hub->slotSessionNoDisturbChanged(group->id(), GROUP_CHAT_WIDGET, muted);
            lately->viewport()->update();
            return lately->viewport()->grab(lately->visualRect(row)).toImage();
        };
        // Long enough to run as far right as the row lets it; a short text would end before the
        // bell even if no room were kept for it.
        const QString longText = QStringLiteral("下午三点在三楼会议室继续讨论第二阶段的接口与排期安排");
        // Neighbouring pictures differ in one thing each: the first two in the text, the last two
        // in the bell.
        const QImage both = picture(true, longText);
        const QImage bellOnly = picture(true, QString());
        const QImage neither = picture(false, QString());
        QVERIFY(both.save(shotDir() + QStringLiteral("/recent-chats-muted-row.png")));
        // Bounds the pixels that differ between two pictures of equal size; equal pictures give an
        // invalid box.
        auto diffBox = [](const QImage& a, const QImage& b) {
            QRect box;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect text = diffBox(both, bellOnly);
        const QRect bell = diffBox(bellOnly, neither);
        // Needed before the comparison: an invalid default box has right() at -1, so a text that
        // was not drawn would count as ending before the bell.
        QVERIFY2(text.isValid() && bell.isValid(), "text or bell not drawn");
        QVERIFY2(
            text.right() < bell.left(),
            qPrintable(
                QStringLiteral("text ends at x %1, bell starts at x %2").arg(text.right()).arg(bell.left())));
        m_hub->slotSessionNoDisturbChanged(group->id(), GROUP_CHAT_WIDGET, false);
        group->setLastMessage(QString());
    }
    // The chosen members lie on the panel's grey as cells with round heads; the clicked one
    // takes the focus colour.
    void editorChosenMembers() {
        GroupDetailInfo record;
        record.id = QStringLiteral("g1");
        record.name = QStringLiteral("项目讨论组");
        QList<GroupMemberInfo> members;
        for (const char* id : {"me", "u1", "u3"}) {
            GroupMemberInfo m;
            m.groupId = record.id;
            m.userId = QLatin1String(id);
            m.role = m.userId == QLatin1String("me") ? 0 : 2;
            members.append(m);
        }
        DiscussGroupOperate editor(record, members, 1, false, nullptr);
        // expandedTo takes the larger value for each side: a hint of 640 by 520 becomes 705 by
        // 520.
        QVERIFY(shoot(&editor, QStringLiteral("discussion-editor-members.png"),
                      editor.sizeHint().expandedTo(QSize(705, 500))));
        auto* panel = editor.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        QVERIFY(panel);
        const QList<Stafflistcell*> cells = panel->findChildren<Stafflistcell*>();
        QCOMPARE(cells.size(), 3);
        QStringList names;
        for (Stafflistcell* cell : cells) {
            names << cell->nameLabel()->text();
            QCOMPARE(cell->head()->size(), QSize(24, 24));
            QVERIFY2(lookcheck::paintsPicture(cell->head()), qPrintable(cell->nameLabel()->text()));
        }
        // The member records carry only ids and roles, so these names come from the people stored
        // in initTestCase, in the order the members were passed.
        QCOMPARE(names, (QStringList{QStringLiteral("我"), QStringLiteral("张伟"), QStringLiteral("李娜")}));
        const QStringList clipped = lookcheck::clippedTexts(&editor);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        const QImage grey = panel->viewport()->grab().toImage();
        QCOMPARE(grey.pixelColor(grey.width() / 2, grey.height() - 5), QColor(QStringLiteral("#EDEDED")));
        // The comparison of names above has established that the second cell is 张伟.
        Stafflistcell* zw = cells.at(1);
        // A widget reports hasFocus() only while its window is active, so the click has to wait
        // for that.
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // The click lands on the label, yet the frame around it must take the focus.
        QTest::mouseClick(zw->nameLabel(), Qt::LeftButton);
        QTRY_VERIFY(zw->frame()->hasFocus());
        QTest::qWait(20);
        const QImage chosen = zw->grab().toImage();
        QCOMPARE(chosen.pixelColor(chosen.width() - 4, chosen.height() / 2),
                 QColor(QStringLiteral("#c1deec")));
        QVERIFY(editor.deleteButton()->isEnabled());
        QVERIFY(zw->grab().save(shotDir() + QStringLiteral("/discussion-editor-member-cell.png")));
    }
    void editorWithItsSearch() {
        GroupDetailInfo record;
        DiscussGroupOperate editor(record, {}, 0, false, nullptr);
        auto* search = editor.findChild<SearchUserEdit*>();
        QVERIFY(search);
        QVERIFY(shoot(&editor, QStringLiteral("discussion-editor.png"),
                      editor.sizeHint().expandedTo(QSize(560, 460))));
        const QStringList clipped = lookcheck::clippedTexts(&editor);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // Nobody chosen yet: both move buttons stand on their grey plates, edge to edge.
        for (const char* name : {"dgo_add_pushButton", "dgo_delete_pushButton"}) {
            auto* button = editor.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(button, name);
            const QImage plate = button->grab().toImage();
            QCOMPARE(plate.pixelColor(3, plate.height() / 2), QColor(QStringLiteral("#f2f2f2")));
        }
        auto* tree = editor.findChild<QTreeView*>(QStringLiteral("sl_treeView"));
        QVERIFY(tree);
        QCOMPARE(tree->viewport()->grab().toImage().pixelColor(tree->viewport()->width() - 3,
                                                               tree->viewport()->height() - 3),
                 QColor(QStringLiteral("#EDEDED")));
        search->setFocus();
        search->setText(QStringLiteral("zw"));
        QTRY_VERIFY(search->popup()->isVisible());
        QCOMPARE(search->popup()->count(), 2); // 张伟 and 赵文 by their initials
        // The popup is a window of its own, above the field: both are drawn where they stand on
        // screen, on one picture that holds the two.
        QWidget* popup = search->popup();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QTest::qWait(50);
        // With the editor at (100,100) sized 560 by 460 and the popup at (120,80) sized 200 by
        // 150, the joint box starts at (100,80) and is 560 by 480; the editor is drawn at (0,20)
        // and the popup at (20,0).
        const QRect editorRect(editor.mapToGlobal(QPoint(0, 0)), editor.size());
        const QRect popupRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
        const QRect all = editorRect.united(popupRect);
        QPixmap shot(all.size());
        shot.fill(Qt::white);
        {
            // The popup is painted last so that it covers the editor where they overlap, and the
            // block ends the painter before the pixmap is saved.
            QPainter painter(&shot);
            painter.drawPixmap(editorRect.topLeft() - all.topLeft(), editor.grab());
            painter.drawPixmap(popupRect.topLeft() - all.topLeft(), popup->grab());
        }
        QVERIFY(shot.save(shotDir() + QStringLiteral("/discussion-editor-search.png")));
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ContactsScreens)
#include "tst_ContactsScreens.moc"
