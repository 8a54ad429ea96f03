// The culture wish editor with its controller against the HTTP test server, the tag picker's entry parsing
// and edits, the free-SMS dialogs, the feedback window and the contact-us dialog. Pictures of
// each go to build/screenshots/tools/.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include "ToolsTestKit.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tools/AddTags.h"
#include "tools/Advice.h"
#include "tools/CationFrame.h"
#include "tools/ConnectUsWin.h"
#include "tools/PresidentWishes.h"
#include "tools/SMSPromptDialog.h"
#include "tools/SendSMSDialog.h"
#include "tools/TagExist.h"
#include "tools/TagToAdd.h"
#include "tools/Widget_PresidentWishes.h"

namespace {
// Each path serves both to script an answer and to look up what was sent, so the two cannot drift
// apart.
const QString kSmallDialogsHopeList = QStringLiteral("/qtask/api/hope/list.json");
const QString kSmallDialogsHopeNew = QStringLiteral("/qtask/api/hope.json");
const QString kSmallDialogsAdvice = QStringLiteral("/qtask/api/advice.json");

// The one stored wish the fetch answers with: a speaker but no job title.
const QByteArray kSmallDialogsOneWish =
    R"({"result":0,"msg":"ok","list":[{"uuid":"w1","content":"客户第一","speaker_name":"张伟"}]})";

// Builds a JSON answer that the server holds back for delayMs, which leaves a test time to act
// while the request is open. A delay of 0 answers at once.
HttpTestReply smallDialogsLate(const QByteArray& body, int delayMs) {
    HttpTestReply r = HttpTestReply::json(body);
    r.delayMs = delayMs;
    return r;
}

// Searches the application's top-level widgets, because after the controller is deleted nothing
// else can tell whether its editor is still there.
bool cultureWishWindowExists() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Widget_PresidentWishes*>(w))
            return true;
    return false;
}

// Gives n equal characters of one QChar each, so the string's size() is the number of characters
// the editor counts.
QString repeatChars(int n) { return QString(n, QChar(0x5B57)); }
} // namespace

// The dialogs run against a local server and a temporary settings folder. Each test scripts the
// answers it needs and then checks what was sent and what was prompted.
class tst_SmallDialogs : public QObject {
    Q_OBJECT
    TestStores m_stores;
    // Shared by the whole class; init() wipes it, so the request counts in a test are its own.
    HttpTestServer m_server;
    QTemporaryDir m_settings;

private slots:
    void initTestCase() {
        // The server has to be running before the client is pointed at it, since its address is
        // read on the next line.
        QVERIFY(m_server.start());
        pointClientAt(m_settings.path(), m_server.hostAndPort());
        setApiAppKey(QStringLiteral("key-1"));
        setApiToken(QStringLiteral("tok-tools"));
        setApiUserId(QStringLiteral("u-test"));
        setUserId(QStringLiteral("u-test"));
        // The SMS texts begin with this name, so smsText() depends on it.
        setUserName(QStringLiteral("李娜"));
    }
    void init() { m_server.clear(); }
    void cleanup() {
        // A request the server could not match fails the test that sent it, even when that test's
        // own checks passed.
        QVERIFY2(m_server.mismatches().isEmpty(), qPrintable(m_server.mismatches().join('\n')));
    }

    // Covers typing at the limit, typing in the middle at the limit, and a paste that fits in
    // part.
    void wishIsKeptWithinThirty_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursorAfter");
        const QString t29 = repeatChars(29);
        QTest::newRow("31st at the end") << t29 + "a" << 30 << "b" << t29 + "a" << 30;
        QTest::newRow("31st in the middle") << repeatChars(30) << 10 << "x" << repeatChars(30) << 10;
        // Only five places are free, so of the ten pasted characters "01234" goes in and the
        // cursor ends at 30.
        QTest::newRow("paste 10 into 25")
            << repeatChars(25) << 25 << "0123456789" << repeatChars(25) + "01234" << 30;
    }
    // Inserts through the editor's cursor, as typing or pasting would, and checks the text, the
    // cursor and the counter together. Cutting the text must not throw the cursor to another
    // place.
    void wishIsKeptWithinThirty() {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(int, cursorAfter);
        PreWishesAttr attr;
        attr.content = start;
        Widget_PresidentWishes w(attr);
        QTextEdit* edit = w.form().pw_pwcontent_textEdit;
        QTextCursor c = edit->textCursor();
        c.setPosition(cursor);
        // textCursor() returns a copy, so the new position takes effect only when it is set back.
        edit->setTextCursor(c);
        edit->textCursor().insertText(typed);
        QCOMPARE(edit->toPlainText(), expected);
        QCOMPARE(edit->textCursor().position(), cursorAfter);
        QCOMPARE(w.form().pw_wnumbers_label->text(), QStringLiteral("%1/30字").arg(expected.size()));
    }

    // The stored text has 10 + 25 = 35 characters. The editor cuts it from the end, so the ten
    // digits and twenty of the others remain.
    void longStoredWishKeepsItsFirstThirty() {
        PreWishesAttr attr;
        attr.content = QStringLiteral("0123456789") + repeatChars(25);
        Widget_PresidentWishes w(attr);
        QCOMPARE(w.form().pw_pwcontent_textEdit->toPlainText(), attr.content.left(30));
        QCOMPARE(w.form().pw_wnumbers_label->text(), QStringLiteral("30/30字"));
    }

    // Three kinds of bad answer with one outcome. The refused row also carries a valid wish, which
    // must be ignored because its result is not 0.
    void failedOrEmptyFetchOpensTheDefault_data() {
        QTest::addColumn<HttpTestReply>("reply");
        QTest::newRow("empty list") << HttpTestReply::json(R"({"result":0,"msg":"ok","list":[]})");
        QTest::newRow("refused with a list") << HttpTestReply::json(
            R"({"result":3,"list":[{"uuid":"w","content":"存储的寄语","speaker_name":"张伟"}]})");
        QTest::newRow("server error") << HttpTestReply::json("oops", 500);
    }
    void failedOrEmptyFetchOpensTheDefault() {
        QFETCH(HttpTestReply, reply);
        reply.delayMs = 100; // long enough to look at the controller while it waits
        m_server.script(kSmallDialogsHopeList, reply);
        PresidentWishes controller;
        QVERIFY(m_server.waitForRequests(1));
        QVERIFY(!controller.window());
        // Raising must neither open a window early nor start a second fetch; the request count
        // below checks the latter.
        controller.raiseWindow(); // nothing while fetching
        QVERIFY(!controller.window());
        QTRY_VERIFY(controller.window());
        Widget_PresidentWishes* w = controller.window();
        QCOMPARE(m_server.requestsTo(kSmallDialogsHopeList).size(), 1);
        QCOMPARE(w->form().pw_pwcontent_textEdit->toPlainText(), PresidentWishes::defaultContent());
        // The counter shows 14, so the default text is counted like a typed one.
        QCOMPARE(w->form().pw_wnumbers_label->text(), QStringLiteral("14/30字"));
        // The default wish has no speaker and no job title, so both boxes are unticked and their
        // fields hidden.
        QVERIFY(!w->form().pw_showname_checkBox->isChecked());
        QVERIFY(!w->form().pw_showduty_checkBox->isChecked());
        QVERIFY(w->form().pw_showname_lineEdit->isHidden());
        QVERIFY(w->form().pw_showduty_lineEdit->isHidden());
        QVERIFY(w->form().pw_remind_checkBox->isHidden());
    }

    // The stored wish has a speaker but no job title, so the name box starts ticked and the duty
    // box does not. Whatever stands in the hidden duty field must not reach the server.
    void publishSendsOnlyTheShownSignature() {
        m_server.script(kSmallDialogsHopeList, HttpTestReply::json(kSmallDialogsOneWish));
        m_server.script(kSmallDialogsHopeNew, HttpTestReply::json(R"({"result":3,"msg":"忙"})"));
        PresidentWishes controller;
        QSignalSpy finished(&controller, &PresidentWishes::sig_finished);
        QTRY_VERIFY(controller.window());
        Widget_PresidentWishes* w = controller.window();
        QCOMPARE(w->form().pw_pwcontent_textEdit->toPlainText(), QStringLiteral("客户第一"));
        QVERIFY(w->form().pw_showname_checkBox->isChecked());
        QCOMPARE(w->form().pw_showname_lineEdit->text(), QStringLiteral("张伟"));
        QVERIFY(!w->form().pw_showduty_checkBox->isChecked());
        QVERIFY(w->form().pw_showduty_lineEdit->isHidden());
        w->show();
        QVERIFY(saveShot(w, "tools", QStringLiteral("culture_wish")));
        // Text in a field whose box is not ticked: the request must leave it out.
        w->form().pw_showduty_lineEdit->setText(QStringLiteral("总经理"));
        FakeDialogPrompts prompts;
        w->form().pw_submit_pushButton->click();
        // Disabled as soon as it is clicked, so that a second click cannot publish twice while the
        // answer is open.
        QVERIFY(!w->form().pw_submit_pushButton->isEnabled());
        // The signal also comes after a refusal; the answer scripted above has result 3.
        QTRY_COMPARE(finished.count(), 1);
        const QList<HttpTestRequest> sent = m_server.requestsTo(kSmallDialogsHopeNew);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().formValue(QStringLiteral("content")), QStringLiteral("客户第一"));
        QCOMPARE(sent.first().formValue(QStringLiteral("speaker_name")), QStringLiteral("张伟"));
        // formValue() alone could not tell an empty field from an absent one, so the name is
        // checked too: job_name is sent, with no value.
        QVERIFY(sent.first().formNames().contains(QStringLiteral("job_name")));
        QCOMPARE(sent.first().formValue(QStringLiteral("job_name")),
                 QString()); // the duty box was not ticked
        // The prompt is the dialog's own text, not the msg of the answer.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("修改文化寄语错误")});
    }

    // Deleting the owner abandons its request: the late answer opens and prompts nothing.
    void answerAfterTheOwnerIsGoneIsDropped_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("wish fetch") << QStringLiteral("fetch");
        QTest::newRow("wish publish") << QStringLiteral("publish");
        QTest::newRow("feedback") << QStringLiteral("advice");
    }
    // The scripted result 3 would raise an error prompt if it were handled, so silence shows that
    // the answer was dropped.
    void answerAfterTheOwnerIsGoneIsDropped() {
        QFETCH(QString, step);
        const int late = 200;
        FakeDialogPrompts prompts;
        if (step == QLatin1String("advice")) {
            m_server.script(kSmallDialogsAdvice, smallDialogsLate(R"({"result":3})", late));
            auto* w = new Advice(WebViewDeps{});
            // Stands in for the page's text, so that the dialog has something to send without a
            // loaded editor.
            w->readHtml = [] { return QStringLiteral("<p>x</p>"); };
            w->on_commit_btn_clicked();
            // The owner may be deleted only after the request has reached the server, otherwise
            // there would be no late answer to test.
            QVERIFY(m_server.waitForRequests(1));
            delete w;
        } else {
            const bool publish = step == QLatin1String("publish");
            // For the publish step the fetch has to answer at once, since the window with the
            // submit button appears only after it. For the fetch step this answer is the late one.
            m_server.script(kSmallDialogsHopeList,
                            smallDialogsLate(kSmallDialogsOneWish, publish ? 0 : late));
            m_server.script(kSmallDialogsHopeNew, smallDialogsLate(R"({"result":3})", late));
            auto* controller = new PresidentWishes;
            QVERIFY(m_server.waitForRequests(1));
            if (publish) {
                QTRY_VERIFY(controller->window());
                controller->window()->form().pw_submit_pushButton->click();
                // The count includes the fetch, so the publish request is the second.
                QVERIFY(m_server.waitForRequests(2));
            }
            delete controller;
        }
        // Waits 300 ms longer than the server's delay, so an answer that was still handled would
        // have shown by now.
        QTest::qWait(late + 300);
        QVERIFY(prompts.texts().isEmpty());
        QTRY_VERIFY(!cultureWishWindowExists()); // the editor of a deleted controller goes too
    }

    // A wish without text cannot be signed: emptying the editor disables the signature's fields,
    // and submitting then sends neither text nor name.
    void emptiedWishDisablesTheSignature() {
        PreWishesAttr attr;
        attr.content = QStringLiteral("寄语");
        attr.name = QStringLiteral("张伟");
        attr.showName = true;
        Widget_PresidentWishes w(attr);
        QSignalSpy submitted(&w, &Widget_PresidentWishes::sig_submit);
        w.form().pw_pwcontent_textEdit->clear();
        QVERIFY(!w.form().pw_showname_checkBox->isEnabled());
        QVERIFY(!w.form().pw_showduty_lineEdit->isEnabled());
        w.form().pw_submit_pushButton->click();
        // The signal is read right after the click, without waiting, and its argument is unpacked
        // from the QVariant held by the spy.
        const auto sent = submitted.first().first().value<PreWishesAttr>();
        QCOMPARE(sent.content, QString());
        QCOMPARE(sent.name, QString()); // the box was disabled
    }

    // The entries of a row are entered one after the other, so duplicates can occur within one
    // entry and against tags that are already pending. Both the ASCII and the full-width comma
    // separate names.
    void tagEntryParsing_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("lineAfter");
        QTest::newRow("duplicates across both commas")
            << QStringList{QStringLiteral("a,b，a"), QStringLiteral("b")} << QStringList{"a", "b"}
            << QStringList{} << "";
        // The blanks around a name are dropped before it is compared with the built-in tags, so
        // the first name also ticks its box.
        QTest::newRow("built-in name with blanks")
            << QStringList{QStringLiteral("  安卓研发 ，测试")}
            << QStringList{QStringLiteral("安卓研发"), QStringLiteral("测试")}
            << QStringList{QStringLiteral("安卓研发")} << "";
        QTest::newRow("only commas and blanks")
            << QStringList{QStringLiteral(" , ，  ,")} << QStringList{} << QStringList{} << "";
    }
    void tagEntryParsing() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, pending);
        QFETCH(QStringList, checked);
        QFETCH(QString, lineAfter);
        AddTags tags({}, {});
        for (const QString& e : entries) {
            tags.form().tags_lineEdit->setText(e);
            // Calls the slot directly, in place of pressing the Enter key.
            tags.on_tags_lineEdit_returnPressed();
        }
        QStringList names;
        for (TagToAdd* t : tags.tagsToAdd())
            names << t->tagName();
        // Both lists are sorted, so the test fixes which tags are pending and not their order.
        std::sort(names.begin(), names.end());
        std::sort(pending.begin(), pending.end());
        QCOMPARE(names, pending);
        QStringList ticks;
        // Ticks are collected in the order of the built-in tags and cover only those; a name typed
        // freely, like the second one of the built-in row, has no box.
        for (TagExist* e : tags.existTags())
            if (e->isChecked())
                ticks << e->tagName();
        QCOMPARE(ticks, checked);
        QCOMPARE(tags.form().tags_lineEdit->text(), lineAfter);
    }

    void tagEditsAndResult() {
        // Starts with one tag that has an identifier and two plain names. The empty name is
        // dropped, which leaves two pending tags.
        AddTags tags({{QStringLiteral("t9"), QStringLiteral("产品设计")}},
                     {QStringLiteral(" 设计评审 "), QString()});
        QCOMPARE(tags.tagsToAdd().size(), 2);
        QVERIFY(tags.existTags().at(0)->isChecked());
        QSignalSpy confirmed(&tags, &AddTags::sigAddTagsConfirm);
        QSignalSpy closed(&tags, &AddTags::sigClosed);
        // Renaming the identified tag drops its identifier and moves the built-in tick.
        TagToAdd* design = tags.tagsToAdd().at(0);
        // setText() does not emit editingFinished, so the slot is called by hand on the next line.
        design->lineEdit()->setText(QStringLiteral("产品运营"));
        design->on_lineEdit_editingFinished();
        QVERIFY(!tags.existTags().at(0)->isChecked());
        QVERIFY(tags.existTags().at(3)->isChecked());
        // Unticking a built-in tag removes the pending tag of that name.
        tags.existTags().at(3)->click();
        QCOMPARE(tags.tagsToAdd().size(), 1);
        tags.show();
        QVERIFY(saveShot(&tags, "tools", QStringLiteral("add_tags")));
        tags.form().confirm_btn->click();
        QCOMPARE(confirmed.count(), 1);
        using TagMap = QMap<QString, QString>;
        // The identified tag was renamed and then removed, so no identifier is left to report. The
        // other name comes back without its blanks.
        QVERIFY(confirmed.first().at(0).value<TagMap>().isEmpty());
        QCOMPARE(confirmed.first().at(1).toStringList(), QStringList{QStringLiteral("设计评审")});
        QCOMPARE(closed.count(), 1);
    }

    void clearingATagRemovesItAndItsTick() {
        AddTags tags({}, {QStringLiteral("IOS研发")});
        QVERIFY(tags.existTags().at(1)->isChecked());
        TagToAdd* t = tags.tagsToAdd().first();
        t->lineEdit()->clear();
        // Ending the edit with an empty name removes the tag. The checks after this go through the
        // dialog and no longer touch t.
        t->on_lineEdit_editingFinished();
        QCOMPARE(tags.tagsToAdd().size(), 0);
        QVERIFY(!tags.existTags().at(1)->isChecked());
    }

    // Type 1 forwards a text with the user's name and a colon in front. Type 2 sends a fixed
    // reminder, here with no content given.
    void smsText_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward") << 1 << QStringLiteral("会议改到三点")
                                 << QStringLiteral("李娜:会议改到三点");
        QTest::newRow("reminder") << 2 << QString() << QStringLiteral("李娜提醒您查看阔文消息。");
    }
    void smsText() {
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        SendSMSDialog d(type, m_stores);
        // The identifier is in no store, so the dialog has to manage without a record of the
        // partner.
        d.setTarget(QStringLiteral("not-in-store"), content);
        // No record of the partner: no number, no mobile client, so the web address follows.
        QVERIFY(d.form().ssmsd_numberlineEdit->text().isEmpty());
        QCOMPARE(d.form().ssmsd_bindphoneremindLabel->text(), QStringLiteral("对方尚未绑定手机号码！"));
        QCOMPARE(d.smsText(), expected + QStringLiteral("\n了解更多：") + SendSMSDialog::siteAddress());
        // isVisibleTo() tells whether the label would show once the dialog is shown, which works
        // here before show(). Each type shows one of the two labels and hides the other.
        QCOMPARE(d.form().ssmsd_strongremindLabel->isVisibleTo(&d), type == 2);
        QCOMPARE(d.form().ssmsd_explainLabel->isVisibleTo(&d), type == 1);
        if (type == 2)
            QCOMPARE(d.form().ssmsd_strongremindLabel->text(),
                     QStringLiteral("将发送一条提醒，内容为\"李娜提醒您查看阔文消息。\"到以下手机号码"));
        d.show();
        QVERIFY(saveShot(&d, "tools", QStringLiteral("send_sms_%1").arg(type)));
        // The SMS icon fills its 90 x 90 label as a picture drawn at that size.
        QCOMPARE(lookcheck::blankPictures(&d, {"ssmsd_iconLabel"}), QStringList());
    }

    void smsResults_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("sent") << true << QStringLiteral("成功") << QStringList{} << QStringList{}
                              << QStringList{QStringLiteral("发送免费短信成功|2")};
        // ok is true for the request as a whole, but an error for one number counts as a failure:
        // a box with that error and no success notice.
        QTest::newRow("one number refused")
            << true << QStringLiteral("成功") << QStringList{QStringLiteral("短信发送失败：手机号不正确")}
            << QStringList{QStringLiteral("短信发送失败：手机号不正确")} << QStringList{};
        QTest::newRow("refused") << false << QStringLiteral("今天的5条免费短信已用完") << QStringList{}
                                 << QStringList{QStringLiteral("今天的5条免费短信已用完")} << QStringList{};
    }
    // Hands the result to the slot directly, so no request is made. The dialog must close in each
    // row, after a refusal as well.
    void smsResults() {
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, notices);
        FakeDialogPrompts prompts;
        auto* d = new SendSMSDialog(1, m_stores);
        d->setAttribute(Qt::WA_DeleteOnClose);
        // Becomes null when the dialog is deleted. Together with WA_DeleteOnClose it shows that
        // the dialog really closed.
        QPointer<SendSMSDialog> alive(d);
        d->show();
        QList<ActMsgSendToMobileErrorInfo> list;
        for (const QString& e : errors)
            list << ActMsgSendToMobileErrorInfo{QStringLiteral("123"), e};
        d->slotSendToMobileGetHttpResult(ok, msg, list);
        QCOMPARE(prompts.texts(), boxes);
        QCOMPARE(prompts.notices, notices);
        QTRY_VERIFY(!alive);
    }

    // The tick means "do not show again", so the stored value is its opposite.
    void smsPromptStoresTheChoice_data() {
        QTest::addColumn<bool>("tick");
        QTest::newRow("ticked") << true;
        QTest::newRow("left") << false;
    }
    void smsPromptStoresTheChoice() {
        QFETCH(bool, tick);
        // Set for both rows, so that the ticked row has to change the value and the other has to
        // leave it true.
        setShowSmsPrompt(true);
        SMSPromptDialog d;
        QVERIFY(!d.promptCheckBox()->isChecked());
        d.show();
        QVERIFY(saveShot(&d, "tools", QStringLiteral("sms_prompt")));
        QVERIFY2(clippedTextsOf(&d).isEmpty(), qPrintable(clippedTextsOf(&d)));
        d.promptCheckBox()->setChecked(tick);
        d.promptButton()->click();
        QCOMPARE(getShowSmsPrompt(), !tick);
        // Reads the setting through a QSettings object of its own, besides the session value
        // checked above.
        QSettings s(userFilePath(1), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("IsShowSmsPrompt")).toBool(), !tick);
    }

    void feedbackSendsOrKeepsTheText() {
        // The first answer refuses and the second accepts, so one window goes through a failure
        // and a retry.
        m_server.scriptSequence(kSmallDialogsAdvice, {HttpTestReply::json(R"({"result":3,"msg":"忙"})"),
                                                      HttpTestReply::json(R"({"result":0})")});
        FakeDialogPrompts prompts;
        auto* w = new Advice(WebViewDeps{});
        QPointer<Advice> alive(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QString html;
        // Captures html by reference, so the test can change the text between commits. The
        // variable has to outlive the window's use of it.
        w->readHtml = [&html] { return html; };
        w->show();
        QVERIFY(!w->isMaximized());
        w->on_commit_btn_clicked();
        // Empty text is stopped before anything is sent, and the button stays usable.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("内容不能为空！")});
        QVERIFY(w->form().commit_btn->isEnabled());
        html = QStringLiteral("<p>任务列表滚动时卡顿</p>");
        w->on_commit_btn_clicked();
        QVERIFY(!w->form().commit_btn->isEnabled());
        QTRY_COMPARE(prompts.texts().last(), QStringLiteral("提交失败！"));
        // After the refusal the window stays open with the button enabled again, so the same text
        // can be sent once more.
        QVERIFY(w->form().commit_btn->isEnabled());
        QVERIFY(saveShot(w, "tools", QStringLiteral("advice")));
        w->on_commit_btn_clicked();
        QTRY_VERIFY(prompts.texts().last().startsWith(QStringLiteral("提交成功！")));
        // The success box must have no parent, because the window closes and deletes itself around
        // that time and would take a child box with it.
        QVERIFY(!prompts.boxes.last().hasParent);
        QTRY_VERIFY(!alive);
        // The empty text never went out: only the two sends with the text did.
        const QList<HttpTestRequest> sent = m_server.requestsTo(kSmallDialogsAdvice);
        QCOMPARE(sent.size(), 2);
        for (const HttpTestRequest& r : sent) {
            QCOMPARE(r.formValue(QStringLiteral("content")), html);
            QCOMPARE(r.formValue(QStringLiteral("contact")), QStringLiteral("u-test"));
        }
        // One prompt for each attempt: empty, refused, accepted.
        QCOMPARE(prompts.texts().size(), 3);
    }

    void contactUsMailLinkAndClose() {
        FakeDialogPrompts prompts;
        ConnectUsWin w;
        w.show();
        QVERIFY(saveShot(&w, "tools", QStringLiteral("contact_us")));
        QVERIFY2(clippedTextsOf(&w).isEmpty(), qPrintable(clippedTextsOf(&w)));
        QTest::mouseClick(w.linkLabel(), Qt::LeftButton);
        // The mail address goes to the fake as a URL, so no mail program is started.
        QCOMPARE(prompts.urls, QStringList{QStringLiteral("mailto:") + ConnectUsWin::supportMail()});
        QVERIFY(w.isVisible());
        // The window's shape comes from a mask: the corner pixel is cut off, while a point well
        // inside belongs to the window.
        QVERIFY(!w.mask().contains(QPoint(0, 0)));
        QVERIFY(w.mask().contains(QPoint(210, 150)));
        // Clicks the caption's own close button, so the test also covers its connection to the
        // dialog.
        QTest::mouseClick(w.caption()->closeButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(tst_SmallDialogs)
#include "tst_SmallDialogs.moc"
