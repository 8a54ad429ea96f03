// The colleague-circle editor on a stand-in editor page with the real upload window and people
// selector: each kind's window, option rows up to 30 with renumbering, the texts taken from the
// body (summary, preview image, title), the sign-up limit, who may see the post, the one reused
// selector, the submit button through a post, and the close question also after a failure.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebFrame>
#include <QtTest>

#include "PostEditorTest.h"
#include "posts/ActPostNew.h"
#include "posts/CreateColleagueCircle.h"
#include "posts/OptionCell.h"
#include "posts/PostPreviewImage.h"

namespace {
using CircleWindow = PostEditorWindow<CreateColleagueCircle>;

// Turns the rows into text that one comparison can check: the prompt, plus an x when the row
// offers its delete button. isHidden() is used because it also answers correctly in a window that
// was never shown, as in optionRows, where isVisible() would be false for every button.
QStringList circlePrompts(const CreateColleagueCircle* w) {
    QStringList out;
    for (const OptionCell* c : w->optionCells())
        out << c->optionPrompt() + (c->deleteButton()->isHidden() ? QString() : QStringLiteral("x"));
    return out;
}
} // namespace

// The base class supplies the stores and m_kit. The kit keeps notices and questions as text in the
// form title|text|buttons, and answers holds the replies given to questions. Many tests read the
// first post or notice, so they count on a kit that is empty when the row begins.
class tst_CreateColleagueCircle : public PostEditorTest {
    Q_OBJECT

private slots:
    void eachKindShowsItsControls_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("signUp");
        QTest::newRow("share") << 0 << "m_pNewNothingPBtn" << QStringList() << false;
        QTest::newRow("notice") << 1 << "m_pCompanyPostPBtn" << QStringList() << false;
        QTest::newRow("vote: two fixed rows")
            << 2 << "m_pVotePBtn" << QStringList{"选项1：", "选项2："} << false;
        QTest::newRow("activity") << 3 << "m_pEnterNamePBtn" << QStringList() << true;
        // Kind 9 matches none of the four. The empty badge equals no button name, so all four
        // badges must be hidden, with no option rows and no sign-up part.
        QTest::newRow("unknown") << 9 << "" << QStringList() << false;
    }

    void eachKindShowsItsControls() {
        QFETCH(int, kind);
        QFETCH(QString, badge);
        CircleWindow w(m_stores, kind);
        QVERIFY(w.ready());
        w->show();
        // Checks all four badges for each kind, so one left visible from another kind fails as
        // well as one missing.
        for (const char* name :
             {"m_pNewNothingPBtn", "m_pCompanyPostPBtn", "m_pVotePBtn", "m_pEnterNamePBtn"})
            QCOMPARE(!w.get<QPushButton>(name)->isHidden(), badge == QLatin1String(name));
        // The name goes along as the message, since a bare failure in a loop would not tell which
        // button has lost its icon.
        for (const char* name : {"m_pNewNothingPBtn", "m_pCompanyPostPBtn", "m_pVotePBtn", "m_pEnterNamePBtn",
                                 "m_pAddAttachPBtn", "m_pAddOptPBtn"})
            QVERIFY2(!w.get<QPushButton>(name)->icon().isNull(), name);
        QTEST(circlePrompts(w.w), "rows");
        QCOMPARE(!w.get<QWidget>("m_pOptionsFrame")->isHidden(), kind == 2);
        QTEST(!w.get<QWidget>("m_pEnterNameFrame")->isHidden(), "signUp");
        if (kind == 2)
            QVERIFY(w.get<QRadioButton>("m_pRadioPBrn")->isChecked());
        if (kind == 3)
            QVERIFY(w.get<QRadioButton>("m_pNoLimitRBtn")->isChecked());
        // The starting state is the same for every kind: visible to the company, no people part,
        // limit field hidden even for an activity, and no push.
        QVERIFY(w.get<QRadioButton>("m_pCompanyRBtn")->isChecked());
        QVERIFY(w.get<QWidget>("m_pAddUserFrame")->isHidden());
        QVERIFY(w.get<QWidget>("m_pLimitLEdit")->isHidden());
        // The editor starts with the push off although a default ActPostNewReq has it on, so the
        // window has to set the field itself. requestOfEachKind sees the result as send_push "0".
        QVERIFY(!w.get<QCheckBox>("m_pSendNoticeCkBox")->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("新建同事圈"));
        QCOMPARE(w.get<QPushButton>("m_pAddAttachPBtn")->text(), QStringLiteral("添加附件...."));
    }

    void optionRows() {
        CircleWindow w(m_stores, 2);
        QVERIFY(w.ready());
        QPushButton* add = w.get<QPushButton>("m_pAddOptPBtn");
        // A vote starts with two rows, so 28 clicks bring it to exactly 30, the last number
        // allowed.
        for (int i = 0; i < 28; ++i)
            add->click();
        QCOMPARE(w->optionCells().size(), 30);
        QCOMPARE(w->optionCells().last()->optionPrompt(), QStringLiteral("选项30："));
        // The 31st row is refused with one notice, and the list stays as it was.
        add->click();
        QCOMPARE(w->optionCells().size(), 30);
        QCOMPARE(m_kit->notices,
                 QStringList{QStringLiteral("提示|超出最大限制，您最多只能添加30个选项！|确定")});

        // Emits the row's own signal in place of a click on its button. The rows are still empty,
        // and an empty row goes without a question, which the check after the loop confirms.
        while (w->optionCells().size() > 5)
            emit w->optionCells().last()->sigDeleteOptionCell();
        QVERIFY(m_kit->questions.isEmpty());
        OptionCell* third = w->optionCells().at(2);
        // A row with text is deleted only after a question. The text has 40 characters and the
        // question quotes the first 30, so a long option cannot blow up the box.
        third->contentEdit()->setText(QString(40, QLatin1Char('z')));
        // The first answer is no: the row must survive with the count still at 5, which also keeps
        // the pointer valid for the second try.
        m_kit->answers = {false};
        emit third->sigDeleteOptionCell();
        QCOMPARE(w->optionCells().size(), 5);
        QCOMPARE(
            m_kit->questions.last(),
            QStringLiteral("新建同事圈|确定删除该选项：%1|删除|取消").arg(QString(30, QLatin1Char('z'))));
        // This time the deletion goes through, and third must not be used afterwards. The old rows
        // 4 and 5 move up and are renumbered 3 and 4, while the first two stay without a delete
        // button.
        emit third->sigDeleteOptionCell();
        QCOMPARE(circlePrompts(w.w), (QStringList{"选项1：", "选项2：", "选项3：x", "选项4：x"}));
    }

    void textsFromTheBody_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("theme");
        const QString t250(250, QLatin1Char('t'));
        // The summary is cut to 200 characters plus three dots, the title to 120 without dots.
        QTest::newRow("250 characters")
            << QStringLiteral("<p>%1</p>").arg(t250) << QString(200, QLatin1Char('t')) + "..." << QString()
            << QString(120, QLatin1Char('t'));
        // A cut summary is itself 200 + 3 = 203 characters long, so a text of that length is kept
        // whole. The title is still cut at 120.
        const QString t203(203, QLatin1Char('t'));
        QTest::newRow("203 characters whole")
            << QStringLiteral("<p>%1</p>").arg(t203) << t203 << QString() << QString(120, QLatin1Char('t'));
        // The two paragraphs are joined with nothing between them, in the summary and in the title
        // alike.
        QTest::newRow("line breaks removed") << QStringLiteral("<p>上</p><p>下</p>") << QStringLiteral("上下")
                                             << QString() << QStringLiteral("上下");
        // Each image leaves the mark [图片] in the texts, while only the first one gives the preview
        // address. Capital letters and an attribute before the source must not matter.
        QTest::newRow("first of two images")
            << QStringLiteral(
                   "<p>图<IMG alt=\"a\" SRC=\"http://img/1.png\">和<img src=\"http://img/2.png\"></p>")
            << QStringLiteral("图[图片]和[图片]") << QStringLiteral("http://img/1.png")
            << QStringLiteral("图[图片]和[图片]");
    }

    void textsFromTheBody() {
        QFETCH(QString, html);
        CircleWindow w(m_stores, 0);
        QVERIFY(w.ready(html));
        QTEST(w->buildSummary(), "summary");
        QTEST(w->getPreviewImage(), "preview");
        // Called directly in place of a real loss of focus. With the title still empty, this step
        // fills it from the body.
        w->slotContentEditFocusOut();
        QTEST(w->title(), "theme");
        // A title the user typed must survive the next loss of focus, so the slot may fill only an
        // empty field.
        w->themeEdit()->setText(QStringLiteral("我的"));
        w->slotContentEditFocusOut();
        QCOMPARE(w->title(), QStringLiteral("我的"));
    }

    // These rows go straight to the scanner with raw text. In an editor page the browser engine
    // could tidy up the markup first, and odd forms such as an unclosed tag might never reach it.
    void previewImageScan_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("src");
        QTest::newRow("none") << QStringLiteral("<p>x</p>") << QString();
        QTest::newRow("spaces around =")
            << QStringLiteral("<img  src = \"a.png\" >") << QStringLiteral("a.png");
        // An image without a source does not end the search; the next tag is tried.
        QTest::newRow("img without src, then one")
            << QStringLiteral("<img alt=\"x\"><img src=\"b.png\">") << QStringLiteral("b.png");
        // The name is matched without looking at what stands before it, so data-src gives c.png
        // and the real src after it is not reached.
        QTest::newRow("data-src counts as src")
            << QStringLiteral("<img data-src=\"c.png\" src=\"d.png\">") << QStringLiteral("c.png");
        QTest::newRow("single quotes do not") << QStringLiteral("<img src='e.png'>") << QString();
        // The source is complete here but the closing > is missing, and without it the tag does
        // not count.
        QTest::newRow("unclosed tag") << QStringLiteral("<img src=\"f.png\"") << QString();
        // 20000 openings of 5 characters make 100000 characters without a single >. The scan has
        // to come back with nothing, so a pattern that runs on to the end from each opening would
        // make this row very slow.
        QTest::newRow("many unclosed") << QStringLiteral("<img ").repeated(20000) << QString();
    }

    void previewImageScan() {
        QFETCH(QString, html);
        QTEST(PostPreviewImage::firstImageSource(html), "src");
    }

    void requestOfEachKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("postType");
        // For the vote these texts are both typed in and expected back. The other kinds expect no
        // item.detail at all.
        QTest::addColumn<QStringList>("items");
        QTest::newRow("share: no options, not limited") << 0 << "DEF" << QStringList();
        QTest::newRow("notice") << 1 << "NOTICE" << QStringList();
        QTest::newRow("vote") << 2 << "VOTE" << QStringList{"A", "B", "C"};
    }

    void requestOfEachKind() {
        QFETCH(int, kind);
        QFETCH(QStringList, items);
        CircleWindow w(m_stores, kind);
        QVERIFY(w.ready(QStringLiteral("<p>正文<img src=\"http://img/p.png\"></p>")));
        // The blanks at both ends are deliberate: the title must reach the server untrimmed.
        w->themeEdit()->setText(QStringLiteral(" Q3 OKR 复盘 "));
        if (kind == 2) {
            // A vote has only two rows at first, so the third text needs one more before at(2) is
            // valid.
            w.get<QPushButton>("m_pAddOptPBtn")->click();
            for (int i = 0; i < 3; ++i)
                w->optionCells().at(i)->contentEdit()->setText(items.at(i));
        }
        QVERIFY(w->submitPost());
        // value(0) gives an empty request when nothing was sent, so the comparisons below fail
        // cleanly where first() would assert.
        const HttpTestRequest sent = m_kit->posts().value(0);
        QTEST(sent.formValue(QStringLiteral("post_type")), "postType");
        // The key repeats once per option, so all its values are collected and compared in order.
        QCOMPARE(postFormValues(sent, QStringLiteral("item.detail")), items);
        QCOMPARE(sent.formValue(QStringLiteral("name")), QStringLiteral(" Q3 OKR 复盘 ")); // as typed
        QCOMPARE(sent.formValue(QStringLiteral("preview_image")), QStringLiteral("http://img/p.png"));
        QCOMPARE(sent.formValue(QStringLiteral("is_activity_limited")), QStringLiteral("0"));
        QCOMPARE(sent.formValue(QStringLiteral("activity_limit_num")), QStringLiteral("0"));
        QCOMPARE(sent.formValue(QStringLiteral("send_push")), QStringLiteral("0"));
        QCOMPARE(sent.formValue(QStringLiteral("open_type")), QStringLiteral("0"));
        // Without options the form has no vote_type, which reads as empty text here. Only the vote
        // sends RADIO, its preselected choice.
        QCOMPARE(sent.formValue(QStringLiteral("vote_type")), QString(kind == 2 ? "RADIO" : ""));
    }

    void refusals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("notice");
        // Title, body and options share this one text, so the notice does not say which part is
        // missing.
        const QString incomplete = QStringLiteral("新建同事圈|帖子内容填写不完整。请确认后重试。|确定");
        QTest::newRow("no title") << 0 << QString() << QStringLiteral("<p>x</p>") << incomplete;
        QTest::newRow("no body") << 0 << QStringLiteral("t") << QString() << incomplete;
        // Title and body are filled in; it is the vote's two untouched option rows that stop the
        // post.
        QTest::newRow("empty option") << 2 << QStringLiteral("t") << QStringLiteral("<p>x</p>") << incomplete;
        // An empty number is refused, while a typed 0 is accepted, as signUpLimitField shows.
        QTest::newRow("limited without number")
            << 3 << QStringLiteral("t") << QStringLiteral("<p>x</p>")
            << QStringLiteral("新建同事圈|请填写活动报名限制的人数，人数范围为0~9999之间整数。|确定");
    }

    void refusals() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, body);
        CircleWindow w(m_stores, kind);
        QVERIFY(w.ready(body));
        w->show();
        w->themeEdit()->setText(title);
        if (kind == 3)
            w.get<QRadioButton>("m_pLimitRBtn")->setChecked(true);
        // Goes through the button and not submitPost(), because the button's state is part of the
        // check: after a refusal it must be enabled with its normal text, or the user could not
        // try again.
        w.get<QPushButton>("m_pOkPBtn")->click();
        QTEST(m_kit->notices.value(0), "notice");
        QVERIFY(w.get<QPushButton>("m_pOkPBtn")->isEnabled());
        QCOMPARE(w.get<QPushButton>("m_pOkPBtn")->text(), QStringLiteral("提交"));
        // Gives a request sent by mistake time to reach the server before the count is compared
        // with 0.
        QTest::qWait(50);
        QCOMPARE(m_kit->server.requestCount(), 0);
    }

    void signUpLimitField() {
        CircleWindow w(m_stores, 3);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->show();
        w->themeEdit()->setText(QStringLiteral("羽毛球"));
        w.get<QRadioButton>("m_pLimitRBtn")->setChecked(true);
        QLineEdit* field = w.get<QLineEdit>("m_pLimitLEdit");
        QVERIFY(!field->isHidden());
        // The field drops what does not fit while typing: the letter a is ignored, and after 1234
        // the 5 is a fifth digit and has no room. Four digits also keep the number within 9999.
        QTest::keyClicks(field, QStringLiteral("1a2345"));
        QCOMPARE(field->text(), QStringLiteral("1234"));
        // Going back to no limit hides the field and clears it, so an old number cannot return
        // unseen when the limit is chosen again.
        w.get<QRadioButton>("m_pNoLimitRBtn")->setChecked(true);
        QVERIFY(field->isHidden());
        QCOMPARE(field->text(), QString()); // emptied with the choice
        w.get<QRadioButton>("m_pLimitRBtn")->setChecked(true);
        // Zero is a real limit. On the wire its number equals that of an unlimited post, so only
        // is_activity_limited "1" tells the two apart.
        QTest::keyClicks(field, QStringLiteral("0"));
        QVERIFY(w->submitPost());
        const HttpTestRequest sent = m_kit->posts().value(0);
        QCOMPARE(sent.formValue(QStringLiteral("is_activity_limited")), QStringLiteral("1"));
        QCOMPARE(sent.formValue(QStringLiteral("activity_limit_num")), QStringLiteral("0"));
    }

    void visiblePeopleWithOneSelector() {
        CircleWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->show();
        w->themeEdit()->setText(QStringLiteral("t"));
        w.get<QRadioButton>("m_pCustomRBtn")->setChecked(true);
        QVERIFY(!w.get<QWidget>("m_pAddUserFrame")->isHidden());
        QPushButton* add = w.get<QPushButton>("m_pAddVisiblePBtn");
        add->click();
        // A QPointer turns null when its object is deleted, which lets the test follow the
        // selector's end without touching freed memory.
        QPointer<ES_EmployeeSelect> first = w->visibleSelect();
        QVERIFY(first);
        // A second click must not open another selector: the pointer is unchanged and the window
        // still visible.
        add->click(); // the open one comes to the front
        QCOMPARE(w->visibleSelect(), first.data());
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("添加可见人"));
        selectorChoose(first, {QStringLiteral("liu"), QStringLiteral("li")});
        QCOMPARE(w.get<QLabel>("m_pNumPromptLabel")->text(), QStringLiteral("已添加2人"));
        // The editor forgets the selector as soon as the choice is made, but the object itself
        // goes later through the event loop. Hence the plain check here and the waiting one for
        // first.
        QVERIFY(!w->visibleSelect());
        QTRY_VERIFY(!first); // let go with the choice
        add->click();
        QPointer<ES_EmployeeSelect> second = w->visibleSelect();
        QVERIFY(second);
        // The next selector is a new object that starts with the people chosen before, in the same
        // order.
        QCOMPARE(selectorIds(second), (QStringList{"liu", "li"}));
        // Closing without a choice releases the selector too, and must not change the people
        // already held. The request at the end still has both.
        second->close();
        QVERIFY(!w->visibleSelect());
        QTRY_VERIFY(!second);
        // To the whole company and back: the label is empty, the people are still held.
        w.get<QRadioButton>("m_pCompanyRBtn")->setChecked(true);
        w.get<QRadioButton>("m_pCustomRBtn")->setChecked(true);
        QCOMPARE(w.get<QLabel>("m_pNumPromptLabel")->text(), QString());
        QVERIFY(w->submitPost());
        const HttpTestRequest sent = m_kit->posts().value(0);
        // With open type 1 the ids come from the list held by the editor, not from the label,
        // which is empty at this point.
        QCOMPARE(sent.formValue(QStringLiteral("open_type")), QStringLiteral("1"));
        QCOMPARE(postFormValues(sent, QStringLiteral("user_id")), (QStringList{"liu", "li"}));
    }

    // Choosing the department needs no selector: the editor collects the ids itself. The own user
    // is among them, while liu, who can be picked in the selector test, is not.
    void departmentSendsEveryoneBelowIt() {
        CircleWindow w(m_stores, 1);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->themeEdit()->setText(QStringLiteral("公告"));
        w.get<QRadioButton>("m_pDepartmentRBtn")->setChecked(true);
        QVERIFY(w->submitPost());
        QStringList ids = postFormValues(m_kit->posts().value(0), QStringLiteral("user_id"));
        // Sorted because only the set of people matters here, not the order in which the tree was
        // walked.
        ids.sort();
        QCOMPARE(ids, (QStringList{"li", "me", "wang", "zhao"}));
    }

    void submitButtonAndResult() {
        // The delay keeps the post under way for a while, so that the busy state exists to be
        // looked at.
        m_kit->answerPosts(R"({"result":0})", 300);
        CircleWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->show();
        w->themeEdit()->setText(QStringLiteral("t"));
        QSignalSpy closed(w.w.data(), &CreateColleagueCircle::sigCloseCircleWin);
        QSignalSpy updated(w.w.data(), &CreateColleagueCircle::sigUpdateCircle);
        QPushButton* ok = w.get<QPushButton>("m_pOkPBtn");
        ok->click();
        // Read straight after the click, before an answer can end the post. The disabled button is
        // what keeps a second click from posting twice.
        QVERIFY(!ok->isEnabled());
        QCOMPARE(ok->text(), QStringLiteral("正在提交中"));
        QVERIFY(w->action());
        // Waits for the answer. By the time the update signal is seen, the close signal must have
        // come too, exactly once.
        QTRY_COMPARE(updated.count(), 1);
        QCOMPARE(closed.count(), 1);
        // Title and body are still filled in, yet a published post must close without the question
        // about unsaved work.
        QVERIFY(m_kit->questions.isEmpty());
        QVERIFY(!w->action());
    }

    void failureKeepsTheWindowAndAsksOnClose() {
        m_kit->answerPosts(R"({"result":2,"msg":"标题重复"})");
        CircleWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        w->show();
        w->themeEdit()->setText(QStringLiteral("t"));
        w.get<QPushButton>("m_pOkPBtn")->click();
        QTRY_COMPARE(m_kit->notices.size(), 1);
        // The server's message is put into the editor's own sentence, so the user learns the
        // reason.
        QCOMPARE(m_kit->notices.first(), QStringLiteral("提示|新建同事圈失败：标题重复|确定"));
        QVERIFY(w.get<QPushButton>("m_pOkPBtn")->isEnabled());
        // Answering no must stop the close, and close() then returns false. A failed post still
        // counts as unpublished, so the question has to appear just as before the attempt.
        m_kit->answers = {false};
        QVERIFY(!w->close());
        QCOMPARE(m_kit->questions,
                 QStringList{QStringLiteral("新建同事圈|帖子还没发布，确定立即关闭吗？|关闭|取消")});
    }

    void closeQuestion_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("asked");
        QTest::newRow("empty") << QString() << QString() << false;
        // A single blank is enough to be asked, since the title is not trimmed for this check.
        QTest::newRow("a blank title counts") << QStringLiteral(" ") << QString() << true;
        QTest::newRow("body") << QString() << QStringLiteral("<p>x</p>") << true;
    }

    void closeQuestion() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        CircleWindow w(m_stores, 0);
        QVERIFY(w.ready(body));
        w->show();
        w->themeEdit()->setText(title);
        QSignalSpy closed(w.w.data(), &CreateColleagueCircle::sigCloseCircleWin);
        // Prepared for every row, but used only where a question appears. The empty editor closes
        // without one.
        m_kit->answers = {true};
        w->close();
        QTEST(!m_kit->questions.isEmpty(), "asked");
        // The close signal comes once on either path, with or without the question.
        QCOMPARE(closed.count(), 1);
    }

    void attachmentsAndDrops() {
        CircleWindow w(m_stores, 0);
        QVERIFY(w.ready(QStringLiteral("<p>x</p>")));
        QTemporaryDir dir;
        const QString file = postTestFile(dir, QStringLiteral("b.pdf"), "%PDF");
        QVERIFY(!file.isEmpty());
        // A folder and a file that does not exist: neither can be uploaded, so the drop must not
        // even open the upload window.
        w->slotEditDargAndDropFile(
            {QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(dir.filePath("no.pdf"))});
        QVERIFY(!w->uploadWindow());
        // Takes the place of the file dialog's result, so the click below runs through without a
        // user.
        m_kit->filesToChoose = QStringList{file};
        w.get<QPushButton>("m_pAddAttachPBtn")->click();
        QCOMPARE(m_kit->dialogs, QStringList{QStringLiteral("添加附件|")});
        QPointer<UploadAttachmentWidget> up = w->uploadWindow();
        QVERIFY(up);
        const QString dropped = postTestFile(dir, QStringLiteral("c.pdf"), "%PDF-1");
        // The second file joins the window that is already open: the pointer stays the same and
        // the rows keep the order of adding.
        w->slotEditDargAndDropFile({QUrl::fromLocalFile(dropped)}); // into the open window
        QCOMPARE(w->uploadWindow(), up.data());
        QCOMPARE(uploadRowFiles(up), (QStringList{file, dropped}));
        // Both uploads must have ended before the window is closed, because the button's count of
        // 2 and the ids in the post come from finished files.
        QVERIFY(PostEditorKit::uploadsEnded(up));
        up->close();
        QVERIFY(!w->uploadWindow());
        QCOMPARE(w.get<QPushButton>("m_pAddAttachPBtn")->text(), QStringLiteral("共2个附件"));
        QTRY_VERIFY(!up); // let go once closed
        w->themeEdit()->setText(QStringLiteral("t"));
        // Submitted only after the upload window is gone, which proves that the editor keeps the
        // resource ids itself and does not read them from that window.
        QVERIFY(w->submitPost());
        QCOMPARE(postFormValues(m_kit->posts().value(0), QStringLiteral("res_id")),
                 (QStringList{"res-b.pdf", "res-c.pdf"}));
    }
};

// The windows here are widgets and need a QApplication; QTEST_MAIN creates one when the widgets
// module is in use.
QTEST_MAIN(tst_CreateColleagueCircle)
#include "tst_CreateColleagueCircle.moc"
