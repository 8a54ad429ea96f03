// The account dialogs: the password and login-name checks and what is stored after a change,
// the binding dialog's rules and its 60-second countdown, the authority view's table, and the
// card of another user (its shadow and its fields). Pictures go to build/screenshots/personal/.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "PersonalTestKit.h"
#include "app/Qv_PublicSignal.h"
#include "personal/BindingWidget.h"
#include "personal/ModifyLoginName.h"
#include "personal/ModifyUserPwdWidget.h"
#include "personal/OtherPersonInformation.h"
#include "personal/ViewPermissionsWidget.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/TestStores.h"

// Each test builds a real dialog, fills it through its widgets and lets it talk to m_server, which
// answers with scripted replies. The signed-in identity is process-wide state set once in
// initTestCase, so a test that changes it must put it back. A failed QVERIFY or QCOMPARE returns
// from its function, so later steps there do not run.
class tst_AccountDialogs : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    const QString m_me = QStringLiteral("u-0002");

    // Writes the local database row of the signed-in user. With savePassword false the row holds
    // an empty password. A failed save marks the test as failed but returns only from this helper,
    // so the calling test still runs on.
    void remember(bool savePassword) {
        DBUserInfo u;
        u.userId = m_me;
        u.loginId = QStringLiteral("lina");
        u.name = QStringLiteral("李娜");
        u.isSavePassword = savePassword;
        u.password = savePassword ? QStringLiteral("Old_pass1") : QString();
        QVERIFY(DBManager::instance()->userDb()->saveUser(u));
    }

private slots:
    // The server has to be started before hostAndPort() is read, because the client is pointed at
    // that address. The signal object is created here, with the test as its parent, since
    // cardShowsTheColleague emits through Qv_PublicSignal::instance().
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        new Qv_PublicSignal(this);
        setApiUserId(m_me);
        setUserId(m_me);
        setApiToken(QStringLiteral("token"));
        setLoginName(QStringLiteral("lina"));
    }
    // QtTest runs this before each test function and again before each data row, so requests
    // counted in one row do not add to the next. The two-row password test expects exactly one
    // change request and depends on it.
    void init() { m_server.clear(); }

    void passwordChecks_data() {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // All three fields are wrong here: 5 characters, then 1, then a different 1. Only the
        // message about the old password is expected, so the check starts with that field and
        // stops at the first failure.
        QTest::newRow("old too short, new wrong too") << "12345"
                                                      << "1"
                                                      << "2"
                                                      << "错误：旧密码长度应在6到16位之间"
                                                      << "m_pOldPwdLEdit";
        QTest::newRow("old too long") << QString(17, 'a') << "abcdef"
                                      << "abcdef"
                                      << "错误：旧密码长度应在6到16位之间"
                                      << "m_pOldPwdLEdit";
        QTest::newRow("new too short") << "abcdef"
                                       << "abcde"
                                       << "abcde"
                                       << "错误：新密码长度不能小于6位"
                                       << "m_pNewPwdLEdit";
        QTest::newRow("new too long")
            << "abcdef" << QString(17, 'b') << QString(17, 'b') << "错误：新密码长度不能大于16位"
            << "m_pNewPwdLEdit";
        // Both texts have 7 characters and differ only in the case of the first letter, so the
        // comparison must be case-sensitive.
        QTest::newRow("case differs") << "abcdef"
                                      << "Secret1"
                                      << "secret1"
                                      << "错误：新密码输入不一致"
                                      << "m_pAgainNewPwdLEdit";
        QTest::newRow("spaces pass") << "abcdef"
                                     << "new pass 1"
                                     << "new pass 1"
                                     << ""
                                     << "";
        QTest::newRow("same as old passes") << "abcdef"
                                            << "abcdef"
                                            << "abcdef"
                                            << ""
                                            << "";
    }
    // Calls checkInput() directly instead of clicking OK, so no request is involved. An empty
    // message column means that the input must pass, and a filled one gives the exact list of
    // prompts, which also rules out a second message.
    void passwordChecks() {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FakeDialogPrompts prompts;
        ModifyUserPwdWidget d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // QApplication::focusWidget() is null unless a window of the program is active, so the
        // dialog must be exposed and activated before the focus can be checked.
        d.activateWindow();
        d.form().m_pOldPwdLEdit->setText(old);
        d.form().m_pNewPwdLEdit->setText(fresh);
        d.form().m_pAgainNewPwdLEdit->setText(again);
        QCOMPARE(d.checkInput(), message.isEmpty());
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                         focus);
    }

    void newPasswordIsStoredOnlyWhereTheAccountKeepsIt_data() {
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QString>("stored");
        QTest::newRow("keeps its password") << true << "New_pass2";
        QTest::newRow("does not") << false << "";
    }
    void newPasswordIsStoredOnlyWhereTheAccountKeepsIt() {
        QFETCH(bool, saves);
        QFETCH(QString, stored);
        remember(saves);
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_password.json"),
                        HttpTestReply::json(R"({"result":0})"));
        FakeDialogPrompts prompts;
        ModifyUserPwdWidget d;
        QSignalSpy closed(&d, &ModifyUserPwdWidget::sigCloseWidget);
        d.show();
        d.form().m_pOldPwdLEdit->setText(QStringLiteral("Old_pass1"));
        d.form().m_pNewPwdLEdit->setText(QStringLiteral("New_pass2"));
        d.form().m_pAgainNewPwdLEdit->setText(QStringLiteral("New_pass2"));
        QVERIFY(saveShot(&d, "personal", QStringLiteral("modify_password")));
        d.form().m_pOkPBtn->click();
        // Read straight after the click, before the event loop runs again and the reply can be
        // handled. The button is locked while the request is under way, so a second click cannot
        // send another.
        QVERIFY(!d.form().m_pOkPBtn->isEnabled());
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("密码修改成功")});
        const auto sent = m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_password.json"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().formValue(QStringLiteral("old_password")), QStringLiteral("Old_pass1"));
        QCOMPARE(sent.first().formValue(QStringLiteral("new_password")), QStringLiteral("New_pass2"));
        // The session's password changes in both rows, even where the account does not keep it;
        // only the stored copy differs.
        QCOMPARE(getUserPassword(), QStringLiteral("New_pass2"));
        DBUserInfo row;
        QVERIFY(DBManager::instance()->userDb()->getUserById(m_me, row));
        // New_pass2 is expected for the account that saves and an empty text for the other.
        // QString compares null and empty as equal, so it does not matter which of them the
        // database gives back.
        QCOMPARE(row.password, stored);
        QCOMPARE(row.loginId, QStringLiteral("lina"));
    }

    // The prompt is a fixed prefix followed by the server's msg text. The old password stays in
    // its field and the button comes back, so the entry can be corrected and sent again.
    void serverRefusalKeepsTheFields() {
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_password.json"),
                        HttpTestReply::json(R"({"result":-1,"msg":"原密码不正确"})"));
        FakeDialogPrompts prompts;
        ModifyUserPwdWidget d;
        d.form().m_pOldPwdLEdit->setText(QStringLiteral("Wrong_1"));
        d.form().m_pNewPwdLEdit->setText(QStringLiteral("New_pass2"));
        d.form().m_pAgainNewPwdLEdit->setText(QStringLiteral("New_pass2"));
        d.form().m_pOkPBtn->click();
        QTRY_VERIFY(d.form().m_pOkPBtn->isEnabled());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("修改密码失败：原密码不正确")});
        QCOMPARE(d.form().m_pOldPwdLEdit->text(), QStringLiteral("Wrong_1"));
    }

    // The limits are tried from both sides: 4 and 5, 20 and 21 characters, and for names made of
    // digits alone 10 and 11. An empty message marks a name that passes.
    void loginNameChecks_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("password first") << "12345"
                                        << "abcd"
                                        << "错误：当前登录密码长度应在6到16位之间";
        QTest::newRow("four") << "secret1"
                              << "abcd"
                              << "错误：新登录账号长度不能小于5位";
        QTest::newRow("twenty-one") << "secret1" << QString(21, 'a') << "错误：新登录账号长度不能大于20位";
        QTest::newRow("five") << "secret1"
                              << "abcde"
                              << "";
        QTest::newRow("twenty") << "secret1" << QString(20, 'a') << "";
        // Ten characters lie within the general range of 5 to 20, so this row is refused only by
        // the extra rule for names that consist of digits.
        QTest::newRow("ten digits") << "secret1"
                                    << "1380000000"
                                    << "错误：新登录账号为纯数字组合时长度必须大于或等于11位";
        QTest::newRow("eleven digits") << "secret1"
                                       << "13800000000"
                                       << "";
        QTest::newRow("ten digits and a letter") << "secret1"
                                                 << "1380000000a"
                                                 << "";
    }
    void loginNameChecks() {
        QFETCH(QString, password);
        QFETCH(QString, name);
        QFETCH(QString, message);
        FakeDialogPrompts prompts;
        ModifyLoginName d;
        QCOMPARE(d.form().m_pCurLoginNameLabel->text(), QStringLiteral("lina"));
        d.form().m_pCurPwdLEdit->setText(password);
        d.form().m_pNewLoginNameLEdit->setText(name);
        // The && keeps the name check from running after a failed password check. In the first row
        // both entries are one character too short, yet only the password prompt appears.
        const bool ok = d.checkCurrentPassword() && d.checkNewLoginName();
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Typing key by key meets the field's input filter, whereas setText() is not held back by a
    // validator. From "li na#1" the space and the # are dropped and the other five characters stay
    // in order.
    void loginNameFieldTakesOnlyItsCharacters() {
        ModifyLoginName d;
        QTest::keyClicks(d.form().m_pNewLoginNameLEdit, QStringLiteral("li na#1"));
        QCOMPARE(d.form().m_pNewLoginNameLEdit->text(), QStringLiteral("lina1"));
    }

    void loginNameIsSentWithoutALocalPasswordMatch() {
        // No remembered password for this account: the server decides.
        remember(false);
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_login_name.json"),
                        HttpTestReply::json(R"({"result":0})"));
        FakeDialogPrompts prompts;
        auto* d = new ModifyLoginName;
        // Closing then deletes the dialog, which is why it lives on the heap. The guarded pointer
        // turns null at that moment, so waiting for it proves that the dialog closed by itself
        // after the reply.
        d->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<ModifyLoginName> alive(d);
        d->show();
        QVERIFY(saveShot(d, "personal", QStringLiteral("modify_login_name")));
        QVERIFY2(clippedTextsOf(d).isEmpty(), qPrintable(clippedTextsOf(d)));
        d->form().m_pCurPwdLEdit->setText(QStringLiteral("secret1"));
        d->form().m_pNewLoginNameLEdit->setText(QStringLiteral("lina.li"));
        d->form().m_pOkPBtn->click();
        QTRY_VERIFY(!alive);
        const auto sent = m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_login_name.json"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().formValue(QStringLiteral("password")), QStringLiteral("secret1"));
        QCOMPARE(prompts.notices, QStringList{QStringLiteral("修改登录账号成功|2")});
        QCOMPARE(getLoginName(), QStringLiteral("lina.li"));
        // The login name is shared by the whole process and loginNameChecks expects lina in its
        // label, so the value goes back to what initTestCase set.
        setLoginName(QStringLiteral("lina"));
    }

    void bindingValueRules_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("same mobile") << 0 << "13800000002"
                                     << "此手机号已验证过请输入其他的手机号。";
        QTest::newRow("starts with 16") << 0 << "16800000002"
                                        << "请输入正确的手机号码";
        QTest::newRow("ten digits") << 0 << "1380000000"
                                    << "请输入正确的手机号码";
        QTest::newRow("twelve digits") << 0 << "138000000021"
                                       << "请输入正确的手机号码";
        QTest::newRow("no dot after @") << 1 << "lina@demo"
                                        << "请输入正确的邮箱";
        QTest::newRow("two dots before @") << 1 << "li..na@demo.local"
                                           << "请输入正确的邮箱";
        // Only the capital L differs from the bound address, and it is accepted as a new one, so
        // the comparison with the bound value is case-sensitive.
        QTest::newRow("same mail, other case") << 1 << "Lina@demo.local"
                                               << "";
        QTest::newRow("good mobile") << 0 << "13900000009"
                                     << "";
    }
    void bindingValueRules() {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, message);
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/send_to_mobile.json"),
                        HttpTestReply::json(R"({"result":0})"));
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/send_to_mail.json"),
                        HttpTestReply::json(R"({"result":0})"));
        FakeDialogPrompts prompts;
        BindingWidget d(BindingType(type),
                        type == 0 ? QStringLiteral("13800000002") : QStringLiteral("lina@demo.local"));
        QVERIFY(!d.form().m_pGetSecurityCodePBtn->isEnabled());
        QVERIFY(!d.form().m_pBindingPBtn->isEnabled());
        d.form().m_pBindingMsgLEdit->setText(value);
        QVERIFY(d.form().m_pGetSecurityCodePBtn->isEnabled());
        d.form().m_pGetSecurityCodePBtn->click();
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // This and the button text are read without waiting for the server: an accepted value
        // locks the field and starts the display at 60 with the click itself, while a refused one
        // leaves the field editable and the button text as it was.
        QCOMPARE(d.form().m_pBindingMsgLEdit->isReadOnly(), message.isEmpty());
        QCOMPARE(d.form().m_pGetSecurityCodePBtn->text(),
                 message.isEmpty() ? QStringLiteral("60") : QStringLiteral("获取验证码"));
        if (QByteArray(QTest::currentDataTag()) == "same mail, other case") {
            d.show();
            QVERIFY(saveShot(&d, "personal", QStringLiteral("binding_mail")));
            QVERIFY2(clippedTextsOf(&d).isEmpty(), qPrintable(clippedTextsOf(&d)));
        }
    }

    void countdownRunsSixtySeconds() {
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/send_to_mobile.json"),
                        HttpTestReply::json(R"({"result":0})"));
        BindingWidget d(BindingCellPhone, QString());
        QVERIFY(d.form().m_pPreBindingMsgLabel->isHidden());
        d.show();
        d.form().m_pBindingMsgLEdit->setText(QStringLiteral("13900000009"));
        d.form().m_pGetSecurityCodePBtn->click();
        QVERIFY(d.countdownTimer()->isActive());
        QCOMPARE(d.countdownTimer()->interval(), 1000);
        // The list begins with the text before the first tick, so entry n shows 60 - n seconds:
        // entry 1 is 59 and entry 59 is 1. After 60 ticks it has 61 entries, and the last is the
        // invitation to ask again instead of 0.
        QStringList shown{d.form().m_pGetSecurityCodePBtn->text()};
        // Each tick fires the dialog's own timer, so the test needs no 60 s and still goes
        // through the timer's connection.
        for (int tick = 0; tick < 60; ++tick) {
            // timeout is a private signal of QTimer, so it cannot be emitted from here; calling it
            // by name through the meta-object works. The connected slot runs before the call
            // returns, so the text read next already belongs to this tick.
            QVERIFY(QMetaObject::invokeMethod(d.countdownTimer(), "timeout"));
            shown << d.form().m_pGetSecurityCodePBtn->text();
        }
        QCOMPARE(shown.first(), QStringLiteral("60"));
        QCOMPARE(shown.at(1), QStringLiteral("59"));
        QCOMPARE(shown.at(59), QStringLiteral("1"));
        QCOMPARE(shown.last(), QStringLiteral("重新获取验证码"));
        QVERIFY(!d.countdownTimer()->isActive());
        QVERIFY(!d.form().m_pBindingMsgLEdit->isReadOnly());
        QVERIFY(d.form().m_pGetSecurityCodePBtn->isEnabled());
        QVERIFY(saveShot(&d, "personal", QStringLiteral("binding_phone")));
        QVERIFY2(clippedTextsOf(&d).isEmpty(), qPrintable(clippedTextsOf(&d)));
    }

    // Clicking a disabled button does nothing, so the recorded request also shows that filling the
    // two fields enables the bind button, even when no code was asked for. The prompt is a fixed
    // text and does not repeat the server's msg.
    void failedCheckResetsTheAskButton() {
        m_server.script(QStringLiteral("/qtask/proxy/verify_code/check.json"),
                        HttpTestReply::json(R"({"result":-1,"msg":"验证码不正确"})"));
        FakeDialogPrompts prompts;
        BindingWidget d(BindingMailBox, QStringLiteral("lina@demo.local"));
        d.form().m_pBindingMsgLEdit->setText(QStringLiteral("lina@work.local"));
        d.form().m_pSecurityCodeLEdit->setText(QStringLiteral("000000"));
        d.form().m_pBindingPBtn->click();
        QTRY_COMPARE(prompts.texts(), QStringList{QStringLiteral("邮箱绑定失败")});
        QCOMPARE(d.form().m_pGetSecurityCodePBtn->text(), QStringLiteral("重新获取验证码"));
        QVERIFY(d.form().m_pSecurityCodeLEdit->text().isEmpty());
        QVERIFY(!d.form().m_pBindingPBtn->isEnabled());
        const auto sent = m_server.requestsTo(QStringLiteral("/qtask/proxy/verify_code/check.json"));
        QCOMPARE(sent.first().formValue(QStringLiteral("bind_data")), QStringLiteral("lina@work.local"));
    }

    // The groups have 2, 5 and 1 codes, so the table gets one row per group and as many columns as
    // the largest group needs, 3 by 5. The user's own authorities then fill the row of their model
    // in the order received.
    void authorityTableRowsAndColumns() {
        m_server.script(QStringLiteral("/qtask/api/authority/list.json"),
                        HttpTestReply::json(R"({"result":0,"list":[
            {"model":"A","model_name":"系统管理","list":[{"code":1},{"code":2}]},
            {"model":"B","model_name":"任务管理","list":[{"code":3},{"code":4},{"code":5},{"code":6},{"code":7}]},
            {"model":"C","model_name":"文档中心","list":[{"code":8}]}]})"));
        // Model A appears twice with another model between, so its two summaries must be collected
        // into cells 0 and 1 of the first row. Model Z belongs to no listed group. B has nothing
        // here and shows 无 in its first cell.
        m_server.script(QStringLiteral("/qtask/api/authority/list_by_user.json"),
                        HttpTestReply::json(R"({"result":0,"authorities":[
            {"model":"A","summary":"系统设置"},{"model":"Z","summary":"别处"},{"model":"A","summary":"成员管理"}]})"));
        ViewPermissionsWidget d(m_me);
        QTRY_COMPARE(d.table()->rowCount(), 3);
        QCOMPARE(d.table()->columnCount(), 5);
        QCOMPARE(d.table()->minimumSize(), QSize(600, 180));
        QCOMPARE(d.groupList()->minimumSize(), QSize(150, 180));
        // The rows come with the first reply but the cells with the second, so the test waits for
        // a cell before reading texts. An item is null until it is set.
        QTRY_VERIFY(d.table()->item(1, 0));
        QCOMPARE(d.table()->item(0, 0)->text(), QStringLiteral("系统设置"));
        QCOMPARE(d.table()->item(0, 1)->text(), QStringLiteral("成员管理"));
        QCOMPARE(d.table()->item(1, 0)->text(), QStringLiteral("无"));
        QCOMPARE(d.groupList()->item(2)->text(), QStringLiteral("文档中心"));
        // The id may travel in the query or in the form. Joining both values gives m_me only when
        // exactly one of them carries it.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_by_user.json"))
                         .first()
                         .queryValue(QStringLiteral("user_id")) +
                     m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_by_user.json"))
                         .first()
                         .formValue(QStringLiteral("user_id")),
                 m_me);
        d.show();
        QVERIFY(saveShot(&d, "personal", QStringLiteral("view_permissions")));
    }

    void failedGroupsAskNothingFurther() {
        m_server.script(QStringLiteral("/qtask/api/authority/list.json"),
                        HttpTestReply::json(R"({"result":-1})"));
        FakeDialogPrompts prompts;
        ViewPermissionsWidget d(m_me);
        QTRY_COMPARE(prompts.texts(), QStringList{QStringLiteral("个人权限分组获取失败")});
        // A request that must not come cannot be waited for, so the test allows 50 ms for a stray
        // one to arrive before it looks.
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_by_user.json")).isEmpty());
    }

    // shadowAlpha() counts from 1 and the list from 0, hence n - 1: n = 4 gives 3 and n = 10 gives
    // 150. The first three steps are fully transparent.
    void cardShadowAlphas() {
        const QList<int> expected{0, 0, 0, 3, 15, 30, 46, 65, 90, 150};
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(OtherPersonInformation::shadowAlpha(n), expected.at(n - 1));
    }

    // The card fills itself from two requests, one for the person and one for the authorities, so
    // the name and the button text are waited for separately.
    void cardShowsTheColleague() {
        scriptSignedInUser(m_server, QStringLiteral("u-0001"),
                           {{QStringLiteral("nick_name"), QStringLiteral("张伟")},
                            {QStringLiteral("sex"), 2},
                            {QStringLiteral("job_name"), QStringLiteral("总经理")}});
        m_server.script(
            QStringLiteral("/qtask/api/authority/list_by_user.json"),
            HttpTestReply::json(R"({"result":0,"authorities":[{"model":"A","summary":"系统设置"}]})"));
        OtherPersonInformation card(QStringLiteral("u-0001"), m_stores, nullptr);
        QCOMPARE(card.userId(), QStringLiteral("u-0001"));
        QTRY_COMPARE(card.form().m_pNameLabel->text(), QStringLiteral("张伟"));
        QTRY_COMPARE(card.form().m_pPermissionsPBtn->text(), QStringLiteral("查看权限"));
        QVERIFY(card.form().m_pPermissionsPBtn->isEnabled());
        QCOMPARE(card.form().m_pJobNameLabel->text(), QStringLiteral("总经理"));
        QVERIFY(card.form().m_pSexLabel->styleSheet().contains(QStringLiteral("sex_man")));
        QSignalSpy closed(&card, &OtherPersonInformation::sigCloseOtherPersonInfoWidget);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(saveShot(&card, "personal", QStringLiteral("other_person_card")));
        // Another user's update leaves the card; its own refreshes it.
        const int before =
            m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_by_user.json")).size();
        emit Qv_PublicSignal::instance()->sigUserInfoUpdate(QStringLiteral("u-0004"));
        QCOMPARE(m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_by_user.json")).size(),
                 before);
        emit Qv_PublicSignal::instance()->sigUserInfoUpdate(QStringLiteral("u-0001"));
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/qtask/api/authority/list_by_user.json")).size(),
                     before + 1);
        card.close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toString(), QStringLiteral("u-0001"));
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc file is
// included because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(tst_AccountDialogs)
#include "tst_AccountDialogs.moc"
