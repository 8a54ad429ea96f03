// The culture wish editor with its controller on fake requests, the tag picker's entry parsing
// and edits, the free-SMS dialogs, the feedback window and the contact-us dialog. Pictures of
// each go to build/screenshots/tools/.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "tools/AddTags.h"
#include "tools/Advice.h"
#include "tools/CationFrame.h"
#include "tools/ConnectUsWin.h"
#include "tools/PresidentWishes.h"
#include "tools/SMSPromptDialog.h"
#include "tools/SendSMSDialog.h"
#include "tools/TagExist.h"
#include "tools/TagToAdd.h"
#include "tools/ToolsHooks.h"
#include "tools/Widget_PresidentWishes.h"
#include "ToolsTestKit.h"

namespace {
// Culture-wish and feedback requests answered by the test.
struct FakeRequests {
    std::function<void(int, const QList<CultureWishItem>&)> fetched;
    std::function<void(int)> published;
    std::function<void(int)> advised;
    QStringList sent;
    int fetches = 0;

    FakeRequests()
    {
        ToolsHooks& h = ToolsHooks::instance();
        h.fetchCultureWishes = [this](std::function<void(int, const QList<CultureWishItem>&)> done) -> QObject* {
            ++fetches;
            fetched = done;
            return new QObject;
        };
        h.publishCultureWish = [this](const QString& c, const QString& n, const QString& j,
                                      std::function<void(int)> done) -> QObject* {
            sent << c + QLatin1Char('|') + n + QLatin1Char('|') + j;
            published = done;
            return new QObject;
        };
        h.sendAdvice = [this](const QString& html, std::function<void(int)> done) -> QObject* {
            sent << html;
            advised = done;
            return new QObject;
        };
    }
    ~FakeRequests() { ToolsHooks::instance() = ToolsHooks(); }
};

QString repeatChars(int n) { return QString(n, QChar(0x5B57)); }
} // namespace

class tst_SmallDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setApiUserId(QStringLiteral("u-test"));
        setUserId(QStringLiteral("u-test"));
        setUserName(QStringLiteral("李娜"));
    }

    void wishIsKeptWithinThirty_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursorAfter");
        const QString t29 = repeatChars(29);
        QTest::newRow("31st at the end") << t29 + "a" << 30 << "b" << t29 + "a" << 30;
        QTest::newRow("31st in the middle") << repeatChars(30) << 10 << "x" << repeatChars(30) << 10;
        QTest::newRow("paste 10 into 25") << repeatChars(25) << 25 << "0123456789" << repeatChars(25) + "01234" << 30;
    }
    void wishIsKeptWithinThirty()
    {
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
        edit->setTextCursor(c);
        edit->textCursor().insertText(typed);
        QCOMPARE(edit->toPlainText(), expected);
        QCOMPARE(edit->textCursor().position(), cursorAfter);
        QCOMPARE(w.form().pw_wnumbers_label->text(), QStringLiteral("%1/30字").arg(expected.size()));
    }

    void longStoredWishKeepsItsFirstThirty()
    {
        PreWishesAttr attr;
        attr.content = QStringLiteral("0123456789") + repeatChars(25);
        Widget_PresidentWishes w(attr);
        QCOMPARE(w.form().pw_pwcontent_textEdit->toPlainText(), attr.content.left(30));
        QCOMPARE(w.form().pw_wnumbers_label->text(), QStringLiteral("30/30字"));
    }

    void failedOrEmptyFetchOpensTheDefault_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("items");
        QTest::newRow("empty list") << 0 << 0;
        QTest::newRow("failure") << 1 << 1;
    }
    void failedOrEmptyFetchOpensTheDefault()
    {
        QFETCH(int, result);
        QFETCH(int, items);
        FakeRequests fake;
        PresidentWishes controller;
        QVERIFY(!controller.window());
        controller.raiseWindow(); // nothing while fetching
        QList<CultureWishItem> wishes;
        for (int i = 0; i < items; ++i)
            wishes << CultureWishItem{QStringLiteral("w"), QStringLiteral("存储的寄语"), QStringLiteral("张伟"), QString()};
        fake.fetched(result, wishes);
        Widget_PresidentWishes* w = controller.window();
        QVERIFY(w);
        QCOMPARE(w->form().pw_pwcontent_textEdit->toPlainText(), PresidentWishes::defaultContent());
        QCOMPARE(w->form().pw_wnumbers_label->text(), QStringLiteral("14/30字"));
        QVERIFY(!w->form().pw_showname_checkBox->isChecked());
        QVERIFY(!w->form().pw_showduty_checkBox->isChecked());
        QVERIFY(w->form().pw_showname_lineEdit->isHidden());
        QVERIFY(w->form().pw_showduty_lineEdit->isHidden());
        QVERIFY(w->form().pw_remind_checkBox->isHidden());
    }

    void publishSendsOnlyTheShownSignature()
    {
        FakeRequests fake;
        PresidentWishes controller;
        QSignalSpy finished(&controller, &PresidentWishes::sig_finished);
        fake.fetched(0, {CultureWishItem{QStringLiteral("w1"), QStringLiteral("客户第一"), QStringLiteral("张伟"), QString()}});
        Widget_PresidentWishes* w = controller.window();
        QVERIFY(w->form().pw_showname_checkBox->isChecked());
        QCOMPARE(w->form().pw_showname_lineEdit->text(), QStringLiteral("张伟"));
        QVERIFY(!w->form().pw_showduty_checkBox->isChecked());
        QVERIFY(w->form().pw_showduty_lineEdit->isHidden());
        w->show();
        QVERIFY(saveShot(w, "tools", QStringLiteral("culture_wish")));
        w->form().pw_showduty_lineEdit->setText(QStringLiteral("总经理"));
        w->form().pw_submit_pushButton->click();
        QCOMPARE(fake.sent, QStringList{QStringLiteral("客户第一|张伟|")});
        QVERIFY(!w->form().pw_submit_pushButton->isEnabled());
        PromptRecorder prompts;
        fake.published(3);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("修改文化寄语错误")});
        QCOMPARE(finished.count(), 1);
    }

    void emptiedWishDisablesTheSignature()
    {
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
        const auto sent = submitted.first().first().value<PreWishesAttr>();
        QCOMPARE(sent.content, QString());
        QCOMPARE(sent.name, QString()); // the box was disabled
    }

    void tagEntryParsing_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("lineAfter");
        QTest::newRow("duplicates across both commas")
            << QStringList{QStringLiteral("a,b，a"), QStringLiteral("b")} << QStringList{"a", "b"} << QStringList{} << "";
        QTest::newRow("built-in name with blanks") << QStringList{QStringLiteral("  安卓研发 ，测试")}
                                                   << QStringList{QStringLiteral("安卓研发"), QStringLiteral("测试")}
                                                   << QStringList{QStringLiteral("安卓研发")} << "";
        QTest::newRow("only commas and blanks") << QStringList{QStringLiteral(" , ，  ,")} << QStringList{} << QStringList{} << "";
    }
    void tagEntryParsing()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, pending);
        QFETCH(QStringList, checked);
        QFETCH(QString, lineAfter);
        AddTags tags({}, {});
        for (const QString& e : entries) {
            tags.form().tags_lineEdit->setText(e);
            tags.on_tags_lineEdit_returnPressed();
        }
        QStringList names;
        for (TagToAdd* t : tags.tagsToAdd())
            names << t->tagName();
        std::sort(names.begin(), names.end());
        std::sort(pending.begin(), pending.end());
        QCOMPARE(names, pending);
        QStringList ticks;
        for (TagExist* e : tags.existTags())
            if (e->isChecked())
                ticks << e->tagName();
        QCOMPARE(ticks, checked);
        QCOMPARE(tags.form().tags_lineEdit->text(), lineAfter);
    }

    void tagEditsAndResult()
    {
        AddTags tags({{QStringLiteral("t9"), QStringLiteral("产品设计")}}, {QStringLiteral(" 设计评审 "), QString()});
        QCOMPARE(tags.tagsToAdd().size(), 2);
        QVERIFY(tags.existTags().at(0)->isChecked());
        QSignalSpy confirmed(&tags, &AddTags::sigAddTagsConfirm);
        QSignalSpy closed(&tags, &AddTags::sigClosed);
        // Renaming the identified tag drops its identifier and moves the built-in tick.
        TagToAdd* design = tags.tagsToAdd().at(0);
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
        QVERIFY(confirmed.first().at(0).value<TagMap>().isEmpty());
        QCOMPARE(confirmed.first().at(1).toStringList(), QStringList{QStringLiteral("设计评审")});
        QCOMPARE(closed.count(), 1);
    }

    void clearingATagRemovesItAndItsTick()
    {
        AddTags tags({}, {QStringLiteral("IOS研发")});
        QVERIFY(tags.existTags().at(1)->isChecked());
        TagToAdd* t = tags.tagsToAdd().first();
        t->lineEdit()->clear();
        t->on_lineEdit_editingFinished();
        QCOMPARE(tags.tagsToAdd().size(), 0);
        QVERIFY(!tags.existTags().at(1)->isChecked());
    }

    void smsText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward") << 1 << QStringLiteral("会议改到三点") << QStringLiteral("李娜:会议改到三点");
        QTest::newRow("reminder") << 2 << QString() << QStringLiteral("李娜提醒您查看阔文消息。");
    }
    void smsText()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        SendSMSDialog d(type);
        d.setTarget(QStringLiteral("not-in-store"), content);
        // No record of the partner: no number, no mobile client, so the web address follows.
        QVERIFY(d.form().ssmsd_numberlineEdit->text().isEmpty());
        QCOMPARE(d.form().ssmsd_bindphoneremindLabel->text(), QStringLiteral("对方尚未绑定手机号码！"));
        QCOMPARE(d.smsText(), expected + QStringLiteral("\n了解更多：") + SendSMSDialog::siteAddress());
        QCOMPARE(d.form().ssmsd_strongremindLabel->isVisibleTo(&d), type == 2);
        QCOMPARE(d.form().ssmsd_explainLabel->isVisibleTo(&d), type == 1);
        if (type == 2)
            QCOMPARE(d.form().ssmsd_strongremindLabel->text(),
                     QStringLiteral("将发送一条提醒，内容为\"李娜提醒您查看阔文消息。\"到以下手机号码"));
        d.show();
        QVERIFY(saveShot(&d, "tools", QStringLiteral("send_sms_%1").arg(type)));
    }

    void smsResults_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("sent") << true << QStringLiteral("成功") << QStringList{} << QStringList{}
                              << QStringList{QStringLiteral("发送免费短信成功|2")};
        QTest::newRow("one number refused")
            << true << QStringLiteral("成功") << QStringList{QStringLiteral("短信发送失败：手机号不正确")}
            << QStringList{QStringLiteral("短信发送失败：手机号不正确")} << QStringList{};
        QTest::newRow("refused") << false << QStringLiteral("今天的5条免费短信已用完") << QStringList{}
                                 << QStringList{QStringLiteral("今天的5条免费短信已用完")} << QStringList{};
    }
    void smsResults()
    {
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, notices);
        PromptRecorder prompts;
        auto* d = new SendSMSDialog(1);
        d->setAttribute(Qt::WA_DeleteOnClose);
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

    void smsPromptStoresTheChoice_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::newRow("ticked") << true;
        QTest::newRow("left") << false;
    }
    void smsPromptStoresTheChoice()
    {
        QFETCH(bool, tick);
        setShowSmsPrompt(true);
        SMSPromptDialog d;
        QVERIFY(!d.promptCheckBox()->isChecked());
        d.show();
        QVERIFY(saveShot(&d, "tools", QStringLiteral("sms_prompt")));
        d.promptCheckBox()->setChecked(tick);
        d.promptButton()->click();
        QCOMPARE(getShowSmsPrompt(), !tick);
        QSettings s(userFilePath(1), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("IsShowSmsPrompt")).toBool(), !tick);
    }

    void feedbackSendsOrKeepsTheText()
    {
        FakeRequests fake;
        PromptRecorder prompts;
        auto* w = new Advice;
        QPointer<Advice> alive(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QString html;
        w->readHtml = [&html] { return html; };
        w->show();
        QVERIFY(!w->isMaximized());
        w->on_commit_btn_clicked();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("内容不能为空！")});
        QVERIFY(fake.sent.isEmpty());
        html = QStringLiteral("<p>任务列表滚动时卡顿</p>");
        w->on_commit_btn_clicked();
        QCOMPARE(fake.sent, QStringList{html});
        QVERIFY(!w->form().commit_btn->isEnabled());
        fake.advised(2);
        QCOMPARE(prompts.texts().last(), QStringLiteral("提交失败！"));
        QVERIFY(w->form().commit_btn->isEnabled());
        QVERIFY(saveShot(w, "tools", QStringLiteral("advice")));
        w->on_commit_btn_clicked();
        fake.advised(0);
        QVERIFY(prompts.texts().last().startsWith(QStringLiteral("提交成功！")));
        QVERIFY(!prompts.boxes.last().hasParent);
        QTRY_VERIFY(!alive);
    }

    void contactUsMailLinkAndClose()
    {
        PromptRecorder prompts;
        ConnectUsWin w;
        w.show();
        QVERIFY(saveShot(&w, "tools", QStringLiteral("contact_us")));
        QTest::mouseClick(w.linkLabel(), Qt::LeftButton);
        QCOMPARE(prompts.urls, QStringList{QStringLiteral("mailto:") + ConnectUsWin::supportMail()});
        QVERIFY(w.isVisible());
        QVERIFY(!w.mask().contains(QPoint(0, 0)));
        QVERIFY(w.mask().contains(QPoint(210, 150)));
        QTest::mouseClick(w.caption()->closeButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(tst_SmallDialogs)
#include "tst_SmallDialogs.moc"
