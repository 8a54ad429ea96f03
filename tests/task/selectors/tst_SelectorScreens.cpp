// Pictures of the pickers on a real X server over the small company, kept in
// build/screenshots/selectors/: the selector in each mode on each of its tabs, the custom-list
// editor, both token editors with their suggestions, the quick search, the title-strip popup
// with the task preview the task pages fill beside it, the staff tree, the single-person picker
// and the self-built group editor.
// Each picture is checked for more than one colour, so a window that drew nothing fails.
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWebFrame>

#include "SelectorFixture.h"
#include "app/Qv_PublicSignal.h"
#include "pages/WorkHtmlJSMaker.h"
#include "storage/DBManager.h"
#include "task/pages/TaskPagesSetup.h"
#include "task/selectors/AdvancedSearchWidget.h"
#include "task/selectors/ES_AlreadyChosen.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/ES_EmployeeTab.h"
#include "task/selectors/ES_MyGroup.h"
#include "task/selectors/ES_UserdefinedRoll.h"
#include "task/selectors/MailAddrEdit.h"
#include "task/selectors/MailAddrEditBox.h"
#include "task/selectors/MailAddrList.h"
#include "task/selectors/MailContactReads.h"
#include "task/selectors/SearchBox.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/TaskDetailPreViewWidget.h"
#include "task/selectors/TaskPersonSingleSelectWin.h"
#include "task/selectors/TaskSearchRelay.h"
#include "task/selectors/UserEdit.h"
#include "task/selectors/UserList.h"
#include "task/selectors/UserListEditBox.h"
#include "task/selectors/UserSearchEdit.h"
#include "task/selectors/UserSearchList.h"
#include "task/selectors/Wid_StaffSelect.h"
#include "task/selectors/Widget_GroupBuildSelf_Manager.h"
#include "task/store/DBTask.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/LookCheck.h"
#include "tests/support/TestStores.h"
#include "ui/frame/FlowLayout.h"
#include "web/WebOrigin.h"
#include "web/WorkWebView.h"

namespace {

// mkpath also creates missing parent directories and is content with one that exists, so each
// picture can ask for the directory anew.
QString screensDir() {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/selectors");
    QDir().mkpath(dir);
    return dir;
}

// More than one colour: something was drawn.
bool drewSomething(const QImage& img) {
    // A null image has no pixel to read, so it counts as not drawn before the first pixel is
    // taken.
    if (img.isNull())
        return false;
    const QRgb first = img.pixel(0, 0);
    // Looks at every third pixel in both directions and stops at the first that differs from the
    // corner. A picture of 300 by 45 needs at most 100 x 15 = 1500 reads; a lone mark one pixel
    // wide can fall between them.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}

// True needs all of it: the window exposed, more than one colour, the file saved and the look
// check passed. The look check comes last, so the picture is on disk for inspection even when that
// check fails.
bool shot(QWidget* w, const QString& name) {
    if (!w->isVisible())
        w->show();
    // Exposure belongs to a window, so a widget inside another one is waited for through its
    // window.
    if (!QTest::qWaitForWindowExposed(w->window()))
        return false;
    QTest::qWait(80);
    // grab() has the widget paint itself, so other windows lying over it do not spoil the picture.
    const QImage img = w->grab().toImage();
    if (!drewSomething(img) || !img.save(screensDir() + QLatin1Char('/') + name + QStringLiteral(".png")))
        return false;
    return lookcheck::looksFinished(w, QString(name));
}

// What the screen shows over several top-level windows, as the user sees them side by side.
bool screenShot(const QList<QWidget*>& windows, const QString& name) {
    // Starts as a null rectangle, and uniting that with the first frame gives just that frame. In
    // the end it spans all the windows and whatever lies between them.
    QRect area;
    for (QWidget* w : windows) {
        if (!w->isVisible() || !QTest::qWaitForWindowExposed(w))
            return false;
        area |= w->frameGeometry();
    }
    QTest::qWait(150);
    QScreen* screen = windows.first()->screen();
    if (!screen)
        return false;
    // This reads the screen itself, unlike shot(), so it shows how the windows lie over and beside
    // each other. The windows must therefore all be exposed and painted before this point.
    const QImage img = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return drewSomething(img) && img.save(screensDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Puts the text in directly, one change per character, so the field needs no keyboard focus.
void typeIntoScreen(QLineEdit* edit, const QString& text) {
    for (const QChar c : text)
        edit->insert(QString(c));
}

// A pop-up list under a field (suggestions, search results) as the menus look: a light grey
// edge, white rows, the current row in the menus' light highlight rather than the palette's
// blue, and the windows' thin scroll bar.
void suggestionsLookLikeMenus(QListView* list) {
    // The colour check below expects the highlight on row 0, so that row must be current. A failed
    // check returns only from this helper and not from the calling test, which is why the callers
    // have it as their last step.
    QVERIFY(list->currentIndex().row() == 0);
    // RGB32 has no transparency, so the comparisons below are of colour alone.
    const QImage img = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.pixelColor(0, img.height() / 2), QColor(0xe1, 0xe1, 0xe1));
    // visualRect counts from the viewport, while the picture is of the whole list with its edge,
    // so the viewport's position is added. The pixel is taken near the right end of the row, away
    // from where its text starts.
    const QRect first = list->visualRect(list->model()->index(0, 0)).translated(list->viewport()->pos());
    QCOMPARE(img.pixelColor(first.right() - 2, first.center().y()), QColor(QStringLiteral("#EDF7F9")));
    // A list with a single row has no row without the highlight to compare.
    if (list->model()->rowCount() > 1) {
        const QRect second = list->visualRect(list->model()->index(1, 0)).translated(list->viewport()->pos());
        QCOMPARE(img.pixelColor(second.right() - 2, second.center().y()), QColor(Qt::white));
    }
    if (list->verticalScrollBar()->isVisible())
        QCOMPARE(list->verticalScrollBar()->width(), 8);
}
} // namespace

// The stores, the bridge, the relay and the people are declared before the task pages that use
// them and so outlive them. The tests themselves build each picker on the stack and let it go at
// their end.
class tst_SelectorScreens : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    Qv_PublicSignal m_signals;
    // The task pages are given its address in initTestCase, so it must live as long as they do.
    TaskSearchRelay m_relay;
    std::unique_ptr<SelectorFixture> m_f;
    // Handed to TaskPagesSetup when that is built, so it must stay in place while the task pages
    // exist.
    FakeContactPersons m_people;
    std::unique_ptr<TaskPagesSetup> m_taskPages;
    Im_UserListManager* m_hub = nullptr;

private slots:
    void initTestCase() {
        m_f = std::make_unique<SelectorFixture>();
        m_hub = m_f->loadHub();
        QVERIFY(m_hub->isInitFinished());
        // These two contacts fill the external tab in mode 3 and are known to the mail token
        // editor, which is given the address of the first.
        QVERIFY(m_f->setMailContacts({SelectorFixture::contact("x1", "li@partner.cn", "外部李"),
                                      SelectorFixture::contact("x2", "chen@supplier.com", "供应商陈")}));
        MyGroupInfo list;
        list.id = "L1";
        list.name = "项目名单";
        list.compId = "c1";
        list.createId = "me";
        list.version = 1;
        // Two lists are scripted for the selector's sync; the test of the lists tab waits for
        // their rows.
        m_f->scriptLists(
            {SelectorData::myGroupJson("L1", "项目名单"), SelectorData::myGroupJson("L2", "周会名单")});
        // The preview's page beside the program, and the task pages that fill it.
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin"));
        m_taskPages = std::make_unique<TaskPagesSetup>(m_people);
        m_taskPages->answer(&m_relay, WebViewDeps{&m_dispatchers}, m_stores);
    }
    void cleanupTestCase() {
        WebOrigin::setProgramDirForTest(QString());
        m_taskPages.reset();
        m_f.reset();
    }

    void selectorInEachModeAndTab_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tab");
        const char* names[] = {"external", "organisation", "groups", "lists", "recent"};
        // The outer position is the mode less one; the inner numbers are both the tab's button and
        // its place in names. Modes 1 and 2 have three tabs and mode 3 has four, so ten rows come
        // out, with tags such as "mode3-external".
        const QList<QList<int>> tabs{{1, 2, 4}, {1, 3, 4}, {0, 1, 3, 4}};
        for (int mode = 1; mode <= 3; ++mode)
            for (int tab : tabs.at(mode - 1))
                QTest::newRow(qPrintable(QStringLiteral("mode%1-%2").arg(mode).arg(names[tab])))
                    << mode << tab;
    }
    void selectorInEachModeAndTab() {
        QFETCH(int, mode);
        QFETCH(int, tab);
        ES_EmployeeSelect s(mode, m_stores);
        s.resize(1004, 629);
        // Goes through the button as a user would, so the page is changed by the tab bar's own
        // handling.
        s.tabBar()->button(tab)->click();
        // Something chosen, so that the panel shows its tags.
        s.chosenPanel()->slotEmployeeChoose(ES_TypeDepartment, "d11");
        // The picks are handed straight to the panel, whatever page is open, so each picture shows
        // tags. The group is added only in mode 1, the one mode whose tabs include the groups
        // page.
        s.chosenPanel()->slotEmployeeChoose(ES_TypePerson, "u2");
        if (mode == 1)
            s.chosenPanel()->slotEmployeeChoose(ES_TypeGroup, "g1");
        // The lists come in after the selector is built, so a picture taken at once could show an
        // empty page.
        if (tab == ES_TabUserdefinedRoll)
            QTRY_VERIFY(!s.userdefinedPage()->rows().isEmpty());
        QVERIFY(shot(&s, QStringLiteral("selector-%1").arg(QTest::currentDataTag())));
    }

    void customListEditor() {
        ES_MyGroup editor("项目名单", "L1", 1);
        editor.resize(360, 520);
        // Two ticks, so that the picture shows members chosen as well as not chosen.
        editor.checkMember("u1");
        editor.checkMember("u2");
        QVERIFY(shot(&editor, "list-editor"));
    }

    void personTokensWithSuggestions() {
        QWidget host;
        host.resize(420, 260);
        // The box is a child of host but lives on the stack. Declared after host, it is destroyed
        // first and takes itself off its parent; the other way round, host would try to delete it.
        UserListEditBox box(&host);
        box.setGeometry(10, 10, 400, 60);
        // The known users go in before the ids, since addUserIds is given nothing but ids to make
        // its tokens from.
        box.setUserMap(m_hub->allUserItems());
        box.addUserIds({"u1", "u2", "u6"});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The typing field is the last item of the flow layout, behind the tokens, so its place
        // moves with their number and is found from the count.
        auto* edit =
            qobject_cast<UserEdit*>(box.flowLayout()->itemAt(box.flowLayout()->count() - 1)->widget());
        QTest::keyClicks(edit, "z");
        QVERIFY(box.suggestionList()->isVisible());
        QVERIFY(shot(&host, "person-tokens"));
        QVERIFY(shot(box.suggestionList(), "person-suggestions"));
        suggestionsLookLikeMenus(box.suggestionList());
    }

    void mailTokensWithSuggestions() {
        QWidget host;
        host.resize(520, 260);
        MailAddrEditBox box(&host);
        box.setItemHeight(35);
        box.setGeometry(10, 10, 500, 80);
        // Suggestions draw on two sources: the hub's users and the external contacts, which are
        // read from the store at this moment.
        box.setContactMap(m_hub->allUserItems(), mailContactsOfStore(m_stores));
        // One address of the demo domain, one external contact from the store, and one with a plus
        // sign that was not among the contacts set in initTestCase.
        box.addMailAddrs({"wangfang@demo.local", "li@partner.cn", "someone+news@partner.cn"});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* edit =
            qobject_cast<MailAddrEdit*>(box.flowLayout()->itemAt(box.flowLayout()->count() - 1)->widget());
        QTest::keyClicks(edit, "zh");
        QVERIFY(box.suggestionList()->isVisible());
        QVERIFY(shot(&host, "mail-tokens"));
        QVERIFY(shot(box.suggestionList(), "mail-suggestions"));
        suggestionsLookLikeMenus(box.suggestionList());
    }

    void quickSearch() {
        QWidget host;
        host.resize(300, 60);
        // Here too the field is declared after its parent, so that it is destroyed before it.
        SearchWidget field("搜索联系人或群……", 189, m_stores, &host);
        field.setStyleType(0);
        field.setGeometry(20, 15, 240, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        typeIntoScreen(field.searchEdit(), "z");
        QVERIFY(field.searchEdit()->resultList()->isVisible());
        QVERIFY(shot(&host, "quick-search-field"));
        QVERIFY(shot(field.searchEdit()->resultList(), "quick-search-results"));
        // This row of checks needs a list long enough to scroll. Otherwise
        // suggestionsLookLikeMenus would silently leave out its check of the bar's width.
        QVERIFY(field.searchEdit()->resultList()->verticalScrollBar()->isVisible());
        suggestionsLookLikeMenus(field.searchEdit()->resultList());
    }

    // The results under a search field as wide as the forwarding selector's: as wide as the field,
    // its left edge on the field's, under it or above it, and whole on the screen wherever the
    // field sits.
    void searchResultsTakeTheFieldAndStayOnScreen_data() {
        QTest::addColumn<QString>("where");
        // Tells on which side of the field the list is expected; only at the bottom of the screen
        // does it have to go above.
        QTest::addColumn<bool>("below");
        QTest::newRow("top left") << "top left" << true;
        QTest::newRow("at the right edge") << "right" << true;
        QTest::newRow("past the right edge") << "past right" << true;
        QTest::newRow("at the bottom") << "bottom" << false;
    }
    void searchResultsTakeTheFieldAndStayOnScreen() {
        QFETCH(QString, where);
        QFETCH(bool, below);
        // The available area leaves out panels and docks, so the list is held to the part of the
        // screen that windows may use.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Without a frame, move() places the content itself, and the sums below come out exactly.
        QWidget host(nullptr, Qt::FramelessWindowHint);
        host.resize(420, 40);
        SearchWidget field("搜索联系人或群……", 189, m_stores, &host);
        field.setStyleType(0);
        // 16 + 388 + 16 = 420, so the field takes the width of the host but for equal margins.
        field.setGeometry(16, 5, 388, 30);
        // QRect::right() is the last column, hence the + 1. On a free area of 1920 by 1080 from
        // 0,0, "right" gives 1919 - 420 + 1 = 1500, flush with the edge. "past right" gives 1919 -
        // 210 = 1709, so the field spans 1725 to 2112 and is cut off. "bottom" gives 1079 - 40 -
        // 10 = 1029, which leaves 16 rows under the field.
        const QPoint at = where == "top left" ? screen.topLeft()
                          : where == "right"  ? QPoint(screen.right() - host.width() + 1, screen.top() + 100)
                          : where == "past right"
                              ? QPoint(screen.right() - host.width() / 2, screen.top() + 100)
                              : QPoint(screen.left() + 100, screen.bottom() - host.height() - 10);
        host.move(at);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        typeIntoScreen(field.searchEdit(), "z");
        UserSearchList* list = field.searchEdit()->resultList();
        QVERIFY(list->isVisible());
        // Brought to screen coordinates, because the geometry of the list as a window of its own
        // is in those.
        const QRect f(field.mapToGlobal(QPoint(0, 0)), field.size());
        const QRect r = list->geometry();
        const QString seen = QStringLiteral("list %1,%2 %3x%4, field %5,%6 %7x%8")
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height())
                                 .arg(f.x())
                                 .arg(f.y())
                                 .arg(f.width())
                                 .arg(f.height());
        QVERIFY2(r.width() >= f.width(), qPrintable(seen));
        QVERIFY2(screen.contains(r), qPrintable(seen));
        // The left edges can agree only while the field is whole on the screen. In the "past
        // right" case the list has to move left to fit: on a screen 1920 wide, a list of 388 can
        // start at 1532 at most.
        if (screen.contains(f))
            QVERIFY2(r.left() == f.left(), qPrintable(seen));
        // The list touches the field without gap or overlap. QRect::bottom() is the last row
        // inside, so for a field from 1034 to 1063 the list starts at 1064 or, when above, ends at
        // 1033.
        QVERIFY2(below ? r.top() == f.bottom() + 1 : r.bottom() == f.top() - 1, qPrintable(seen));
    }

    void titleStripPopupWithPreview() {
        DBTask* store = DBManager::instance()->taskDb();
        // Gives T101 to T108. Each name contains 预算, so the one search finds them all, and the
        // progress runs from 12 to 96 percent.
        for (int n = 1; n <= 8; ++n) {
            TaskDetailInfo t;
            t.uuid = QStringLiteral("t%1").arg(n);
            t.showId = QStringLiteral("T%1").arg(100 + n);
            t.name = QStringLiteral("年度预算编制第%1期").arg(n);
            t.detail = QStringLiteral("<p>汇总各部门下一年度的费用预算，按季度拆分后报财务部审核。</p>");
            t.groupType = 1;
            t.compId = "c1";
            t.managerName = "李娜";
            t.managerId = "u3";
            t.creatorName = "张伟";
            t.creatorId = "u1";
            t.followers.insert("u2", "王芳");
            t.status = "RUNNING";
            t.progressPercent = n * 12;
            t.priority = 2;
            t.planStartDate = QDateTime(QDate(2026, 11, 2), QTime(9, 0));
            t.planEndDate = QDateTime(QDate(2026, 12, 18), QTime(18, 0));
            t.createDate = t.planStartDate;
            t.lastUpDate = t.planStartDate;
            t.commentTimes = n == 1 ? 1 : 0; // the store gives comments only when all are there
            t.version = 1;
            QVERIFY(store->addOrUpdateTask(t));
        }
        TaskCmmtInfo comment;
        comment.uuid = "c-1";
        // Ties the comment to the first task, the one whose commentTimes is 1; the two must agree
        // for the preview to get the comment.
        comment.subjectId = "t1";
        comment.creatorId = "u2";
        comment.creatorName = "王芳";
        comment.content = QStringLiteral("市场部的预算已经提交，请查收。");
        comment.createDate = QDateTime(QDate(2026, 11, 20), QTime(15, 30));
        comment.lastUpDate = comment.createDate;
        comment.version = 1;
        QVERIFY(store->addTaskComments({comment}));

        QWidget strip;
        strip.resize(300, 45);
        strip.setStyleSheet("background: #1f3f6b;");
        SearchBox box(0, WebViewDeps{&m_dispatchers}, m_stores, &strip);
        box.setGeometry(20, 3, 260, 39);
        // Sets the text on the edit inside the box, so the box reacts as it does to typing and
        // opens its popup.
        box.lineEdit()->setText("预算");
        strip.move(0, 0);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(shot(&strip, "title-strip-box"));
        // The popup on its own: the box closes its popup when its edit loses the focus, which
        // taking pictures of other windows does.
        delete box.popup();
        AdvancedSearchWidget popup{WebViewDeps{&m_dispatchers}, m_stores};
        // The size is given before the popup is shown, as no main window is there to take it from.
        popup.setHostSize(QSize(1200, 800)); // as in a main window of that size
        popup.setSearchText("预算");
        popup.showBelow(&box);
        QVERIFY(shot(&popup, "title-strip-popup"));
        // Resting on the first task: its preview opens beside the popup, filled by the task pages.
        popup.slotResponseTaskPreViewShow("t1");
        // The preview is in the list before it can be seen, so its presence and its visibility are
        // waited for separately.
        QTRY_COMPARE(popup.previews().size(), 1);
        TaskDetailPreViewWidget* preview = popup.previews().first();
        QTRY_VERIFY_WITH_TIMEOUT(preview->isVisible(), 15000); // shown once the page has loaded
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // The page gets its data through scripts that queue until they can run. Reading its text
        // before the queue is empty could find the page without the task.
        QTRY_VERIFY_WITH_TIMEOUT(preview->webView()->queuedScripts().isEmpty(), 15000);
        // Reads the text as the page renders it: the task's name shows that the task arrived, the
        // sentence from 王芳 that its comment did. If a check fails, the first 400 characters are
        // printed.
        const QString page = preview->webView()->page()->mainFrame()->toPlainText();
        QVERIFY2(page.contains(QStringLiteral("年度预算编制第1期")), qPrintable(page.left(400)));
        QVERIFY2(page.contains(QStringLiteral("市场部的预算已经提交")), qPrintable(page.left(400)));
        QVERIFY(screenShot({&strip, &popup, preview}, "title-strip-popup-with-preview"));
        // The preview may be destroyed from here on, so the pointer to it is not used again.
        popup.slotResponseTaskPreViewShowDismiss("t1");
        QTRY_VERIFY(popup.previews().isEmpty());
        popup.setSearchText("张");
        QVERIFY(shot(&popup, "title-strip-popup-contacts"));
        // A search that finds nothing must still draw a popup, since shot() fails on a picture of
        // one colour.
        popup.setSearchText("没有");
        QVERIFY(shot(&popup, "title-strip-popup-nothing"));
    }

    void staffTree() {
        Wid_StaffSelect tree(m_stores);
        tree.resize(260, 400);
        tree.addGroup(WSSGroupData{"周会组", "g-a", {"u1", "u2"}});
        // Opens the branches that lead to u3, so that the picture shows people and not only closed
        // top rows.
        tree.expandToUser("u3");
        // Calls the tree's click slot for the top row directly, without going through the mouse.
        tree.on_wss_treeView_clicked(tree.model()->index(0, 0));
        QVERIFY(shot(&tree, "staff-tree"));
    }

    void singlePersonPicker() {
        TaskPersonSingleSelectWin win;
        win.setWinTitle("负责人");
        // Nobody is excluded, so the person selected next is certain to be among those offered.
        win.setExcludedUsers({});
        win.setSelectedUserId("u2");
        QVERIFY(shot(&win, "single-person-picker"));
    }

    void groupEditorAndChooser() {
        Widget_GroupBuildSelf_Manager editor(0, "g-a");
        editor.setGroupName("周会组");
        editor.setMemberIds({"u1", "u2", "u4"});
        QVERIFY(shot(&editor, "group-editor"));
        // Calls the button's slot directly. It must return with the chooser open, since the
        // picture is taken afterwards.
        editor.on_wgbsm_getstaff_pushButton_clicked();
        QVERIFY(editor.staffChooser());
        QVERIFY(shot(editor.staffChooser(), "group-staff-chooser"));
        // Closed before the editor on the stack goes out of scope.
        editor.staffChooser()->close();
    }
};

QTEST_MAIN(tst_SelectorScreens)
#include "tst_SelectorScreens.moc"
