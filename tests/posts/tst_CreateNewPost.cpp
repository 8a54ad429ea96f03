// The post editor on a stand-in editor page with the real upload window and people selector: each
// kind's window, the summary and title rules, vote options up to 30 with renumbering, who may see
// the post (with the department's people from the real contacts hub), the sign-up limit, the
// submit button through a post, and the close question also after a failed post.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebFrame>
#include <QtTest>

#include "PostEditorTest.h"
#include "posts/CreateNewPost.h"
#include "posts/OptionGroup.h"
#include "ui/frame/ComWinTitleBar.h"

namespace {
using NewPostWindow = PostEditorWindow<CreateNewPost>;

// Reads the hint text out of the loaded page itself, because the hint is an element of the
// editor's HTML and no Qt widget holds it. An element without text gives an empty string, which
// the row for the unknown kind expects.
QString newPostPlaceholder(CreateNewPost* w) {
    return w->editor()
        ->page()
        ->mainFrame()
        ->evaluateJavaScript(QStringLiteral("document.getElementById('placeholder').textContent"))
        .toString();
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a twin ending in _data once per row of
// that twin. Each test builds its own editor on the shared m_stores. m_kit plays the user and the
// server: it records message boxes, questions and file dialogs as one text with the parts joined
// by a bar, and takes the answers to give from lists that the test fills first. A test therefore
// sets answers before the click, close or submission that raises the question, and afterwards
// compares the recorded text.
class tst_CreateNewPost : public PostEditorTest {
    Q_OBJECT

private slots:
    // Kinds 0 to 3 each have one badge. Kind 7 stands for a number outside that range: its empty
    // badge name equals none of the four button names, so the test expects all four hidden, and
    // the hint empty.
    void eachKindShowsItsControls_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("share") << 0 << "m_pNewNothingPBtn" << false << false
                               << QStringLiteral("您可以在这分享您的心情，知识，工作心得。");
        QTest::newRow("notice") << 1 << "m_pCompanyPostPBtn" << false << false
                                << QStringLiteral("您可以在这里发布公司公告，并通知大家查看。");
        QTest::newRow("vote") << 2 << "m_pVotePBtn" << true << false
                              << QStringLiteral("写清楚问题的描述，让大家踊跃投票吧！");
        QTest::newRow("activity") << 3 << "m_pEnterNamePBtn" << false << true
                                  << QStringLiteral("写下活动描述，号召大家来参加吧！");
        QTest::newRow("unknown") << 7 << "" << false << false << QString();
    }

    void eachKindShowsItsControls() {
        QFETCH(int, kind);
        QFETCH(QString, badge);
        NewPostWindow w(m_stores, kind);
        QVERIFY(w.ready());
        // isHidden() is asked instead of isVisible(), because a child of a window that has not
        // been shown is never visible, while isHidden() still tells whether the editor itself hid
        // the control.
        for (const char* name :
             {"m_pNewNothingPBtn", "m_pCompanyPostPBtn", "m_pVotePBtn", "m_pEnterNamePBtn"})
            QCOMPARE(!w.get<QPushButton>(name)->isHidden(), badge == QLatin1String(name));
        // QTEST compares with the column of that name in the current row, so columns used only
        // this way need no QFETCH.
        QTEST(!w.get<QWidget>("m_pOptionsFrame")->isHidden(), "options");
        QTEST(!w.get<QWidget>("m_pEnterNameFrame")->isHidden(), "signUp");
        QTEST(newPostPlaceholder(w.w), "placeholder");
        QCOMPARE(w->windowTitle(), QStringLiteral("新建同事圈"));
        QCOMPARE(w->themeEdit()->placeholderText(), QStringLiteral(" 主题"));
        QCOMPARE(w->themeEdit()->maxLength(), 120);
        // From here on the expected start state is the same for every kind, the unknown one
        // included: whole company, single choice, no sign-up limit and no notice.
        QVERIFY(w.get<QRadioButton>("m_pCompanyRBtn")->isChecked());
        QVERIFY(w.get<QRadioButton>("radioBtn")->isChecked());
        QVERIFY(w.get<QRadioButton>("noLimitOptBtn")->isChecked());
        QVERIFY(!w.get<QCheckBox>("sendNoticeOpt")->isChecked());
        QVERIFY(w.get<QWidget>("m_pAddUserFrame")->isHidden());
        QVERIFY(w.get<QWidget>("m_pNoticePBtn")->isHidden());
        QCOMPARE(w.get<QRadioButton>("m_pDepartmentRBtn")->text(), QStringLiteral("研发部"));
        // The form's minimum keeps the content from being squeezed.
        QVERIFY(w->minimumSizeHint().width() >= 990);
    }

    // The cut has two numbers. A text of up to 203 characters stays whole, and a longer one keeps
    // its first 200 and gains three dots. With 204 characters the result is 200 + 3 = 203, so a
    // summary that was cut is never longer than the longest one left whole.
    void summaryKeepsSingleLineBreaks_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("summary");
        const QString a203(203, QLatin1Char('a'));
        QTest::newRow("203 characters whole") << QStringLiteral("<p>%1</p>").arg(a203) << a203;
        QTest::newRow("204 characters cut") << QStringLiteral("<p>%1b</p>").arg(a203)
                                            << QString(200, QLatin1Char('a')) + QStringLiteral("...");
        // Where blanks collapse, whether the engine keeps a tab between two Chinese characters
        // follows the machine's locale; a paragraph that keeps blanks keeps it in every locale.
        QTest::newRow("breaks made one, tabs gone")
            << QStringLiteral(
                   "<p style=\"white-space:pre-wrap\">第一行\t完</p><p><br></p><p><br></p><p>第二行</p>")
            << QStringLiteral("第一行完\n第二行");
        // A picture leaves a fixed word in brackets at its place, so a post made only of pictures
        // does not end up with an empty summary.
        QTest::newRow("images") << QStringLiteral("<p>看<img src=\"http://x/a.png\">图</p>")
                                << QStringLiteral("看[图片]图");
    }

    void summaryKeepsSingleLineBreaks() {
        QFETCH(QString, html);
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready(html));
        QTEST(w->buildSummary(), "summary");
    }

    // The focus-out slot is called directly, so the test does not depend on the desktop giving the
    // window focus. The blank first paragraph is skipped and only the next one becomes the title;
    // the second paragraph with text stays out.
    void titleFilledFromTheBodyOnlyWhenEmpty() {
        NewPostWindow w(m_stores, 1);
        QVERIFY(w.ready(QStringLiteral("<p><br></p><p>季度总结</p><p>第二段</p>")));
        w->slotEditFocusOut();
        QCOMPARE(w->title(), QStringLiteral("季度总结"));
        // The title must be emptied first, since the slot leaves a title that is already there
        // alone.
        w->themeEdit()->clear();
        // 130 characters are offered and 120 arrive, the same limit that the title field has for
        // typing.
        w->setEditorHtml(QStringLiteral("<p>%1</p>").arg(QString(130, QChar(0x4e00))));
        w->slotEditFocusOut();
        QCOMPARE(w->title(), QString(120, QChar(0x4e00)));
        // The body still holds the 130 characters here, so a slot that ignored the existing title
        // would be caught by the next comparison.
        w->setTitle(QStringLiteral("我的标题"));
        w->slotEditFocusOut();
        QCOMPARE(w->title(), QStringLiteral("我的标题"));
    }

    // The form has two fixed option rows, and addedOptions() lists only the rows added after them.
    // The 28 clicks therefore give 2 + 28 = 30 options, and the last added row carries number 30.
    void thirtyOptionsAndRenumbering() {
        NewPostWindow w(m_stores, 2);
        QVERIFY(w.ready());
        QPushButton* add = w.get<QPushButton>("m_pAddOptPBtn");
        for (int i = 0; i < 28; ++i)
            add->click();
        QCOMPARE(w->addedOptions().size(), 28);
        QCOMPARE(w->addedOptions().last()->label()->text(), QStringLiteral("选项30："));
        // The click beyond the limit must leave the list as it was and only show the notice.
        add->click();
        QCOMPARE(w->addedOptions().size(), 28);
        QCOMPARE(m_kit->notices,
                 QStringList{QStringLiteral("提示|超出最大限制，您只能最多添加30个选项！|确定")});

        // Down to rows 3, 4, 5: deleting the middle one makes the last 4, the next added 5.
        while (w->addedOptions().size() > 3)
            emit w->addedOptions().last()->deleteButton()->clicked();
        QCOMPARE(m_kit->questions.size(), 0); // empty rows go without a question
        // This is a copy of the row pointers, taken so that the same middle row can be clicked
        // twice. That works because the declined first deletion leaves the row alive; after the
        // accepted one the pointer must not be used again.
        const QList<OptionGroup*> three = w->addedOptions();
        // Only a row with text asks before it goes, so the row is filled to bring up the question,
        // which quotes that text.
        three.at(1)->edit()->setText(QStringLiteral("中间"));
        // One refusal is queued. It is used up by the first click, and the second click, with
        // nothing queued, counts as accepted.
        m_kit->answers = {false};
        emit three.at(1)->deleteButton()->clicked();
        QCOMPARE(w->addedOptions().size(), 3);
        QCOMPARE(m_kit->questions.last(), QStringLiteral("提示|确定删除该选项：中间?|删除|取消"));
        emit three.at(1)->deleteButton()->clicked(); // accepted this time
        QCOMPARE(w->addedOptions().size(), 2);
        QCOMPARE(w->addedOptions().at(1)->label()->text(), QStringLiteral("选项4："));
        add->click();
        QCOMPARE(w->addedOptions().last()->label()->text(), QStringLiteral("选项5："));
    }

    // Fills both fixed rows and two added ones, and posts twice: first with a blank row, which is
    // refused, then without it.
    void voteSendsEveryOptionInOrder() {
        NewPostWindow w(m_stores, 2);
        QVERIFY(w.ready(QStringLiteral("<p>去哪里？</p>")));
        w->setTitle(QStringLiteral("团建"));
        w.get<QLineEdit>("option_1Edit")->setText(QStringLiteral("西湖"));
        w.get<QLineEdit>("option_2Edit")->setText(QStringLiteral("千岛湖"));
        w.get<QPushButton>("m_pAddOptPBtn")->click();
        w.get<QPushButton>("m_pAddOptPBtn")->click();
        // A single space is entered instead of nothing, to show that an option made only of blanks
        // counts as missing.
        w->addedOptions().at(0)->edit()->setText(QStringLiteral(" "));
        w->addedOptions().at(1)->edit()->setText(QStringLiteral("莫干山"));
        QVERIFY(!w->submitPost()); // a blank option
        QCOMPARE(m_kit->notices.last(), QStringLiteral("提示|帖子内容填写不完整。请确认后重试。|关闭"));
        // Removing the blank row moves the filled one up to be the first added option. Nothing
        // else changes before the second submission, so the blank row alone was the reason for the
        // refusal.
        emit w->addedOptions().at(0)->deleteButton()->clicked();
        // The single-choice button is the default, so the other one must be checked for the form
        // to carry the multiple-choice value.
        w.get<QRadioButton>("checkBtn")->setChecked(true);
        QVERIFY(w->submitPost());
        const HttpTestRequest sent = m_kit->posts().value(0);
        QCOMPARE(sent.formValue(QStringLiteral("vote_type")), QStringLiteral("CHECKBOX"));
        // The fixed rows come first and the added ones follow in the order shown in the window.
        // The voter sees the options by position, so the comparison is deliberately not sorted.
        QCOMPARE(postFormValues(sent, QStringLiteral("item.detail")),
                 (QStringList{"西湖", "千岛湖", "莫干山"}));
    }

    // The sent column decides which half of the test applies; name matters only for rows that are
    // sent. A share may go without a title, while a notice and an activity need one with something
    // other than blanks in it.
    void titleRules_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("name");
        QTest::newRow("share without title") << 0 << QString() << true << QString();
        QTest::newRow("notice without title") << 1 << QString() << false << QString();
        QTest::newRow("blank title of an activity") << 3 << QStringLiteral("   ") << false << QString();
        // Blanks inside the title go as well as those at the ends, so three spaces disappear from
        // this one.
        QTest::newRow("every blank removed")
            << 1 << QStringLiteral(" Q3 OKR 复盘 ") << true << QStringLiteral("Q3OKR复盘");
        // The full-width space U+3000 is kept, while the ordinary space right after it is removed,
        // so the rule is narrower than Unicode's idea of white space.
        QTest::newRow("a full-width space stays")
            << 0 << QStringLiteral("季度\u3000 总结") << true << QStringLiteral("季度\u3000总结");
    }

    void titleRules() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, sent);
        NewPostWindow w(m_stores, kind);
        // Every row gets a body, so a refusal can only come from the title.
        QVERIFY(w.ready(QStringLiteral("<p>正文</p>")));
        w->setTitle(title);
        QCOMPARE(w->submitPost(), sent);
        if (!sent) {
            QCOMPARE(m_kit->notices,
                     QStringList{QStringLiteral("提示|帖子内容填写不完整。请确认后重试。|关闭")});
            // A refusal has to happen before anything goes out; the notice alone would not prove
            // that.
            QCOMPARE(m_kit->server.requestCount(), 0);
            return;
        }
        QTEST(m_kit->posts().value(0).formValue(QStringLiteral("name")), "name");
    }

    // A share needs no title, as titleRules shows, so the empty body is the only possible reason
    // for this refusal.
    void emptyBodyIsRefused() {
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready());
        QVERIFY(!w->submitPost());
        QCOMPARE(m_kit->notices, QStringList{QStringLiteral("提示|帖子内容填写不完整。请确认后重试。|关闭")});
    }

    // The form knows just two values of open_type: 0 for the whole company, and 1 for a list of
    // user ids. The department choice is sent as such a list too, with the writer's own id in it.
    void visibility_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("openType");
        QTest::addColumn<QStringList>("ids"); // sorted
        QTest::newRow("company") << "m_pCompanyRBtn" << 0 << QStringList();
        QTest::newRow("department with its sub-departments")
            << "m_pDepartmentRBtn" << 1 << QStringList{"li", "me", "wang", "zhao"};
        QTest::newRow("chosen people") << "m_pCustomRBtn" << 1 << QStringList{"liu", "wang"};
    }

    // Every row first picks two people and only then switches to the row's own choice. The company
    // row thus also proves that people picked earlier are not sent once another choice is active:
    // two were chosen, none may appear.
    void visibility() {
        QFETCH(QString, choice);
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->show();
        w.get<QRadioButton>("m_pCustomRBtn")->setChecked(true);
        w.get<QPushButton>("focusPeopleBtn")->click();
        QCOMPARE(w->openSelectorCount(), 1);
        // A QPointer turns null when its object is deleted, which the wait further down relies on.
        // A plain pointer could not tell.
        QPointer<ES_EmployeeSelect> select = w->openSelectors().first();
        QCOMPARE(select->titleBar()->title(), QStringLiteral("选择可见人"));
        QVERIFY(select->isVisible());
        selectorChoose(select, {QStringLiteral("wang"), QStringLiteral("liu")});
        QCOMPARE(w.get<QLabel>("m_pNumPromptLabel")->text(), QStringLiteral("2 人"));
        // The editor drops the selector from its list at once, but the object itself goes later
        // through the event loop, hence the plain comparison here and the waiting one after it.
        QCOMPARE(w->openSelectorCount(), 0);
        QTRY_VERIFY(!select); // let go with the choice
        w.get<QRadioButton>(choice.toLatin1().constData())->setChecked(true);
        QVERIFY(w->submitPost());
        const HttpTestRequest sent = m_kit->posts().value(0);
        QTEST(sent.formValue(QStringLiteral("open_type")).toInt(), "openType");
        QStringList ids = postFormValues(sent, QStringLiteral("user_id"));
        // Only the set of people matters, so the ids are sorted to match the sorted lists in the
        // rows.
        ids.sort();
        QTEST(ids, "ids");
    }

    // Leaving the custom choice only hides its controls; the chosen ids stay with the editor and
    // count again when the choice returns.
    void switchingAwayKeepsChosenPeople() {
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->show();
        QRadioButton* custom = w.get<QRadioButton>("m_pCustomRBtn");
        custom->setChecked(true);
        QVERIFY(!w.get<QWidget>("m_pAddUserFrame")->isHidden());
        w.get<QPushButton>("focusPeopleBtn")->click();
        selectorChoose(w->openSelectors().last(), {QStringLiteral("li")});
        w.get<QRadioButton>("m_pCompanyRBtn")->setChecked(true);
        QVERIFY(w.get<QWidget>("m_pAddUserFrame")->isHidden());
        custom->setChecked(true);
        // The number label comes back blank although the person is still chosen, so the ids must
        // be read from visibleUserIds() and not from the label.
        QCOMPARE(w.get<QLabel>("m_pNumPromptLabel")->text(), QString());
        QCOMPARE(w->visibleUserIds(), QStringList{QStringLiteral("li")});
        // The next selector starts with them; every click opens one more.
        w.get<QPushButton>("focusPeopleBtn")->click();
        w.get<QPushButton>("focusPeopleBtn")->click();
        QCOMPARE(w->openSelectorCount(), 2);
        QCOMPARE(selectorIds(w->openSelectors().last()), QStringList{QStringLiteral("li")});
        // Closing one lets it go; the editor's end takes the other along.
        QPointer<ES_EmployeeSelect> first = w->openSelectors().first();
        QPointer<ES_EmployeeSelect> second = w->openSelectors().last();
        // With two selectors open, closing one must remove just that one; the check that the
        // second pointer is still set guards against clearing the whole list.
        first->close();
        QCOMPARE(w->openSelectorCount(), 1);
        QTRY_VERIFY(!first);
        QVERIFY(second);
        // The editor is deleted while its second selector is still open, which shows that the
        // selector's life is tied to the editor's.
        delete w.w.data();
        QTRY_VERIFY(!second);
    }

    // The windows are made directly instead of through NewPostWindow, and ready() is not called,
    // because waiting for the page would remove the very situation under test.
    void closedBeforeItsPageHasLoaded() {
        // A user who closes the window at once: the page is still loading when it goes.
        for (int kind = 0; kind < 4; ++kind)
            delete new CreateNewPost(kind, WebViewDeps{}, m_stores);
        // There is nothing to compare. The wait runs the event loop so that late page or deletion
        // events arrive, and the test passes if none of them touches an editor already gone.
        QTest::qWait(50);
    }

    // This test needs a kit started differently from the shared one. The old kit is destroyed
    // before the new one is made; a bare assignment would build the second while the first still
    // existed.
    void noDepartmentNoChoice() {
        m_kit.reset();
        m_kit = std::make_unique<PostEditorKit>();
        QVERIFY(m_kit->start(false));
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.get<QRadioButton>("m_pDepartmentRBtn")->isHidden());
    }

    // typed is what the keyboard sends and shown is what the field keeps. In the third row 12345
    // becomes 1234, in the fourth 2a0 becomes 20, and the post then carries exactly the shown
    // number. Without a limit the form still sends a number, 0.
    void signUpLimit_data() {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("number");
        QTest::newRow("no limit, field ignored") << false << QString() << QString() << true << "0";
        QTest::newRow("limit 0 accepted") << true << "0"
                                          << "0" << true << "0";
        QTest::newRow("fifth digit refused") << true << "12345"
                                             << "1234" << true << "1234";
        QTest::newRow("letters refused") << true << "2a0"
                                         << "20" << true << "20";
        QTest::newRow("empty while limited") << true << QString() << QString() << false << QString();
    }

    void signUpLimit() {
        QFETCH(bool, limited);
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        NewPostWindow w(m_stores, 3);
        QVERIFY(w.ready(QStringLiteral("<p>羽毛球</p>")));
        w->show();
        w->setTitle(QStringLiteral("活动"));
        w.get<QRadioButton>(limited ? "limitOptBtn" : "noLimitOptBtn")->setChecked(true);
        QLineEdit* field = w.get<QLineEdit>("limitOptEdit");
        QCOMPARE(!field->isHidden(), limited);
        // Real key presses are needed, because QLineEdit::setText() does not ask the field's
        // validator and would let letters through. In the row without a limit the text is empty,
        // so nothing is typed into the hidden field.
        QTest::keyClicks(field, typed);
        QTEST(field->text(), "shown");
        QCOMPARE(w->submitPost(), sent);
        // An empty field is refused only while the limit is on, and the notice names the range
        // from 0 to 9999, which fits the four digits the field accepts.
        if (!sent) {
            QCOMPARE(m_kit->notices.last(),
                     QStringLiteral("提示|请填写活动报名限制的人数，人数范围为0~9999之间整数。|关闭"));
            return;
        }
        const HttpTestRequest req = m_kit->posts().value(0);
        // Two form values work together: this flag tells a chosen limit of 0 apart from no limit,
        // since both send the number 0.
        QCOMPARE(req.formValue(QStringLiteral("is_activity_limited")), QString(limited ? "1" : "0"));
        QTEST(req.formValue(QStringLiteral("activity_limit_num")), "number");
    }

    void submitButtonThroughAPost() {
        // The delay on the reply leaves time to look at the disabled button and to press the keys
        // a second time while the post is still running.
        m_kit->answerPosts(R"({"result":0,"msg":"ok"})", 300);
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>今天</p>")));
        w->show();
        // Both spies are attached before the submission, so no signal can be missed.
        QSignalSpy refresh(w.w.data(), &CreateNewPost::sigReFresh);
        QSignalSpy closed(w.w.data(), &CreateNewPost::newPostClose);
        QPushButton* submit = w.get<QPushButton>("m_pSubmitPBtn");
        QTest::keyClick(w.w.data(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!submit->isEnabled());
        QCOMPARE(submit->text(), QStringLiteral("提交处理中"));
        QTest::keyClick(w.w.data(), Qt::Key_Return, Qt::ControlModifier); // ignored while it runs
        QTRY_COMPARE(refresh.count(), 1);
        QCOMPARE(closed.count(), 1);
        // After a successful post the window closes by itself, and the question about an
        // unpublished post must not appear although the body has text.
        QVERIFY(m_kit->questions.isEmpty());
        // One request in total proves that the second key press did not queue another post.
        QCOMPARE(m_kit->server.requestCount(), 1);
        QCOMPARE(m_kit->posts().value(0).formValue(QStringLiteral("send_push")), QStringLiteral("0"));
    }

    // A refused post has to leave the editor usable: the server's message is shown, the button
    // returns to its first text, and the window still counts as not submitted, which is why
    // closing it asks again.
    void failedPostKeepsTheTextAndAsksAgain() {
        m_kit->answerPosts(R"({"result":-1,"msg":"服务器忙"})");
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>重要的话</p>")));
        w->show();
        QPushButton* submit = w.get<QPushButton>("m_pSubmitPBtn");
        submit->click();
        QTRY_COMPARE(m_kit->notices.size(), 1);
        QCOMPARE(m_kit->notices.first(), QStringLiteral("提示|新建帖子失败：服务器忙|关闭"));
        QVERIFY(submit->isEnabled());
        QCOMPARE(submit->text(), QStringLiteral("提交"));
        QVERIFY(!w->isSubmitted());
        m_kit->answers = {false};
        // QWidget::close() returns false when the window refuses the close event, which is what
        // declining the question must lead to.
        QVERIFY(!w->close());
        QCOMPARE(m_kit->questions,
                 QStringList{QStringLiteral("新建帖子|帖子还没发布，确定立即关闭吗？|关闭|取消")});
        QVERIFY(w->contentHtml().contains(QStringLiteral("重要的话")));
    }

    // Only the title and the body decide whether the question comes. Options and attachments alone
    // let the window close silently, while a body holding just a non-breaking space already counts
    // as written.
    void closeQuestion_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("withOptionsAndFiles");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing written") << QString() << QString() << false << false << false << true;
        QTest::newRow("only options and files") << QString() << QString() << true << false << false << true;
        QTest::newRow("title, declined")
            << QStringLiteral("标题") << QString() << false << false << true << false;
        QTest::newRow("body of blanks, accepted")
            << QString() << QStringLiteral("<p>&nbsp;</p>") << false << true << true << true;
        QTest::newRow("body, declined")
            << QString() << QStringLiteral("<p>文字</p>") << false << false << true << false;
    }

    void closeQuestion() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, withOptionsAndFiles);
        QFETCH(bool, answer);
        // A vote is used for every row because this kind has the option fields that one row fills
        // in.
        NewPostWindow w(m_stores, 2);
        QVERIFY(w.ready(body));
        w->show();
        if (!title.isEmpty())
            w->setTitle(title);
        QTemporaryDir dir;
        if (withOptionsAndFiles) {
            w.get<QLineEdit>("option_1Edit")->setText(QStringLiteral("A"));
            w->openUploadWindow({postTestFile(dir, QStringLiteral("x.txt"), "x")});
            // The upload has to end before its window is closed, or closing would bring up the
            // question about running uploads.
            QVERIFY(PostEditorKit::uploadsEnded(w->uploadWindow()));
            w->uploadWindow()->close();
            // Makes sure the file really is attached; otherwise the row would pass without testing
            // anything.
            QCOMPARE(w->attachments().size(), 1);
        }
        QSignalSpy closedSpy(w.w.data(), &CreateNewPost::newPostClose);
        m_kit->answers = {answer};
        w->close();
        QTEST(!m_kit->questions.isEmpty(), "asked");
        QTEST(closedSpy.count() == 1, "closed");
    }

    // Follows one upload window through refusal, opening, closing, reopening and submission, in
    // that order; each step builds on the attachments left by the one before.
    void attachments() {
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>附件</p>")));
        QTemporaryDir dir;
        const QString file = postTestFile(dir, QStringLiteral("a.txt"), "x");
        QVERIFY(!file.isEmpty());
        // Folders, missing files and other schemes open nothing.
        w->slotUploadFile({QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(dir.filePath("gone.txt")),
                           QUrl(QStringLiteral("http://x/a.txt"))});
        QVERIFY(!w->uploadWindow());
        w->slotUploadFile({QUrl::fromLocalFile(file)});
        QPointer<UploadAttachmentWidget> first = w->uploadWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("添加附件"));
        QCOMPARE(uploadRowFiles(first), QStringList{file});
        QVERIFY(PostEditorKit::uploadsEnded(first));
        first->close();
        // The editor forgets the window as soon as it closes, while the deletion follows later.
        QVERIFY(!w->uploadWindow());
        QCOMPARE(w.get<QPushButton>("m_pAddAttachPBtn")->text(), QStringLiteral("共1个附件"));
        QTRY_VERIFY(!first); // let go once closed
        // With attachments held the button opens the window again without a file dialog.
        w.get<QPushButton>("m_pAddAttachPBtn")->click();
        UploadAttachmentWidget* second = w->uploadWindow();
        QVERIFY(second);
        // The reopened window is a new object, yet it lists the file uploaded in the first one, so
        // the list is handed over through the editor.
        QCOMPARE(uploadRowIds(second), QStringList{QStringLiteral("res-a.txt")});
        QVERIFY(m_kit->dialogs.isEmpty());
        // A submission closes it; while a file still uploads the user may keep it, and nothing is sent.
        m_kit->answerUploads(1500);
        const QString more = postTestFile(dir, QStringLiteral("b.txt"), "yy");
        w->slotUploadFile({QUrl::fromLocalFile(more)});
        // A further file goes into the window already open instead of opening another.
        QCOMPARE(w->uploadWindow(), second);
        // The refused close stops the whole submission: submitPost() returns false, the upload
        // window stays, and no notice is added, because the user made that choice.
        m_kit->uploadAnswers = {false};
        QVERIFY(!w->submitPost());
        QCOMPARE(m_kit->uploadQuestions,
                 QStringList{QStringLiteral("关闭提示|现在还有文件上传中，确认关闭?")});
        QCOMPARE(w->uploadWindow(), second);
        QVERIFY(m_kit->notices.isEmpty());
        QVERIFY(PostEditorKit::uploadsEnded(second));
        QVERIFY(w->submitPost());
        // The ids follow the order of adding, across both windows. The extra parentheses keep the
        // preprocessor from taking the comma inside the braces as a separator of macro arguments.
        QCOMPARE(postFormValues(m_kit->posts().value(0), QStringLiteral("res_id")),
                 (QStringList{"res-a.txt", "res-b.txt"}));
    }

    void addButtonAsksForFilesFirst() {
        NewPostWindow w(m_stores, 0);
        QVERIFY(w.ready());
        // An empty list plays a user who cancels the file dialog, after which no upload window may
        // open.
        m_kit->filesToChoose.clear();
        w.get<QPushButton>("m_pAddAttachPBtn")->click();
        QCOMPARE(m_kit->dialogs, QStringList{QStringLiteral("打开文件|All Files (*.*)")});
        QVERIFY(!w->uploadWindow());
        QTemporaryDir dir;
        const QString file = postTestFile(dir, QStringLiteral("plan.xlsx"), "PK");
        m_kit->filesToChoose = QStringList{file};
        w.get<QPushButton>("m_pAddAttachPBtn")->click();
        QVERIFY(w->uploadWindow());
        QCOMPARE(uploadRowFiles(w->uploadWindow()), QStringList{file});
        // The folder of the last chosen file is remembered with a slash at its end, which
        // QTemporaryDir::path() does not have.
        QCOMPARE(getOpenFilePath(), dir.path() + QLatin1Char('/'));
    }

    // The limit counts bytes of UTF-8, and the text is cut only between whole characters. In the
    // emoji row, a takes 1 byte and the emoji 4, so with a limit of 4 just the a fits; the whole
    // text needs 1 + 4 + 1 = 6.
    void leftUtf8BytesCountsEncodedBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("left");
        QTest::newRow("zero") << QStringLiteral("abc") << 0 << QString();
        QTest::newRow("ascii") << QStringLiteral("abc") << 2 << QStringLiteral("ab");
        QTest::newRow("a Chinese character is three") << QStringLiteral("李娜") << 5 << QStringLiteral("李");
        QTest::newRow("an emoji is four, never half") << QStringLiteral("a😀b") << 4 << QStringLiteral("a");
        QTest::newRow("all fits") << QStringLiteral("a😀b") << 6 << QStringLiteral("a😀b");
    }

    void leftUtf8BytesCountsEncodedBytes() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QTEST(leftUtf8Bytes(text, bytes), "left");
    }
};

// Makes the main function with a QApplication, which the widgets need. The generated file included
// after it is required because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(tst_CreateNewPost)
#include "tst_CreateNewPost.moc"
