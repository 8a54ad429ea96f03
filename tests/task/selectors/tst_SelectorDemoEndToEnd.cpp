// The whole client signed in as lina against the local demo service: the title strip finds the
// task T101 by "预算"; the chat window's quick search finds 张伟 and opens his conversation; a
// message forwarded through the selector reaches wangfang; a custom list made in the selector is
// stored by the service and listed again after the next sync.
#include "app/SessionValues.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "mainwindow/MainWindow.h"
#include "storage/DBManager.h"
#include "task/selectors/AdvancedSearchWidget.h"
#include "task/selectors/ES_AlreadyChosen.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/ES_MyGroup.h"
#include "task/selectors/ES_UserDefinedRollItem.h"
#include "task/selectors/ES_UserdefinedRoll.h"
#include "task/selectors/SearchBox.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/UserSearchEdit.h"
#include "task/selectors/UserSearchList.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives null when there is no form, no current entry, or an entry whose page is of another type,
// so waitForPage can poll it while the chat window is still being built.
MsgChatBaseControl* currentChatPage(MsgCarrierForm* form) {
    MsgChatEntry* e = form ? form->currentEntry() : nullptr;
    return e ? qobject_cast<MsgChatBaseControl*>(e->page.data()) : nullptr;
}

// Hidden windows of type W are passed over, so one that is created but not yet shown does not
// count. Null means "not there yet", and the callers ask again through QTRY_VERIFY.
template <class W> W* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* hit = qobject_cast<W*>(w); hit && hit->isVisible())
            return hit;
    return nullptr;
}

// Types into a quick-search edit and picks the first row, as a user would.
bool pickFirst(UserSearchEdit* edit, const QString& typed) {
    edit->clear();
    // One insert per character gives the edit one change of text per character; "张伟" makes two,
    // and the search has to settle on the second.
    for (const QChar c : typed)
        edit->insert(QString(c));
    // The rows may come after the typing, so this waits up to 3 seconds and gives false if none
    // appear. The Return key goes to the list, not to the edit, and acts on the list's current
    // row. True means only that the key was sent, so the callers check the effect of the pick
    // themselves.
    if (!QTest::qWaitFor([edit] { return edit->resultList()->count() > 0; }, 3000))
        return false;
    QTest::keyClick(edit->resultList(), Qt::Key_Return);
    return true;
}

} // namespace

// The slots run in the order they are declared and share one signed-in client. That order matters:
// the forwarding test starts from the chat with 张伟 that the test before it opened.
class tst_SelectorDemoEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after the directory and before the workplace. Members are destroyed in reverse
    // order, so the service outlives the client that talks to it, and the directory outlives the
    // service.
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes; // a box of the chat manager would hold the run
    std::unique_ptr<Workplace> m_workplace;
    // Points into m_workplace, which owns the window, so it must not be used once the workplace is
    // reset.
    MainWindow* m_main = nullptr;
    // The three persons are found in the service by account in initTestCase and are not owned
    // here.
    const DemoPerson* m_lina = nullptr;
    const DemoPerson* m_wangfang = nullptr;
    const DemoPerson* m_zhangwei = nullptr;

    // The stores of lina's session, which the workplace's own sign-in puts in place in its
    // manager: what the program's makers hand a selector.
    static UserStoreSource& signedInStores() { return *DBManager::instance(); }

    MsgCarrierForm* chatForm() const {
        MsgChatManager* mgr = MsgChatManager::instance();
        return mgr ? qobject_cast<MsgCarrierForm*>(mgr->carrierWidget()) : nullptr;
    }

    MsgChatBaseControl* waitForPage(const QString& id) {
        MsgChatBaseControl* page = nullptr;
        // The lambda writes the page found in each round to the outer variable, so after a
        // time-out that variable may hold the page of another chat or one still loading. It is
        // therefore returned only when the whole condition held.
        const bool loaded = QTest::qWaitFor(
            [&] {
                page = currentChatPage(chatForm());
                return page && page->chatObjId() == id && page->isContentLoaded();
            },
            15000);
        return loaded ? page : nullptr;
    }

    // The custom lists the service holds for lina, asked of it directly.
    QStringList serviceLists() {
        QNetworkAccessManager net;
        QUrl url(m_service.http()->baseUrl() + "/qtask/api//user/my_group/sync.json");
        url.setQuery("version=0&limit=100&token=" + m_service.tokenFor(*m_lina));
        QNetworkReply* reply = net.get(QNetworkRequest(url));
        // The reply finishes through the event loop, which does not run before wait(), so the
        // signal cannot come before the spy exists. If nothing arrives in 5 seconds, the empty
        // answer parses to an empty list and the caller's check fails on the missing name.
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(5000);
        QStringList names;
        // A list counts as present when its is_delete is 0; an entry without that key also reads
        // as 0 and is kept.
        for (const QJsonValue& v : QJsonDocument::fromJson(reply->readAll()).object().value("list").toArray())
            if (v.toObject().value("is_delete").toInt() == 0)
                names << v.toObject().value("name").toString();
        reply->deleteLater();
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        // The client has to be pointed at the running service before the Workplace below is built
        // and signs in.
        demoUseService(m_service.settingsPath());
        m_lina = m_service.findByAccount("lina");
        m_wangfang = m_service.findByAccount("wangfang");
        m_zhangwei = m_service.findByAccount("zhangwei");
        QVERIFY(m_lina && m_wangfang && m_zhangwei);

        // The tests close selectors and editors as they go; without this, closing the last visible
        // window could end the application in the middle of the run.
        qApp->setQuitOnLastWindowClosed(false);
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
    }
    void cleanupTestCase() {
        // A test that stopped halfway can leave its selector or list editor open. These go first,
        // while the main window and the session behind them still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ES_EmployeeSelect*>(w) || qobject_cast<ES_MyGroup*>(w))
                delete w;
        if (m_main)
            m_main->on_MainQuit();
        // Lets the event loop work off what the quitting main window has posted before the
        // workplace is destroyed.
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
    }

    void titleStripFindsTheBudgetTask() {
        SearchBox* box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = m_main->findChild<SearchBox*>()) != nullptr, 10000);
        bool listed = false;
        // The task store fills from the service after sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Clearing the text first makes each round a real change, so the search is asked
                // again of a store that may have filled since the last round.
                box->setSearchText(QString());
                box->setSearchText(QStringLiteral("预算"));
                AdvancedSearchWidget* popup = box->popup();
                listed = false;
                // Without a popup the loop runs over an empty list and listed stays false, which
                // makes the macro try again.
                for (const SearchResultRow& r : popup ? popup->taskRows() : QList<SearchResultRow>())
                    listed = listed || r.title.startsWith("(T101)");
                return listed;
            }(),
            20000);
        QVERIFY(box->popup()->isVisible());
        box->setSearchText(QString());
    }

    void chatSearchFindsZhangweiAndOpensTheChat() {
        // The quick search sits in the chat window, so some chat must be open first. Starting with
        // wangfang also makes the later pick of 张伟 a real change of page.
        MsgChatManager::instance()->recvShowUserChatWinSig(USER_CHAT_WIDGET, m_wangfang->uuid);
        QVERIFY(waitForPage(m_wangfang->uuid));
        auto* field = chatForm()->findChild<SearchWidget*>();
        QVERIFY(field);
        QVERIFY(pickFirst(field->searchEdit(), QStringLiteral("张伟")));
        QVERIFY(waitForPage(m_zhangwei->uuid));
        QVERIFY(field->searchEdit()->text().isEmpty());
    }

    void forwardThroughTheSelectorReachesWangfang() {
        MsgChatBaseControl* page = waitForPage(m_zhangwei->uuid);
        QVERIFY(page);
        MsgInformation source;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The loop does not stop at a hit, so source ends as the last text message from 张伟
                // that has an id. The id is required because the menu is told by id which message
                // was clicked.
                for (const MsgInformation& m : page->contentWidget()->records())
                    if (m.senderId == m_zhangwei->uuid && m.msgType == MSG_TEXT && !m.msgId.isEmpty())
                        source = m;
                return !source.msgId.isEmpty();
            }(),
            10000);
        MsgContentMenu* menu = page->contentWidget()->webView()->contentMenu();
        // The menu learns which message was clicked before it is opened; the second call prepares
        // the actions that are searched below.
        menu->slotRightClickedOnMsg(source.msgId, MSG_TEXT, m_zhangwei->uuid, USER_CHAT_WIDGET);
        menu->slotRightClicked();
        QAction* forward = nullptr;
        for (QAction* a : menu->menu()->actions())
            if (a->text() == QStringLiteral("转发"))
                forward = a;
        QVERIFY(forward);
        // The selector must not hold the program in an event loop of its own here, since the lines
        // below work on it while it is open.
        forward->trigger();
        ES_EmployeeSelect* selector = nullptr;
        QTRY_VERIFY((selector = topLevel<ES_EmployeeSelect>()) != nullptr);
        QCOMPARE(selector->windowTitle(), QStringLiteral("选择转发对象"));
        QVERIFY(pickFirst(selector->searchField()->searchEdit(), QStringLiteral("wangfang")));
        QCOMPARE(selector->chosenPanel()->chosenList().size(), 1);
        QCOMPARE(selector->chosenPanel()->chosenList().first().id, m_wangfang->uuid);
        // A QPointer turns null when its object is deleted, so the check after the click proves
        // that the window is destroyed and not merely hidden. The plain selector pointer must not
        // be used after that.
        QPointer<ES_EmployeeSelect> guard(selector);
        selector->findChild<QPushButton*>("es_makeSurePb")->click();
        QTRY_VERIFY(!guard); // the menu's caller lets the window go
        const auto sentToWangfang = [&] {
            // Sender, receiver, session type and text must all match, so neither the original
            // message from 张伟 nor another message to wangfang can pass for the forwarded one.
            for (const ZulTestServer::Chat& c : m_service.msg()->chats())
                if (c.from == m_lina->uuid && c.to == m_wangfang->uuid && c.sessionType == 10001 &&
                    QString::fromUtf8(c.content) == source.body)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sentToWangfang(), 10000);
    }

    void customListMadeInTheSelectorIsKeptByTheService() {
        auto selector = std::make_unique<ES_EmployeeSelect>(2, signedInStores());
        selector->show();
        selector->tabBar();
        ES_UserdefinedRoll* page = selector->userdefinedPage();
        // The service may already hold lists for lina, so the test compares with the count before
        // and expects exactly one more, placed last.
        const int before = page->rows().size();
        page->slotCreateMyGroup();
        ES_MyGroup* editor = nullptr;
        QTRY_VERIFY((editor = topLevel<ES_MyGroup>()) != nullptr);
        editor->nameEdit()->setText(QStringLiteral("演示名单"));
        editor->checkMember(m_wangfang->uuid);
        editor->checkMember(m_zhangwei->uuid);
        editor->okButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page->rows().size() == before + 1, 10000);
        QCOMPARE(page->rows().last()->name(), QStringLiteral("演示名单"));
        // The page's row shows only the client's side; this asks the service itself whether the
        // list was stored.
        QVERIFY(serviceLists().contains(QStringLiteral("演示名单")));
        // The next selector lists it after its own sync, and picking it in mode 2 gives its members.
        selector.reset();
        ES_EmployeeSelect next(2, signedInStores());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const ES_UserDefinedRollItem* r : next.userdefinedPage()->rows())
                    if (r->name() == QStringLiteral("演示名单"))
                        return true;
                return false;
            }(),
            10000);
        // One pick of the list must give two entries, the two members ticked above. A size of 1
        // would mean the list had been kept as a single entry.
        for (const ES_UserDefinedRollItem* r : next.userdefinedPage()->rows())
            if (r->name() == QStringLiteral("演示名单"))
                next.chosenPanel()->slotEmployeeChoose(ES_TypeUserdefinedRoll, r->id());
        QTRY_COMPARE_WITH_TIMEOUT(next.chosenPanel()->chosenList().size(), 2, 10000);
    }
};

QTEST_MAIN(tst_SelectorDemoEndToEnd)
#include "tst_SelectorDemoEndToEnd.moc"
