// What the work-page requests ask of the standalone-window manager and the system, with the
// parameters taken from the page: task windows, posts, attachments, links, downloads, the page
// store, the list pane heights and the project page.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "PageStubs.h"
#include "api/ApiUrls.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "pages/AlonePageManager.h"
#include "pages/WorkHtmlJS.h"
#include "web/PageRequests.h"

namespace {
// Both values are put in by one arg call, so a %1 inside the parameters would stay as it is. The
// parameters are spliced in as raw JSON and must already be valid: req("send_post", "{}") gives
// {"apiName":"send_post","params":{}}.
QString req(const char* api, const char* params) {
    return QStringLiteral("{\"apiName\":\"%1\",\"params\":%2}")
        .arg(QLatin1String(api), QString::fromUtf8(params));
}

// The makers of the task and post windows, recording what they were asked for.
void recordMakers(AlonePageManager& manager, FakePageServices& services, QStringList& made) {
    using K = StandaloneWindowKind;
    using Request = const StandaloneWindowRequest&;
    // Every maker below, and taskPeople too, keeps the list by reference, so the list must be
    // alive whenever one of them runs.
    StandaloneWindowRegistry& r = manager.windows();
    r.setMaker(K::TaskMembers, [&made](Request q) -> StandaloneWindow* {
        made << QStringLiteral("members(%1)").arg(q.key.id());
        return new StubPageWindow(QStringLiteral("members"), q.key.id());
    });
    r.setMaker(K::ChangePlanEndDate, [&made](Request q) -> StandaloneWindow* {
        // Fixed notation with one decimal keeps the half millisecond visible: 1700000000123.5 is
        // recorded in full and not in exponent form.
        made << QStringLiteral("planEnd(%1,%2)").arg(q.key.id()).arg(q.dateTime, 0, 'f', 1);
        return new StubPageWindow(QStringLiteral("planEnd"), q.key.id());
    });
    r.setMaker(K::ChangeParentTask, [&made](Request q) -> StandaloneWindow* {
        // The window is keyed by the task being moved; the parent travels as the second id. The
        // request with curtaskid c and parenttaskid p is therefore recorded as changeParent(c,p).
        made << QStringLiteral("changeParent(%1,%2)").arg(q.key.id(), q.secondId);
        return new StubPageWindow(QStringLiteral("changeParent"), q.key.id());
    });
    r.setMaker(K::CloneTask, [&made](Request q) -> StandaloneWindow* {
        made << QStringLiteral("clone(%1,%2)").arg(q.key.id()).arg(q.number);
        return new StubPageWindow(QStringLiteral("clone"), q.key.id());
    });
    r.setMaker(K::TaskModify, [&made](Request q) -> StandaloneWindow* {
        made << QStringLiteral("modify(%1)").arg(q.key.id());
        return new StubPageWindow(QStringLiteral("modify"), q.key.id());
    });
    r.setMaker(K::TaskTransfer, [&made](Request q) -> StandaloneWindow* {
        made << QStringLiteral("transfer(%1,%2)").arg(q.key.id(), q.secondId);
        return new StubPageWindow(QStringLiteral("transfer"), q.key.id());
    });
    // The callback is dropped and null returned, so the discussion group request goes no further
    // than asking for the task's people.
    services.taskPeople = [&made](const QString& id, std::function<void(const PagesTaskPeople&)>) {
        made << QStringLiteral("readTask(%1)").arg(id);
        return static_cast<QObject*>(nullptr);
    };
    // No id is recorded here; what the new window was told about its parent is checked on the stub
    // window itself.
    r.setMaker(K::NewTask, [&made](Request) -> StandaloneWindow* {
        made << QStringLiteral("newTask");
        return new StubPageWindow(QStringLiteral("newTask"));
    });
    r.setMaker(K::NewPost, [&made](Request q) -> StandaloneWindow* {
        made << QStringLiteral("post(%1)").arg(q.number);
        return new StubPageWindow(QStringLiteral("post"));
    });
}
} // namespace

// Each test sets up its stubs first, then sends one or more JSON texts through notify and compares
// at once, without running an event loop, so the effects must happen during the call. The bridge
// is never handed the manager or the hub, so a test that needs one must have it alive before
// notify runs.
class TestWorkHtmlJSRequests : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The signal spies need the argument types registered to
    // record them, and the project page rows count on the signed-in user being "me".
    void initTestCase() {
        registerHubMetaTypes();
        setApiUserId(QStringLiteral("me"));
        setUserId(QStringLiteral("me"));
    }

    // The made column is the complete expected record, in order; an empty list means that no
    // window may be asked for.
    void taskAndPostRequestsOpenTheirWindows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("made");
        QTest::newRow("members") << req("modify_task_members", "{\"taskid\":\"t\"}")
                                 << QStringList{"members(t)"};
        QTest::newRow("planned end, number passed on")
            << req("apply_modify_taskdate", "{\"datetime\":1700000000123.5,\"taskid\":\"t\"}")
            << QStringList{"planEnd(t,1700000000123.5)"};
        QTest::newRow("change parent")
            << req("change_parent_task_window",
                   "{\"pagetype\":\"list\",\"parenttaskid\":\"p\",\"curtaskid\":\"c\"}")
            << QStringList{"changeParent(c,p)"};
        // The group type arrives as the text "2" and must reach the maker as the number 2.
        QTest::newRow("clone, type as text")
            << req("clonetask", "{\"groupType\":\"2\",\"taskid\":\"t\"}") << QStringList{"clone(t,2)"};
        QTest::newRow("modify") << req("apply_modify_task", "{\"taskid\":\"t\"}") << QStringList{"modify(t)"};
        QTest::newRow("discussion group")
            << req("LaunchGroupChat", "{\"taskid\":\"t\"}") << QStringList{"readTask(t)"};
        // The page names the manager first, but the task is the window's key, hence transfer(t,m).
        QTest::newRow("hand-over") << req("transfer_manager", "{\"managerId\":\"m\",\"taskid\":\"t\"}")
                                   << QStringList{"transfer(t,m)"};
        QTest::newRow("child task") << req("CreateChildTask",
                                           "{\"showid\":\"S9\",\"groupType\":1,\"name\":\"N\",\"id\":\"P\"}")
                                    << QStringList{"newTask"};
        QTest::newRow("post DEF") << req("send_post", "{\"type\":\"DEF\"}") << QStringList{"post(0)"};
        // The type is compared with regard to case: NOTICE gives 1, while notice falls to 2, the
        // value also given for VOTE and for a missing type.
        QTest::newRow("post NOTICE") << req("send_post", "{\"type\":\"NOTICE\"}") << QStringList{"post(1)"};
        QTest::newRow("post notice") << req("send_post", "{\"type\":\"notice\"}") << QStringList{"post(2)"};
        QTest::newRow("post VOTE") << req("send_post", "{\"type\":\"VOTE\"}") << QStringList{"post(2)"};
        QTest::newRow("post ACTIVITY")
            << req("send_post", "{\"type\":\"ACTIVITY\"}") << QStringList{"post(3)"};
        QTest::newRow("post other") << req("send_post", "{}") << QStringList{"post(2)"};
        QTest::newRow("new post only logged")
            << req("create_new_post", "{\"type\":\"DEF\"}") << QStringList();
    }
    void taskAndPostRequestsOpenTheirWindows() {
        QFETCH(QString, text);
        QFETCH(QStringList, made);
        // Declared before the manager, which keeps a pointer to its services; destruction in
        // reverse order lets the manager go first.
        StubFactoryScope stubs;
        QStringList got;
        AlonePageManager manager(&stubs.services);
        recordMakers(manager, stubs.services, got);
        WorkHtmlJS bridge;
        bridge.notify(text);
        // Comparing whole lists also catches a second window or a wrong order, not just a missing
        // one.
        QCOMPARE(got, made);
        // Only the child task row goes on to look at the window. The id P, the numeric group type
        // 1 and the show id S9 must arrive in this order of calls, with S9 placed inside the
        // title.
        if (made == QStringList{QStringLiteral("newTask")})
            QCOMPARE(StubPageWindow::last(QStringLiteral("newTask"))->calls,
                     QStringList({QStringLiteral("parent=P"), QStringLiteral("parentType=1"),
                                  QStringLiteral("title=编号S9添加子任务")}));
    }

    void attachmentRequests_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("operation"); // "op,size,module" of the handed-over download; empty: none
        QTest::newRow("download, digits")
            << req("get_attachment", "{\"action\":\"download\",\"url\":\"http://h/"
                                     "f\",\"filesize\":\"123\",\"filename\":\"a.txt\",\"fileid\":\"f1\"}")
            << "1,123,1";
        // A size that is not all digits counts as 0; the leading 12 of "12a" is not used.
        QTest::newRow("download, letters")
            << req("get_attachment", "{\"action\":\"download\",\"url\":\"http://h/"
                                     "f\",\"filesize\":\"12a\",\"filename\":\"a.txt\",\"fileid\":\"f1\"}")
            << "1,0,1";
        QTest::newRow("download, number")
            << req("get_attachment", "{\"action\":\"download\",\"url\":\"http://h/"
                                     "f\",\"filesize\":77,\"filename\":\"a.txt\",\"fileid\":\"f1\"}")
            << "1,77,1";
        QTest::newRow("open") << req("get_attachment",
                                     "{\"action\":\"open\",\"url\":\"http://h/"
                                     "f\",\"filesize\":\"5\",\"filename\":\"b.txt\",\"fileid\":\"f2\"}")
                              << "2,5,1";
        // The action is matched with regard to case, so "Download" starts nothing and the expected
        // text stays empty.
        QTest::newRow("other action")
            << req("get_attachment", "{\"action\":\"Download\",\"url\":\"http://h/f\",\"fileid\":\"f\"}")
            << "";
        // This request carries no size, which yields 0, and its module is 3 instead of the 1 of
        // get_attachment.
        QTest::newRow("relative download")
            << req("download_file", "{\"url\":\"files/a.doc\",\"name\":\"a.doc\"}") << "1,0,3";
    }
    void attachmentRequests() {
        QFETCH(QString, text);
        QFETCH(QString, operation);
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        // The spy must be connected before notify, since it records only signals sent after that.
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir dir;
        stubs.prompts.saveIntoFolder = dir.path();
        WorkHtmlJS bridge;
        bridge.notify(text);
        QString got;
        // Reading at(0) of an empty spy would be out of range, so got stays empty when nothing was
        // sent. Argument 5 is the operation, 4 the size and 6 the module: the first row gives
        // "1,123,1".
        if (!spy.isEmpty())
            got = QStringLiteral("%1,%2,%3")
                      .arg(spy.at(0).at(5).toInt())
                      .arg(spy.at(0).at(4).toULongLong())
                      .arg(spy.at(0).at(6).toInt());
        QCOMPARE(got, operation);
        // For the relative address, argument 1 must hold the full URL, with the API base put in
        // front of files/a.doc.
        if (text.contains(QStringLiteral("files/a.doc")))
            QCOMPARE(spy.at(0).at(1).toString(), getApiBaseUrl(0) + QStringLiteral("files/a.doc"));
    }

    // Copying needs neither a manager nor a hub. Both clipboard formats hold the address exactly
    // as sent, so the & is not turned into an entity in the HTML one.
    void copyUrlLeavesPlainTextAndHtml() {
        WorkHtmlJS bridge;
        bridge.notify(req("get_attachment", "{\"action\":\"copyurl\",\"url\":\"http://h/x?a=1&b=2\"}"));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("http://h/x?a=1&b=2"));
        QCOMPARE(data->html(), QStringLiteral("http://h/x?a=1&b=2"));
    }

    void hyperlinksSaveServiceFilesAndOpenOnlyWebAndMail_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("opened");
        // Built from the same base address the program uses, so that the row is recognised as a
        // service file; its last part, report.pdf, becomes the proposed file name.
        const QString service = getApiBaseUrl(0) + QStringLiteral("qtask/api/file/down/abc/report.pdf");
        QTest::newRow("task file service") << service << true << false;
        QTest::newRow("web") << "https://example.test/a" << false << true;
        QTest::newRow("plain web") << "http://example.test/a" << false << true;
        QTest::newRow("mail") << "mailto:li@example.test" << false << true;
        // This row and the three after it must neither save nor open anything: a local path, a
        // script, another scheme and a bare path are all ignored.
        QTest::newRow("local file") << "file:///etc/passwd" << false << false;
        QTest::newRow("script") << "javascript:alert(1)" << false << false;
        QTest::newRow("other scheme") << "smb://host/share" << false << false;
        QTest::newRow("no scheme") << "/usr/bin/xterm" << false << false;
    }
    void hyperlinksSaveServiceFilesAndOpenOnlyWebAndMail() {
        QFETCH(QString, href);
        QFETCH(bool, saved);
        QFETCH(bool, opened);
        StubFactoryScope stubs;
        Qv_PublicSignal hub;
        AlonePageManager manager(&stubs.services);
        StubFactoryScope::install(manager);
        QSignalSpy spy(&hub, &Qv_PublicSignal::sigAttachFileOperate);
        QTemporaryDir dir;
        stubs.prompts.saveAnswer = dir.filePath(QStringLiteral("x"));
        WorkHtmlJS bridge;
        // The href goes into the JSON unescaped, so the rows must not contain quotes or
        // backslashes.
        bridge.notify(
            QStringLiteral("{\"apiName\":\"click_hyperlinks\",\"params\":{\"href\":\"%1\"}}").arg(href));
        // Both counts are checked for every row, so a service file that is saved must not be
        // opened in the system as well.
        QCOMPARE(spy.count(), saved ? 1 : 0);
        QCOMPARE(stubs.opened.size(), opened ? 1 : 0);
        if (saved) {
            QCOMPARE(stubs.prompts.saveProposals.size(), 1);
            QVERIFY(stubs.prompts.saveProposals.first().endsWith(QStringLiteral("/report.pdf")));
            // The link brings no file id, so one is expected to be made up: 36 characters without
            // braces, the length of a plain UUID text.
            const QString fileId = spy.at(0).at(0).toString();
            QVERIFY(!fileId.contains(QLatin1Char('{')) && fileId.size() == 36);
            QCOMPARE(spy.at(0).at(6).toInt(), 3);
        }
    }

    // The image is expected in the stub's resources list, not in the opened list that the
    // hyperlinks use.
    void sourceImageOpensThroughAnAttachmentOperation() {
        StubFactoryScope stubs;
        AlonePageManager manager(&stubs.services);
        WorkHtmlJS bridge;
        bridge.notify(req("view_source_image", "{\"url\":\"http://h/i.png\"}"));
        QCOMPARE(stubs.resources, QStringList{QStringLiteral("http://h/i.png")});
    }

    void pageStoreKeepsWhatThePageSaved() {
        QFile::remove(PageRequests::cacheFilePath());
        {
            // The inner block closes this QSettings, which writes the old key to disk before the
            // bridge touches the file.
            QSettings ini(PageRequests::cacheFilePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("old"), QStringLiteral("kept"));
        }
        WorkHtmlJS bridge;
        // The number 1 must read back as "1", and the semicolon in "2;x" must survive the INI
        // format, where it could otherwise begin a comment.
        bridge.notify(req("saveCacheData", "{\"data\":{\"b\":\"2;x\",\"a\":1}}"));
        // Data that is not an object must leave the store unchanged.
        bridge.notify(req("saveCacheData", "{\"data\":\"not an object\"}"));
        QSettings ini(PageRequests::cacheFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("a")).toString(), QStringLiteral("1"));
        QCOMPARE(ini.value(QStringLiteral("b")).toString(), QStringLiteral("2;x"));
        QCOMPARE(ini.value(QStringLiteral("old")).toString(), QStringLiteral("kept"));
        // Exactly a, b and old: saving merges into the store without clearing earlier keys, and
        // the rejected request added none.
        QCOMPARE(ini.allKeys().size(), 3);
    }

    void listPaneHeights_data() {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("in progress") << "{\"cur_tab\":\"my_task\",\"first_height\":300}"
                                     << "taskList_inPrg_upperPart_height" << QVariant(300);
        QTest::newRow("finished, digits") << "{\"cur_tab\":\"finish_cancel\",\"first_height\":\"250\"}"
                                          << "taskList_finish_upperPart_height" << QVariant(250);
        // Text that is no number is still stored, as 0, whereas an unknown tab writes no key at
        // all.
        QTest::newRow("finished, not a number") << "{\"cur_tab\":\"finish_cancel\",\"first_height\":\"tall\"}"
                                                << "taskList_finish_upperPart_height" << QVariant(0);
        QTest::newRow("other tab") << "{\"cur_tab\":\"follow\",\"first_height\":5}"
                                   << "" << QVariant();
    }
    void listPaneHeights() {
        QFETCH(QString, params);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // Each row starts without the file, so the keys found afterwards come from its own
        // request.
        QFile::remove(userFilePath(1));
        WorkHtmlJS bridge;
        bridge.notify(QStringLiteral("{\"apiName\":\"save_box_height\",\"params\":%1}").arg(params));
        QSettings ini(userFilePath(1), QSettings::IniFormat);
        if (key.isEmpty()) {
            QVERIFY(ini.allKeys().isEmpty());
        } else {
            QCOMPARE(ini.allKeys(), QStringList{key});
            // INI values come back as text, so both sides are compared as integers.
            QCOMPARE(ini.value(key).toInt(), value.toInt());
        }
    }

    void projectPageOnlyForItsPeople_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QStringList>("partners");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("notice");
        QTest::newRow("creator") << true << "me" << QStringList() << "p1/项目"
                                 << "";
        QTest::newRow("partner") << true << "boss" << QStringList{"x", "me"} << "p1/项目"
                                 << "";
        QTest::newRow("outsider") << true << "boss" << QStringList{"x"} << ""
                                  << "提示|您没有权限查看此项目|确定";
        // The user is the creator here, yet the failed query decides: its own message is shown and
        // no page opens.
        QTest::newRow("query failed") << false << "me" << QStringList() << ""
                                      << "提示|项目不存在|确定";
    }
    void projectPageOnlyForItsPeople() {
        QFETCH(bool, ok);
        QFETCH(QString, creator);
        QFETCH(QStringList, partners);
        QFETCH(QString, opened);
        QFETCH(QString, notice);
        StubFactoryScope stubs;
        QString asked;
        stubs.services.projectDetail = [&](const QString& id,
                                           std::function<void(const PagesProjectDetail&)> done) {
            asked = id;
            PagesProjectDetail d;
            d.ok = ok;
            d.msg = QStringLiteral("项目不存在");
            d.uuid = id;
            d.name = QStringLiteral("项目");
            d.creatorId = creator;
            d.partnerIds = partners;
            done(d);
            return static_cast<QObject*>(nullptr);
        };
        QString got;
        stubs.services.projectOpened = [&](const QString& id, const QString& name) {
            got = id + QLatin1Char('/') + name;
        };
        AlonePageManager manager(&stubs.services);
        WorkHtmlJS bridge;
        bridge.notify(req("view_project_detail", "{\"id\":\"p1\"}"));
        QCOMPARE(asked, QStringLiteral("p1"));
        QCOMPARE(got, opened);
        // Joining the notices makes a second one visible, and an empty text proves that none was
        // shown.
        QCOMPARE(stubs.notices.join(QLatin1Char(';')), notice);
    }

    void whisperChatOpensTheOneToOneChat() {
        Qv_PublicSignal hub;
        QSignalSpy open(&hub, &Qv_PublicSignal::sigOpenChatWin);
        WorkHtmlJS bridge;
        bridge.notify(req("create_whisper_chat_window", "{\"userid\":\"lina\"}"));
        QCOMPARE(open.count(), 1);
        // The chat type is taken out of a QVariant, which relies on the types registered in
        // initTestCase.
        QCOMPARE(open.at(0).at(0).value<UserChatWidgetType>(), USER_CHAT_WIDGET);
        QCOMPARE(open.at(0).at(1).toString(), QStringLiteral("lina"));
    }
};

QTEST_MAIN(TestWorkHtmlJSRequests)
#include "tst_WorkHtmlJSRequests.moc"
