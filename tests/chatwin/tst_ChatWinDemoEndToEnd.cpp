// The whole client signed in as lina against the local demo service, with zhangwei played by the
// service: she writes to him in the chat window (text, an emoticon from the panel, a picture),
// each message is acknowledged and answered; in the demo group her message is acknowledged and
// his group message arrives. Pictures of both windows, the detail page, the member list and the
// emoticon panel go to build/screenshots/chatwin/.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgHtmlBlocks.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgCarrierForm.h"
#include "im/chatwin/MsgChatEntry.h"
#include "im/chatwin/MsgHeadInfoWidget.h"
#include "im/chatwin/MsgMemberListItemWidget.h"
#include "im/chatwin/MsgUnitDetailInfo.h"
#include "im/chatwin/page/ChatPageHead.h"
#include "im/chatwin/page/ChatPageMemberList.h"
#include "im/chatwin/page/FaceLabel.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "im/chatwin/page/MsgEditorWidget.h"
#include "im/chatwin/page/MsgTextEdit.h"
#include "im/store/DBChatRecord.h"
#include "mainwindow/MainWindow.h"
#include "storage/DBManager.h"
#include "tests/chatwin/DemoChatKit.h"
#include "tests/support/LookCheck.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/DemoScriptedPeer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "transfer/Downloader.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "workplace/Workplace.h"
#include "zul/ZulMsgManager.h"

#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

namespace {
// QV_BUILD_DIR has to be a string literal, because it is joined to the path at compile time. The
// closing slash matters too: saveShot() appends the file name directly.
QString demoShotsDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/chatwin/"); }

// Gives false when the picture can't be written or when looksFinished() objects to the widget;
// after a failed write the look is not checked at all. The folder must exist already, since saving
// a pixmap creates none; initTestCase() makes it.
bool saveShot(QWidget* w, const QString& name) {
    // The wait runs the event loop, so pending layout and paint work is done before the grab.
    QTest::qWait(150);
    return w->grab().save(demoShotsDir() + name + QStringLiteral(".png")) &&
           lookcheck::looksFinished(w, name);
}

// Made for polling: it stays false while the message is not drawn, is still being sent or has
// failed. Two matches also count as false, so a message drawn twice runs into the caller's
// timeout, and a text looked for here must occur in only one of the sender's messages on that
// page.
bool acknowledged(MsgChatBaseControl* page, const QString& sender, const QString& text) {
    const QList<MsgInformation> own = demoDrawn(page, sender, text);
    return own.size() == 1 && !own.first().isSending && !own.first().isSendFailed;
}
} // namespace

// Qt Test runs the slots in the order they are declared, and here they share one service, one
// sign-in and one chat window. Later tests build on earlier ones: the weekly report text sent in
// privateTextIsAcknowledgedAndAnswered() is forwarded and right-clicked later, and
// oneHeadForHerAfterHerPictureArrives() needs the group message of groupMessagesBothWays(). Moving
// a test or running one alone can therefore make it fail.
class tst_ChatWinDemoEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the directory holding its files still
    // exists.
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes; // a box of the chat manager would hold the run
    std::unique_ptr<Workplace> m_workplace;
    // Points at the window m_workplace hands out and owns nothing; it must not be used once
    // m_workplace is reset.
    MainWindow* m_main = nullptr;
    QString m_lina;
    QString m_zhangwei;

    static MsgChatBaseControl* open(int chatType, const QString& id) {
        return demoOpenChat(chatType, id, 15000);
    }
    // Types into the page's editor the way a user does and sends with Enter.
    static void typeAndSend(MsgChatBaseControl* page, const QString& text) {
        MsgTextEdit* edit = page->editor()->textEdit();
        edit->setFocus();
        // An empty text skips the typing and only presses Enter, which sends what the editor
        // already holds. The emoticon test relies on this. Text is otherwise committed at the
        // cursor, so a picture inserted before goes out in the same message.
        if (!text.isEmpty()) {
            // Chinese arrives through the input method, committed in one go.
            QInputMethodEvent typed;
            typed.setCommitString(text);
            // sendEvent() delivers at once, so the text is in the editor before the key press, and
            // the event may live on the stack.
            QCoreApplication::sendEvent(edit, &typed);
        }
        QTest::keyClick(edit, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(demoShotsDir()));
        DemoScriptedPeer* peer = m_service.scriptedPeer();
        // The script is set up before the service starts. The short delay keeps his answers well
        // inside the 10 second waits of the tests.
        peer->setActive(true);
        peer->setReplyDelay(50);
        // groupMessagesBothWays() calls writeInGroup() itself and expects exactly one message with
        // that text, so another one written on a timer would upset its count.
        peer->setGroupInterval(0);
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        demoUseService(m_service.settingsPath());
        // From here on people are addressed by uuid, not by account name: the same value is the
        // chat id, the sender of a drawn message, the sender in the service's chat list and the
        // user id in the member list.
        m_lina = m_service.findByAccount(QStringLiteral("lina"))->uuid;
        m_zhangwei = m_service.findByAccount(QStringLiteral("zhangwei"))->uuid;

        // Otherwise closing the last visible window would ask the application to quit in the
        // middle of the run.
        qApp->setQuitOnLastWindowClosed(false);
        qApp->setStyleSheet(QStringLiteral("QWidget { font-family: Microsoft YaHei; }"));
        m_workplace = std::make_unique<Workplace>();
        m_main = &m_workplace->mainWindow();
        QString missing;
        QVERIFY2(demoChatSignIn(*m_main, QStringLiteral("lina"), &missing), qPrintable(missing));
    }
    void cleanupTestCase() {
        // Qt Test calls this even when initTestCase() failed, possibly before the main window
        // existed.
        if (m_main)
            m_main->on_MainQuit();
        // Lets the event loop handle what quitting has queued while the windows' owner is still
        // alive.
        QTest::qWait(200);
        m_main = nullptr;
        m_workplace.reset();
    }

    // The demo's unread messages open the chat window at sign-in, minimised in the task bar. Its
    // conversations get their pages, and the transcript its web view, when they are shown; what
    // came for the conversation in view is drawn then.
    void signInWindowMakesItsPagesWhenShown() {
        // This has to be the first test: it needs the window as sign-in left it, and an earlier
        // open() would already have shown a page.
        QTRY_VERIFY_WITH_TIMEOUT(demoChatForm(), 15000);
        MsgCarrierForm* form = demoChatForm();
        QVERIFY(form->isMinimized());
        QVERIFY(form->currentEntry());
        // Waiting for a queued message first gives the next checks their meaning: something has
        // arrived for this conversation, and still there is no page and no web view.
        QTRY_VERIFY_WITH_TIMEOUT(!form->currentEntry()->waiting.isEmpty(), 10000);
        QVERIFY(form->findChildren<QWebView*>().isEmpty());
        for (MsgChatEntry* e : form->entries())
            QVERIFY(!e->made && !e->link);
        // Nor the detail page: the restored window shows the conversation, not it.
        QVERIFY(form->findChildren<MsgUnitDetailInfo*>().isEmpty());
        MsgChatEntry* shown = form->currentEntry();
        // The ids are copied before the window is shown, so that they can be compared afterwards
        // with what the transcript has drawn.
        QStringList waiting;
        for (const auto& w : shown->waiting)
            waiting << w.second.msgId;
        form->showNormal();
        // Only the entry in view may be made. With three entries and the second one shown, the
        // expected values are false, true, false. Nothing is waited for here, so showNormal() must
        // make the page before it returns.
        for (MsgChatEntry* e : form->entries())
            QCOMPARE(e->made, e == shown);
        auto* page = qobject_cast<MsgChatBaseControl*>(shown->page.data());
        QVERIFY(page);
        QCOMPARE(form->findChildren<QWebView*>().size(), 1);
        QVERIFY(form->findChildren<MsgUnitDetailInfo*>().isEmpty());
        // Reads the records anew at each call, so it can be used while the transcript is still
        // growing.
        const auto drawnIds = [page] {
            QStringList ids;
            for (const MsgInformation& m : page->contentWidget()->records())
                ids << m.msgId;
            return ids;
        };
        QTRY_VERIFY_WITH_TIMEOUT(page->isContentLoaded(), 10000);
        for (const QString& id : qAsConst(waiting))
            QVERIFY2(drawnIds().contains(id), qPrintable(id));
        const QStringList ids = drawnIds();
        // A set drops repeats, so a message drawn twice shows up as a difference: five ids with
        // one repeated give a set of four.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    }

    void privateTextIsAcknowledgedAndAnswered() {
        MsgChatBaseControl* page = open(USER_CHAT_WIDGET, m_zhangwei);
        QVERIFY(page);
        typeAndSend(page, QStringLiteral("张总，周报已经发您邮箱了"));
        // Only the part after the greeting is looked for; demoDrawn() finds a message by a piece
        // of its text.
        QTRY_VERIFY_WITH_TIMEOUT(acknowledged(page, m_lina, QStringLiteral("周报已经发您邮箱了")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(demoDrawn(page, m_zhangwei, QStringLiteral("好的，收到。")).size(), 1,
                                  10000);
        // He read it before answering: her message is no longer shown unread.
        QTRY_COMPARE_WITH_TIMEOUT(
            demoDrawn(page, m_lina, QStringLiteral("周报已经发您邮箱了")).first().unreadNum, 0, 5000);
        // Holds only while this is the first message of the run that he answers; a test placed
        // before it that writes to him would raise the number.
        QCOMPARE(m_service.scriptedPeer()->repliesSent(), 1);
        // An editor that kept the text would also spoil the emoticon test, which sends whatever
        // the editor holds.
        QVERIFY(page->editor()->isContentEmpty());
    }

    // The scripted zhangwei is online to a newcomer, as a signed-in colleague would be.
    void playedPeerShowsOnlineInTheHeader() {
        MsgChatBaseControl* page = open(USER_CHAT_WIDGET, m_zhangwei);
        QVERIFY(page);
        MsgChatEntry* entry = demoChatForm()->currentEntry();
        QVERIFY(entry && entry->header);
        // Only the state is waited for. The label is compared right after it, so the header has to
        // change its text together with the state.
        QTRY_COMPARE_WITH_TIMEOUT(page->headInfo()->onlineState(), int(ONLINE), 10000);
        QCOMPARE(entry->header->stateTextLabel()->text(), QStringLiteral("(在线)"));
    }

    void emoticonFromThePanelIsSentAndAnswered() {
        MsgCarrierForm* f = demoChatForm();
        // No chat is opened here: the test goes on in the conversation the previous one left in
        // view, the chat with zhangwei.
        MsgChatBaseControl* page = demoChatPage(f);
        QVERIFY(page);
        // Calls the handler of the emoticon button directly, with the button's checked state.
        f->handleEmoticonBtnClicked(true);
        QWidget* panel = f->emoticonPopup();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(saveShot(panel, QStringLiteral("demo_emoticon_panel")));
        const QList<FaceLabel*> faces = panel->findChildren<FaceLabel*>();
        QVERIFY(faces.size() > 2);
        FaceLabel* face = faces.at(1);
        QTest::mouseClick(face, Qt::LeftButton);
        // The message carries the face by name, without folder or suffix: a file "x/smile.png"
        // becomes "faceimages/smile". completeBaseName() cuts only the last suffix, so "a.b.gif"
        // would give "a.b".
        const QString wireFace =
            QStringLiteral("faceimages/") + QFileInfo(face->facePath()).completeBaseName();
        typeAndSend(page, QString());
        QTRY_VERIFY_WITH_TIMEOUT(acknowledged(page, m_lina, wireFace), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(demoDrawn(page, m_zhangwei, QStringLiteral("看到你的表情了")).size(), 1,
                                  10000);
        // His answer has been drawn by now, so it is the newest chat on the service and hers is
        // the one before: of four chats, index 2 is hers and index 3 his. Reading this before his
        // answer arrived would pick the wrong one.
        const ZulTestServer::Chat sent = m_service.msg()->chats().at(m_service.msg()->chats().size() - 2);
        QCOMPARE(sent.from, m_lina);
        // The closing quote is part of the match, so a longer name or a file suffix after the face
        // name would fail.
        QVERIFY(QString::fromUtf8(sent.content)
                    .contains(QStringLiteral("<img src=\"") + wireFace + QLatin1Char('"')));
    }

    void pictureIsUploadedSentAndAnswered() {
        MsgChatBaseControl* page = demoChatPage();
        QVERIFY(page);
        QImage img(160, 90, QImage::Format_RGB32);
        img.fill(QColor("#3b7ddd"));
        // Where screenshots and pasted pictures are kept.
        QDir().mkpath(userTempDir());
        const QString path = QDir(userTempDir()).filePath(QStringLiteral("截图.png"));
        QVERIFY(img.save(path));
        // The picture goes into the editor first and the text follows, so both travel as one
        // message and the text can be used to find it.
        QVERIFY(page->editor()->textEdit()->insertImageFile(path));
        typeAndSend(page, QStringLiteral("看一下这张图"));
        QTRY_VERIFY_WITH_TIMEOUT(acknowledged(page, m_lina, QStringLiteral("看一下这张图")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(demoDrawn(page, m_zhangwei, QStringLiteral("图片收到了")).size(), 1, 10000);
        // The peer got the uploaded address, not lina's local file.
        QString wire;
        // The sender is checked as well as the text, and the last match wins. With no match wire
        // stays empty and the address check below fails.
        for (const ZulTestServer::Chat& c : m_service.msg()->chats())
            if (c.from == m_lina && QString::fromUtf8(c.content).contains(QStringLiteral("看一下这张图")))
                wire = QString::fromUtf8(c.content);
        QVERIFY2(wire.contains(m_service.http()->baseUrl() + QStringLiteral("/demo/files/")),
                 qPrintable(wire));
        QVERIFY(!wire.contains(path));
        // Her own copy shows the picture from the image cache, not the error picture.
        const QList<MsgInformation> own = demoDrawn(page, m_lina, QStringLiteral("看一下这张图"));
        // The two copies differ on purpose: the one sent has the service's address, the one drawn
        // for her a local file.
        QVERIFY(own.first().displayHtml.contains(QStringLiteral("file://")));
        QVERIFY(saveShot(demoChatForm(), QStringLiteral("demo_whisper_window")));
    }

    void groupMessagesBothWays() {
        MsgChatBaseControl* page = open(GROUP_CHAT_WIDGET, DemoChatApi::groupId());
        QVERIFY(page);
        QCOMPARE(demoChatForm()->currentEntry()->name, DemoChatApi::groupName());
        typeAndSend(page, QStringLiteral("大家好，今天的演示版本我已经部署好了"));
        QTRY_VERIFY_WITH_TIMEOUT(acknowledged(page, m_lina, QStringLiteral("演示版本我已经部署好了")), 10000);
        // He writes only now, after her message is acknowledged, so the two directions are tested
        // one after the other.
        QVERIFY(!m_service.scriptedPeer()->writeInGroup().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(demoDrawn(page, m_zhangwei, QStringLiteral("同步一下进度")).size(), 1,
                                  10000);
        QVERIFY(saveShot(demoChatForm(), QStringLiteral("demo_group_window")));
        if (ChatPageMemberList* list = page->memberList())
            QVERIFY(saveShot(list, QStringLiteral("demo_member_list")));
        else
            QFAIL("the group page has no member list");
    }

    // The group page shows the message she just sent while she was reading further up, typed
    // there or forwarded from her chat with zhangwei.
    void groupPageShowsWhatSheSent_data() {
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<QString>("text");
        // A text not used elsewhere in the group, because acknowledged() accepts exactly one match
        // on the page.
        QTest::newRow("typed") << false << QStringLiteral("看一下群里的进度");
        // Must be part of the message privateTextIsAcknowledgedAndAnswered() sent, since it is
        // looked up among the stored records of that chat. In the group it has not appeared
        // before.
        QTest::newRow("forwarded") << true << QStringLiteral("周报已经发您邮箱了");
    }
    void groupPageShowsWhatSheSent() {
        QFETCH(bool, forwarded);
        QFETCH(QString, text);
        MsgChatBaseControl* page = open(GROUP_CHAT_WIDGET, DemoChatApi::groupId());
        QVERIFY(page);
        QTRY_COMPARE(page->contentWidget()->webView()->lazyBlockCount(), 0);
        // If the whole transcript fitted the view, the new message would be visible without any
        // scrolling and the last check would prove nothing.
        QVERIFY(page->contentWidget()->verticalScrollMaximum() > 0);
        page->contentWidget()->setVerticalScrollPosition(0);
        if (forwarded) {
            // Despite the name, the list can hold his messages too, so the loop below also
            // compares the sender. It keeps the last match.
            QList<MsgSendInfo> hers;
            QVERIFY(DBManager::instance()->chatRecordDb()->getRecordsBeforeVersion(1, m_zhangwei, QString(),
                                                                                   0, 20, hers));
            QString id;
            for (const MsgSendInfo& r : qAsConst(hers))
                if (r.senderId == m_lina && r.body.contains(text))
                    id = r.id;
            QVERIFY(!id.isEmpty());
            MsgChatManager::instance()->forwardMsg(id, USER_CHAT_WIDGET, GROUP_CHAT_WIDGET,
                                                   DemoChatApi::groupId());
        } else {
            typeAndSend(page, text);
        }
        QTRY_VERIFY_WITH_TIMEOUT(acknowledged(page, m_lina, text), 10000);
        // Polled, because the page may scroll a little after the message is drawn. acknowledged()
        // has just found exactly one match, so first() has an element.
        QTRY_VERIFY(demoInView(page, demoDrawn(page, m_lina, text).first().msgId));
    }

    // One person has one head in a window. Her picture arrives after the group transcript was
    // drawn: her bubbles drawn before, the one she sends afterwards and her row of the member
    // list all show the picture the contacts hub has for her from then on.
    void oneHeadForHerAfterHerPictureArrives() {
        MsgChatBaseControl* page = open(GROUP_CHAT_WIDGET, DemoChatApi::groupId());
        QVERIFY(page && page->memberList());
        QTRY_VERIFY_WITH_TIMEOUT(page->isContentLoaded(), 10000);
        // Makes sure a bubble of hers with the old head is there; without one the test would only
        // cover messages drawn after the change.
        QVERIFY(!demoDrawn(page, m_lina, QStringLiteral("演示版本我已经部署好了")).isEmpty());
        Im_UserItem* her = Im_UserListManager::instance()->getUserItem(m_lina);
        QVERIFY(her);
        const QString picture = m_dir.filePath(QStringLiteral("lina-new.png"));
        QImage newLook(48, 48, QImage::Format_RGB32);
        newLook.fill(Qt::darkCyan);
        QVERIFY(newLook.save(picture));
        DownloadRsp arrived;
        arrived.isSucceed = true;
        arrived.savePath = picture;
        // Stands for a finished download by sending the downloader's own signal; nothing is
        // fetched. The next line compares at once, so the hub must take over the path while the
        // signal is being delivered.
        emit Downloader::instance()->userHeadicoDlFinish(m_lina, arrived);
        QCOMPARE(her->headImage(), picture);
        typeAndSend(page, QStringLiteral("换了新头像"));
        QTRY_VERIFY_WITH_TIMEOUT(acknowledged(page, m_lina, QStringLiteral("换了新头像")), 10000);

        MsgInformation herHead;
        herHead.senderName = her->name();
        herHead.headImage = picture;
        // The transcript holds an address built from the head's data, not the bare file path, so
        // the expected value is made with headAddress() from her name and the new picture.
        const QString address = MsgHtmlBlocks::headAddress(herHead);
        // The loop below expects her picture in every match, so the selector must find only the
        // heads of her own bubbles.
        const QWebElementCollection heads =
            page->contentWidget()->webView()->page()->mainFrame()->findAllElements(
                QStringLiteral("img.fr[mntag]"));
        // At least one head drawn before the picture came and the one of the message just sent.
        QVERIFY(heads.count() >= 2);
        for (const QWebElement& head : heads)
            QCOMPARE(head.attribute(QStringLiteral("src")), address);
        // Stays empty when she has no row, and the comparison then fails because the picture path
        // is not empty.
        QString row;
        for (MsgMemberListItemWidget* item : page->memberList()->findChildren<MsgMemberListItemWidget*>())
            if (item->member().userId == m_lina)
                row = item->member().headImage;
        QCOMPARE(row, picture);
    }

    // Every menu the chat window opens looks like the main menu, as the same menus of the main
    // window's side panel do; none takes the look of the panel it is opened from.
    void menusLookLikeTheMainMenu() {
        MsgCarrierForm* f = demoChatForm();
        MsgChatBaseControl* page = open(USER_CHAT_WIDGET, m_zhangwei);
        QVERIFY(f && page);
        QList<QPair<QString, QMenu*>> menus;
        // Owns the menus made by buildItemMenu(), while the list above holds plain pointers. It
        // must live until the last menu is used; its growth moves only the owners, not the menus.
        std::vector<std::unique_ptr<QMenu>> built;
        Im_UserListManager* hub = Im_UserListManager::instance();
        // Builds the menu for the first row, using the row's centre as the click position, which
        // is why the view needs at least one row. A failed check here leaves only the lambda,
        // without adding a menu to the list.
        const auto rowMenu = [&](const QString& what, QAbstractItemView* view, int code) {
            QVERIFY2(view && view->model() && view->model()->rowCount() > 0, qPrintable(what));
            built.emplace_back(
                hub->buildItemMenu(view, view->visualRect(view->model()->index(0, 0)).center(), code));
            QVERIFY2(built.back(), qPrintable(what));
            menus << qMakePair(what, built.back().get());
        };
        const QList<Im_LatelyListView*> chatLists = f->findChildren<Im_LatelyListView*>();
        QCOMPARE(chatLists.size(), 1);
        rowMenu(QStringLiteral("chat window, recent conversation"), chatLists.first(), 3);
        rowMenu(QStringLiteral("chat window, group"), f->findChild<Im_GroupListView*>(), 2);
        // Shows that the hub's list sits in the main window, so the two recent conversation menus
        // really come from different windows.
        QVERIFY(hub->latelyListView() && hub->latelyListView()->window() == m_main->window());
        rowMenu(QStringLiteral("main window, recent conversation"), hub->latelyListView(), 3);
        QVERIFY(f->findChild<MsgActionBarWidget*>());
        menus << qMakePair(QStringLiteral("more operations"),
                           f->findChild<MsgActionBarWidget*>()->moreMenu());
        // The menu is asked for before modeMenu() is read, as with prepareContextMenu() for the
        // editor below.
        page->bottomBar()->ensureModeMenu();
        menus << qMakePair(QStringLiteral("send key"), page->bottomBar()->modeMenu());
        MsgTextEdit* edit = page->editor()->textEdit();
        edit->prepareContextMenu();
        menus << qMakePair(QStringLiteral("editor"), edit->contextMenuForTest());
        MsgContentMenu* transcript = page->contentWidget()->webView()->contentMenu();
        const QList<MsgInformation> own = demoDrawn(page, m_lina, QStringLiteral("周报已经发您邮箱了"));
        QVERIFY(transcript && !own.isEmpty());
        // First the message that was hit is named, then the click itself is reported; the menu is
        // read only after both.
        transcript->slotRightClickedOnMsg(own.first().msgId, MSG_TEXT, m_zhangwei, USER_CHAT_WIDGET);
        transcript->slotRightClicked();
        menus << qMakePair(QStringLiteral("transcript message"), transcript->menu());
        // Problems are gathered over all menus and reported together, each with its menu's name,
        // so one run shows every menu that differs.
        QStringList problems;
        for (const auto& m : qAsConst(menus)) {
            QVERIFY2(m.second, qPrintable(m.first));
            m.second->hide();
            for (const QString& p : lookcheck::menuLookProblems(m.second))
                problems << m.first + QStringLiteral(": ") + p;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The first menu added is the chat window's recent conversation menu; a change of the
        // order above changes this picture.
        QMenu* recent = menus.first().second;
        // popup() returns at once, whereas exec() would block the test until the menu closed.
        recent->popup(f->mapToGlobal(QPoint(80, 120)));
        QVERIFY(QTest::qWaitForWindowExposed(recent));
        QVERIFY(saveShot(recent, QStringLiteral("demo_recent_menu")));
        recent->hide();
    }

    // Below its rows the list panel shows the window's sheet: the panel's #EEEBEB up to its
    // 1-pixel #E1E1E1 right border, through the transparent stack and list.
    void listPanelShowsTheSheetBelowItsRows() {
        MsgCarrierForm* f = demoChatForm();
        QVERIFY(open(USER_CHAT_WIDGET, m_zhangwei));
        f->showNormal();
        f->raise();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        auto* panel = f->findChild<QFrame*>(QStringLiteral("left_style_frame"));
        const QList<Im_LatelyListView*> lists = f->findChildren<Im_LatelyListView*>();
        QVERIFY(panel && lists.size() == 1 && lists.first()->isVisible());
        Im_LatelyListView* list = lists.first();
        const int rows = list->model()->rowCount();
        QVERIFY(rows > 0);
        // Six pixels under the last row. With three rows of 60 pixels starting at 0, the last
        // bottom is 179 and the sample lies at 185; the viewport must then be higher than 187
        // pixels.
        const int below = list->visualRect(list->model()->index(rows - 1, 0)).bottom() + 6;
        QVERIFY2(below < list->viewport()->height() - 2, "the rows fill the list");
        QTest::qWait(100);
        const QImage shot = panel->grab().toImage();
        // The picture is of the whole panel, so the point has to be translated from the list's
        // viewport into panel coordinates.
        const QPoint at = list->viewport()->mapTo(panel, QPoint(list->viewport()->width() / 2, below));
        // QColor::name() gives lower-case hex, so the expected colours are written that way.
        // Widget coordinates match image pixels only at a device pixel ratio of 1.
        const auto colour = [&shot](int x, int y) { return QColor(shot.pixel(x, y)).name(); };
        QCOMPARE(colour(at.x(), at.y()), QStringLiteral("#eeebeb"));
        QCOMPARE(colour(2, at.y()), QStringLiteral("#eeebeb"));
        // The last column before the border: in a panel 200 pixels wide this is x = 198, and the
        // border is x = 199.
        QCOMPARE(colour(panel->width() - 2, at.y()), QStringLiteral("#eeebeb"));
        QCOMPARE(colour(panel->width() - 1, at.y()), QStringLiteral("#e1e1e1"));
    }

    void detailPageOfTheColleague() {
        MsgCarrierForm* f = demoChatForm();
        // Asks for the page through the application-wide signal instead of a click; the window has
        // none after sign-in, as the first test checks.
        emit Qv_PublicSignal::instance()->sigImChatObjInfo(m_zhangwei, IM_UNIT_PERSON);
        QTRY_VERIFY_WITH_TIMEOUT(f->detailInfo()->isVisible(), 5000);
        QTest::qWait(500); // the profile request
        QVERIFY(saveShot(f, QStringLiteral("demo_detail_page")));
    }
};

// Creates the QApplication that initTestCase() uses through qApp. The include after it is needed
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(tst_ChatWinDemoEndToEnd)
#include "tst_ChatWinDemoEndToEnd.moc"
