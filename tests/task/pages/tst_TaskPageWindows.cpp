// The windows of the task pages: closing the detail tab window in every setting, the person
// picker's matches and heights, the search window's answer, and the attachment opener's end on
// every early path.

#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>
#include <QWebFrame>
#include <QWebPage>

#include "app/UserPaths.h"
#include "pages/WorkHtmlJSMaker.h"
#include "storage/DBManager.h"
#include "task/pages/AddEmployeeWidget.h"
#include "task/pages/TaskAttachmentOperation.h"
#include "task/pages/TaskDetailPageItem.h"
#include "task/pages/TaskDetailSubPage.h"
#include "task/pages/TaskMorePersonList.h"
#include "task/pages/TaskWorkForm.h"
#include "task/pages/TaskWorkInnerSingal.h"
#include "task/pages/TaskWorkSearchPage.h"
#include "task/store/DBTaskDraft.h"
#include "tests/support/FakeContactPersons.h"
#include "tests/support/FakeProgramQuitting.h"
#include "tests/support/TestStores.h"
#include "tests/task/pages/TaskPagesTestEnv.h"
#include "ui/frame/QvMessageBox.h"

namespace {
// Answers every modal box while it lives: "first", "second" or "close"; keeps the texts seen.
class BoxAnswerer {
public:
    // A modal box runs its own event loop inside the call that opened it, so the test body is
    // stuck until somebody answers. The timer still fires in that loop and looks for a box every
    // 10 ms. The lambda holds this object's address, but the connection ends with the timer, which
    // is a member.
    explicit BoxAnswerer(const QString& answer) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            // The cast lets through only the program's own message box. Any other modal window is
            // left alone, and with no box open the tick does nothing.
            auto* box = qobject_cast<QvMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Title and radio state are read before the answer is given, because the answer ends
            // the box.
            seen << box->windowTitle();
            firstRadio << box->isFirstRadioChecked();
            if (answer == "first")
                box->Yesclose();
            else if (answer == "second")
                box->Noclose();
            else
                box->close();
        });
        m_timer.start(10);
    }
    // Grows in step with firstRadio, one entry for each tick that found a box. An empty list
    // therefore means that nothing was asked.
    QStringList seen;
    QList<bool> firstRadio;

private:
    QTimer m_timer;
};

// Takes UTF-8 literals in the order of the struct's fields: id, simple, name, pinyin, initials.
// The picker tests rely on which text stands in which place.
TaskMorePersonList::Person personOf(const char* id, const char* simple, const char* name, const char* py,
                                    const char* initials) {
    return {QString::fromUtf8(id), QString::fromUtf8(simple), QString::fromUtf8(name), QString::fromUtf8(py),
            QString::fromUtf8(initials)};
}
} // namespace

// The stores, the people and the quitting flag are shared by all tests in the class. init() and
// cleanup() bring the stored tasks, the user's settings and the flag back to a known state around
// every test and every data row.
class tst_TaskPageWindows : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // The page views hand their requests to a real bridge, as in the workplace.
    WorkHtmlJSMaker m_dispatchers;
    std::unique_ptr<TaskPagesEnv> m_env;
    FakeContactPersons m_people;
    FakeProgramQuitting m_quitting;

    // A window with one tab per id, each page on a fake whose editor holds text when asked.
    TaskDetailSubPage* window(const QStringList& ids, QList<std::shared_ptr<FakePage>>& fakes,
                              bool editorText = false) {
        // The caller owns the returned window and has to delete it. The fakes are appended in tab
        // order and are shared pointers, so the caller's list keeps them alive as long as the
        // window is in use; the tests declare that list before the window.
        WebViewDeps views{&m_dispatchers};
        views.stores = &m_stores; // the comments' drafts
        auto* w = new TaskDetailSubPage(views, m_people, m_stores, &m_quitting);
        for (const QString& id : ids) {
            // The task is stored before its tab is opened, so the page can find it. A failure here
            // only warns, because QVERIFY cannot leave a function that returns a value.
            if (!m_env->add(TaskPagesEnv::task(id)))
                qWarning("task %s not stored", qPrintable(id));
            w->openTaskTab(id, QStringLiteral("标题 ") + id);
            auto fake = std::make_shared<FakePage>();
            // The tab just opened is the last one, hence tabCount() - 1. This needs distinct ids:
            // opening a known id selects its tab and adds none, and the fake would then be
            // attached to the wrong page.
            fake->attach(w->pageAt(w->tabCount() - 1));
            fake->answers.insert("editorText", editorText);
            fakes << fake;
        }
        return w;
    }

private slots:
    void initTestCase() { m_env = std::make_unique<TaskPagesEnv>(); }
    void cleanupTestCase() { m_env.reset(); }
    // Runs before every data row as well. Without it the noPrompt settings written by one row of
    // closing() would still be in force for the next.
    void init() {
        m_env->reset();
        QSettings(userFilePath(1), QSettings::IniFormat).clear();
    }
    // Runs even when a test has stopped at a failed check, so the flag cannot stay set for the
    // tests that follow.
    void cleanup() { m_quitting.quitting = false; }

    void tabsAndTitles() {
        QList<std::shared_ptr<FakePage>> fakes;
        std::unique_ptr<TaskDetailSubPage> w(window({"a"}, fakes));
        QCOMPARE(w->windowTitleText(), QStringLiteral("标题 a"));
        // With one tab the window carries that task's title; from the second tab on it shows a
        // general one. Closing back down to one tab brings the remaining task's title back.
        w->openTaskTab("b", QStringLiteral("标题 b"));
        QCOMPARE(w->windowTitleText(), QStringLiteral("阔文任务详细信息"));
        w->openTaskTab("a", QStringLiteral("另一个标题")); // selected, not retitled
        QCOMPARE(w->tabCount(), 2);
        QCOMPARE(w->tabWidget()->currentIndex(), 0);
        QCOMPARE(w->tabWidget()->tabText(0), QStringLiteral("标题 a"));
        w->closeTab(0, false);
        QCOMPARE(w->windowTitleText(), QStringLiteral("标题 b"));
    }

    // Each row combines the number of tabs, the setting, the editor's content and the answer. With
    // one tab only unsent text leads to a question; with two tabs the question comes by default,
    // even with empty editors.
    void closing_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("setting"); // "", "noPromptCurrent", "noPromptAll", "quitting"
        QTest::addColumn<bool>("editorText");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("tabsLeft"); // -1: the window closed
        QTest::newRow("one tab, empty editor") << 1 << "" << false << "first" << false << -1;
        QTest::newRow("one tab, warning refused") << 1 << "" << true << "second" << true << 1;
        QTest::newRow("one tab, close anyway") << 1 << "" << true << "first" << true << -1;
        QTest::newRow("two tabs, defaults, confirmed") << 2 << "" << false << "first" << true << -1;
        QTest::newRow("two tabs, cancelled") << 2 << "" << false << "second" << true << 2;
        QTest::newRow("two tabs, box closed") << 2 << "" << false << "close" << true << 2;
        QTest::newRow("two tabs, current only") << 2 << "noPromptCurrent" << false << "" << false << 1;
        QTest::newRow("two tabs, all without asking") << 2 << "noPromptAll" << false << "" << false << -1;
        // Two tabs and text in the editor would both lead to a question, yet none may appear here:
        // a program that is quitting must not be held up by a box.
        QTest::newRow("quitting") << 2 << "quitting" << true << "" << false << -1;
    }
    void closing() {
        QFETCH(int, tabs);
        QFETCH(QString, setting);
        QFETCH(bool, editorText);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(int, tabsLeft);
        TaskWorkInnerSingal inner;
        QSettings ini(userFilePath(1), QSettings::IniFormat);
        // Both noPrompt settings switch the question off and differ only in the second value.
        // False closes the current tab, so two tabs become one; true closes the whole window.
        if (setting.startsWith("noPrompt")) {
            ini.setValue("isNotPromptOnCloseTask", 2);
            ini.setValue("isCloseAllOnCloseTask", setting == "noPromptAll");
        }
        // Written out before the window is built, so that another settings object reading the same
        // file finds the values.
        ini.sync();
        if (setting == "quitting")
            m_quitting.quitting = true;
        QList<std::shared_ptr<FakePage>> fakes;
        QStringList ids;
        for (int i = 0; i < tabs; ++i)
            ids << QStringLiteral("w%1").arg(i);
        // A guarded pointer, because closing may delete the window. It then turns null, and the
        // delete at the end does nothing; if the window is still there, that delete removes it.
        QPointer<TaskDetailSubPage> w(window(ids, fakes, editorText));
        w->show();
        QSignalSpy last(w.data(), &TaskDetailSubPage::lastTabClosed);
        QSignalSpy announced(&inner, &TaskWorkInnerSingal::sigPageNeedSetUnSubmitComment);
        // An empty answer marks a row that expects no box. If one appears all the same it is
        // closed, so the row fails on the "asked" check instead of hanging.
        BoxAnswerer answerer(answer.isEmpty() ? QStringLiteral("close") : answer);
        // Returns only after any box has been answered, since the box runs inside this call. The
        // checks below can therefore look at the result directly.
        w->close();
        QCOMPARE(!answerer.seen.isEmpty(), asked);
        // Only the question about several tabs offers the choice between all and current, so the
        // radio state is checked for that one alone. The check above has already made sure that
        // the list is not empty.
        if (asked && tabs > 1)
            QCOMPARE(answerer.firstRadio.first(), true); // the default choice: close all
        if (tabsLeft < 0) {
            QCOMPARE(last.size(), 1);
        } else {
            QCOMPARE(last.size(), 0);
            QCOMPARE(w->tabCount(), tabsLeft);
        }
        // A refused or cancelled close is left out, and so is quitting. In the other rows at least
        // one tab goes away, and its comment has to be handed over even if no question was asked.
        if (setting != "quitting" && answer != "second" && answer != "close")
            QVERIFY(!announced.isEmpty()); // the drafts went to the store and were announced
        for (int i = 0; i < announced.size(); ++i)
            QCOMPARE(announced.at(i).at(0).value<UnCommitOperFrom>(), FromDetailSubPage);
        delete w.data();
    }

    void commentHandOverIgnoresOwnAnnouncements() {
        TaskWorkInnerSingal inner;
        QList<std::shared_ptr<FakePage>> fakes;
        std::unique_ptr<TaskDetailSubPage> w(window({"h1"}, fakes));
        // The draft goes into the real page's editor (through the base view, not the fake page):
        // the own announcement leaves the editor as it is, the other window's fills it.
        QWebFrame* frame = w->pageAt(0)->page()->mainFrame();
        // Tells a page that has no editor yet from an editor that is empty. The wait below depends
        // on this, as both would otherwise read as an empty text.
        auto editor = [frame] {
            return frame
                ->evaluateJavaScript(
                    QStringLiteral("byId('editor') ? byId('editor').innerHTML : 'not loaded'"))
                .toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(editor(), QString(), 5000);
        DBTaskDraft* drafts = DBManager::instance()->taskDraftDb();
        QVERIFY(drafts);
        // Stored before the first announcement, so there is something to fill in. Otherwise the
        // editor would stay empty whether or not the window ignored its own message.
        QVERIFY(drafts->saveDraft(
            TaskCommentDraft{QStringLiteral("h1"), QStringLiteral("<p>另一个窗口写的</p>"), {}}));
        w->slotPageNeedSetUnSubmitComment(FromDetailSubPage, "h1");
        // That nothing happens cannot be polled for, so a fixed wait gives a wrong fill time to
        // show. The opposite case below can poll and goes on as soon as the text is there.
        QTest::qWait(100);
        QCOMPARE(editor(), QString());
        w->slotPageNeedSetUnSubmitComment(FromTaskWorkForm, "h1");
        QTRY_COMPARE(editor(), QStringLiteral("<p>另一个窗口写的</p>"));
        drafts->deleteDraft(QStringLiteral("h1"));
        w->slotUserInfoUpdate(QStringLiteral("o'neil\\x"));
        QCOMPARE(fakes.first()->last("eval").argument, QStringLiteral("isMembers('o\\u0027neil\\u005cx');"));
    }

    // The work page answers the tab window's request to save: one announcement for the task
    // it was asked about, a second one when its pane shows another; its own are not answered.
    void workPageCommentHandOver() {
        QVERIFY(m_env->add(TaskPagesEnv::task("hb")));
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_stores, nullptr);
        FakePage list, detail;
        list.attach(form.listPage());
        detail.attach(form.detailPage());
        // The pane now shows "hb", which decides the counts below. Asking for "hb" gives one
        // announcement, as the task asked about and the one shown are the same. Asking for "ha"
        // adds two, first for "ha" and then for "hb", so the total goes from 1 to 3.
        form.detailPage()->showTask("hb");
        QSignalSpy announced(TaskWorkInnerSingal::instance(),
                             &TaskWorkInnerSingal::sigPageNeedSetUnSubmitComment);
        form.slotPageNeedSaveUnSubmitComment("hb");
        QCOMPARE(announced.size(), 1);
        form.slotPageNeedSaveUnSubmitComment("ha");
        QCOMPARE(announced.size(), 3);
        QCOMPARE(announced.at(1).at(1).toString(), QStringLiteral("ha"));
        QCOMPARE(announced.at(2).at(1).toString(), QStringLiteral("hb"));
    }

    void addEmployeePrompt() {
        // A signal spy keeps arguments as variants, so the type must be registered before a signal
        // that carries it can be recorded.
        qRegisterMetaType<CheckType>("CheckType");
        AddEmployeeWidget prompt;
        prompt.show();
        QVERIFY(saveTaskPageShot(&prompt, "add-employee-prompt"));
        // The card as drawn: its own size, and a close mark in the spot that takes the click.
        QCOMPARE(prompt.size(), QSize(117, 90));
        const QImage card = prompt.grab().toImage();
        // A point on the empty lower left of the card gives the ground colour. The scan covers the
        // 7 by 7 square around (96, 26) and counts the pixels that differ from it. One diagonal
        // stroke of a cross alone crosses 7 pixels, which is the least accepted.
        const QColor ground = card.pixelColor(20, 80);
        int mark = 0;
        for (int y = 23; y <= 29; ++y)
            for (int x = 93; x <= 99; ++x)
                mark += card.pixelColor(x, y) != ground;
        QVERIFY2(mark >= 7, qPrintable(QString::number(mark)));
        QVERIFY(AddEmployeeWidget::isInCloseArea({96, 26}));
        QVERIFY(!AddEmployeeWidget::isInCloseArea({50, 50}));
        QSignalSpy selected(m_env->hub.get(), &Qv_PublicSignal::sigSetOperPanelItemSelected);
        QSignalSpy closed(&prompt, &AddEmployeeWidget::sigCloseBtnClick);
        // A click on the card itself selects the panel item and must not report a close. The click
        // at (96, 26), the centre of the square scanned above, does.
        QTest::mouseClick(&prompt, Qt::LeftButton, {}, {50, 50});
        QCOMPARE(selected.size(), 1);
        QCOMPARE(closed.size(), 0);
        QTest::mouseClick(&prompt, Qt::LeftButton, {}, {96, 26});
        QCOMPARE(closed.size(), 1);
        // The fallback is true, so false can only be read if the close click really stored it.
        QCOMPARE(QSettings(userFilePath(1), QSettings::IniFormat)
                     .value("is_show_addemployeewidget", true)
                     .toBool(),
                 false);
        // Without the administration authority the page never shows it, whatever the setting.
        QSettings(userFilePath(1), QSettings::IniFormat).setValue("is_show_addemployeewidget", true);
        // The setting has just been turned on again, so the missing prompt can only be due to the
        // missing authority. Granting it further down makes the same form create the prompt
        // without another call to the slot.
        TaskWorkForm form(WebViewDeps{&m_dispatchers}, m_people, m_stores, nullptr);
        form.slotShowAddEmployeeWidget();
        QVERIFY(form.addEmployeeWidget() == nullptr);
        // Given the authority by its owner, it shows it at once.
        form.setAdministrator(true);
        QVERIFY(form.addEmployeeWidget() != nullptr);
    }

    void pickerMatchesAndHeights_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("everybody") << "" << QStringList{"张三", "李四", "王五"};
        QTest::newRow("initials") << "zs" << QStringList{"张三"};
        // Matching respects case. "ZS" finds 王五 through the simple id "ZS03" but not 张三, whose
        // initials are "zs"; the lower case row above shows the reverse.
        QTest::newRow("capital initials match nothing but ids") << "ZS" << QStringList{"王五"};
        QTest::newRow("pinyin") << "lisi" << QStringList{"李四"};
        QTest::newRow("nobody") << "qqq" << QStringList();
    }
    void pickerMatchesAndHeights() {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        TaskMorePersonList popup;
        QMap<QString, TaskMorePersonList::Person> persons;
        persons.insert("u1", personOf("u1", "a01", "张三", "zhangsan", "zs"));
        persons.insert("u2", personOf("u2", "a02", "李四", "lisi", "ls"));
        persons.insert("u3", personOf("u3", "ZS03", "王五", "wangwu", "ww"));
        popup.setPersons(persons);
        // Setting the text is enough to filter the list, with no key press or search call. The
        // persons must be in place before it.
        popup.searchEdit()->setText(typed);
        QStringList got;
        for (int i = 0; i < popup.listWidget()->count(); ++i)
            got << popup.listWidget()->item(i)->text();
        QCOMPARE(got, rows);
        // Each row takes 25, the list stops growing at 200, and the rest of the popup takes 98.
        // Three rows give 75 + 98 = 173, and no rows give 98 with the list hidden.
        QCOMPARE(popup.height(), qMin(25 * int(rows.size()), 200) + 98);
        QCOMPARE(popup.listWidget()->isHidden(), rows.isEmpty());
        // Without a match there is no item to click, and item(0) would be null.
        if (!rows.isEmpty()) {
            QSignalSpy chosen(&popup, &TaskMorePersonList::sigGetSubordinateSelect);
            popup.slotitemClicked(popup.listWidget()->item(0));
            QCOMPARE(chosen.first().at(0).toString(), rows.first());
        }
    }

    void pickerTwelvePersonsScrollAndOwnRow() {
        TaskMorePersonList popup;
        QMap<QString, TaskMorePersonList::Person> persons;
        for (int i = 0; i < 12; ++i) {
            // Padded to two digits, so the map, which sorts by text, keeps the order u00 to u11.
            // Without padding u10 would come before u2.
            const QString id = QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0'));
            persons.insert(id, {id, id, QStringLiteral("人") + id, "ren", "r"});
        }
        popup.setPersons(persons);
        // Twelve rows would need 300, so the limit applies: 200 + 98 = 298, and the remaining rows
        // are reached by scrolling.
        QCOMPARE(popup.height(), 298);
        QSignalSpy chosen(&popup, &TaskMorePersonList::sigGetSubordinateSelect);
        // The separate row reacts to the press alone. It reports "u-me", an id that is not among
        // the twelve persons handed in.
        QTest::mousePress(popup.returnFrame(), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().at(1).toString(), QStringLiteral("u-me"));
    }

    void searchPageAnswersFromTheStore() {
        TaskDetailInfo t = TaskPagesEnv::task("b1");
        // The keyword searched for below stands in the middle of this name, so a hit shows that
        // part of a name is enough.
        t.name = QStringLiteral("年度预算编制");
        QVERIFY(m_env->add(t));
        // The keyword is encoded as UTF-8 with & and = escaped too, so "&x=1" stays part of the
        // keyword and does not become a second parameter of the address.
        QCOMPARE(TaskWorkSearchPage::keywordQuery(QStringLiteral("预算&x=1")),
                 QStringLiteral("?keyword=%E9%A2%84%E7%AE%97%26x%3D1"));
        TaskWorkSearchPage window(WebViewDeps{&m_dispatchers}, m_people, m_stores);
        FakePage fake;
        fake.attach(window.webView());
        window.slotGetTaskSearch(63, 0, QStringLiteral("预算"), 0);
        const QJsonObject o = fake.last("updateSearchList").object();
        QCOMPARE(o.value("total").toInt(), 1);
        QCOMPARE(o.value("list").toArray().at(0).toObject().value("show_id").toString(),
                 QStringLiteral("T-b1"));
        // A search without hits still answers the page, with an empty list and the page number it
        // was asked for. The 3 has to come back unchanged.
        window.slotGetTaskSearch(63, 0, QStringLiteral("没有这个"), 3);
        QCOMPARE(fake.last("updateSearchList").object().value("pagenum").toInt(), 3);
        QCOMPARE(fake.last("updateSearchList").object().value("list").toArray().size(), 0);
    }

    void attachmentOpenerEndsOnEveryEarlyPath_data() {
        // Each address must be turned down before anything is opened: one with no target, one on a
        // host that is not the service's, and one that points at a file on this computer.
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("foreign host") << "http://evil.example/a.png";
        QTest::newRow("local file") << "file:///etc/hosts";
    }
    void attachmentOpenerEndsOnEveryEarlyPath() {
        QFETCH(QString, url);
        TaskAttachmentOperation op;
        QSignalSpy ended(&op, &TaskAttachmentOperation::sigTaskAttOperEnd);
        // Answers a message box if one comes up, so that the call below cannot block. Whether a
        // box was shown is not part of the check.
        BoxAnswerer closer("first");
        op.openResource(url);
        // Read right after the call, so the end has to be reported before openResource returns,
        // and exactly once. A missing signal would leave a listener waiting for an end that never
        // comes.
        QCOMPARE(ended.size(), 1);
    }
};

QTEST_MAIN(tst_TaskPageWindows)
#include "tst_TaskPageWindows.moc"
