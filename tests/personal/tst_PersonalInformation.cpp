// The personal information window: its profile page on a scripted profile, the text limits,
// and Submit against a temporary settings file: the order of its steps, only changed keys
// written and announced, the navigation check, and the autostart entry.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "PersonalTestKit.h"
#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "personal/PersonalInformation.h"
#include "personal/PersonalInformationForm.h"
#include "platform/AutoStart.h"
#include "tests/support/TestStores.h"

// Each test builds its own window on the shared stores and the scripted server; init() puts
// server, settings file, autostart entry and notice values back to a known start.
class tst_PersonalInformation : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    // The signal hub the window announces changes through. Tests spy on its signals and call its
    // slots; as its parent, the test object deletes it.
    Qv_PublicSignal* m_hub = nullptr;
    const QString m_me = QStringLiteral("u-0002");

    // Returns the window only once the profile has arrived, because tests read or submit fields
    // filled from it. On a timeout the test is marked failed but the window is still returned.
    std::unique_ptr<PersonalInformation> openWindow() {
        auto w = std::make_unique<PersonalInformation>(m_stores, nullptr);
        // QTRY_COMPARE contains a plain return, which does not compile in a function with a return
        // value, so it sits in a lambda.
        [&] { QTRY_COMPARE(w->profile().nick_name, QStringLiteral("李娜")); }();
        return w;
    }
    // Opens the user's file anew on each call. QSettings objects on one file share their values
    // within a process, so what the window has just written is seen here at once. The path depends
    // on the user id set in initTestCase().
    QSettings settings() const { return QSettings(userFilePath(1), QSettings::IniFormat); }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        // Comes after the start, since the server's address is known only then.
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        m_hub = new Qv_PublicSignal(this);
        // A signal spy can record arguments only of types known to the meta-object system, so
        // these are registered before the first spy is made.
        qRegisterMetaType<ChatModelType>();
        qRegisterMetaType<Qt::KeyboardModifiers>("Qt::KeyboardModifiers");
        setApiUserId(m_me);
        setUserId(m_me);
        setApiToken(QStringLiteral("token"));
    }
    // Runs before every test and every data row. Clearing the server removes its scripted replies
    // too, so the profile and the update reply are set up again.
    void init() {
        m_server.clear();
        scriptSignedInUser(m_server, m_me);
        m_server.script(QStringLiteral("/qtask/proxy/user/my.json"), HttpTestReply::json(R"({"result":0})"));
        QFile::remove(userFilePath(1));
        QFile::remove(autoStartEntryPath());
        // Known starting values for the comparisons below: ticking the sound box counts as a
        // change from false, and a refused Submit must leave the 5 seconds alone.
        setGetMessageNotice(true);
        setHintVoiceNotice(false);
        setDisappearSecs(5);
    }

    void profilePageShowsTheProfile() {
        auto w = openWindow();
        const PersonalInformationForm& f = w->form();
        QCOMPARE(f.m_pLoginIdLabel->text(), QStringLiteral("1002"));
        QCOMPARE(f.m_pLoginNameLabel->text(), QStringLiteral("lina"));
        // The scripted profile has a mobile number, so the button offers to change it;
        // emptyMobileOffersBinding() covers the other label.
        QCOMPARE(f.m_pBindingCellPhonePBtn->text(), QStringLiteral("修改手机"));
        QCOMPARE(f.m_pPermissionsPBtn->text(), QStringLiteral("普通权限"));
        QVERIFY(!f.m_pPermissionsPBtn->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("个人信息"));
        w->show();
        QVERIFY(saveShot(w.get(), "personal", QStringLiteral("personal_profile")));
        for (int page = 1; page <= 3; ++page) {
            w->setCurrentPage(page);
            QCOMPARE(w->currentPage(), page);
            QVERIFY(saveShot(w.get(), "personal", QStringLiteral("personal_page_%1").arg(page)));
        }
        // 3 is the last page. A number beyond it is ignored and the current page stays.
        w->setCurrentPage(4);
        QCOMPARE(w->currentPage(), 3);
    }

    void emptyMobileOffersBinding() {
        // The replies set by init() are dropped so that the same profile can be scripted again
        // with an empty mobile.
        m_server.clear();
        scriptSignedInUser(m_server, m_me, {{QStringLiteral("mobile"), QString()}});
        auto w = openWindow();
        QCOMPARE(w->form().m_pBindingCellPhonePBtn->text(), QStringLiteral("立即绑定"));
        w->on_m_pBindingCellPhonePBtn_clicked();
        BindingWidget* first = w->bindingDialog(BindingCellPhone);
        QVERIFY(first);
        // A second click must bring back the dialog that is already open, not make another one.
        w->on_m_pBindingCellPhonePBtn_clicked();
        QCOMPARE(w->bindingDialog(BindingCellPhone), first);
        // isHidden() tells whether the label itself was hidden; isVisible() would also be false
        // merely because a parent is not shown.
        QVERIFY(first->form().m_pPreBindingMsgLabel->isHidden());
    }

    // Each row fills its field exactly to the limit, so a single further character is already too
    // many.
    void textLimits_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("cursor");
        QTest::newRow("signature, middle") << 160 << 160 << 40;
        QTest::newRow("summary, end") << 340 << 340 << 340;
    }
    void textLimits() {
        QFETCH(int, limit);
        QFETCH(int, initial);
        QFETCH(int, cursor);
        auto w = openWindow();
        // The limit also selects the field: 160 is the signature, anything else the summary.
        QTextEdit* edit = limit == 160 ? w->form().m_pSignatureTEdit : w->form().m_pSummaryTEdit;
        const QString text(initial, QLatin1Char('a'));
        edit->setPlainText(text);
        QTextCursor c = edit->textCursor();
        c.setPosition(cursor);
        edit->setTextCursor(c);
        // At position 40 of 160 letters this would make 161. The insertion itself has to be
        // undone: cutting the end instead would also leave 160 characters, but with the Z among
        // them, and the comparison with the old text would fail. The cursor must return to 40.
        edit->textCursor().insertText(QStringLiteral("Z"));
        QCOMPARE(edit->toPlainText(), text);
        QCOMPARE(edit->textCursor().position(), cursor);
    }

    // Text set from the profile passes the same limit as typed text: of 170 characters the first
    // 160 stay.
    void longSignatureFromTheServerIsCut() {
        m_server.clear();
        scriptSignedInUser(m_server, m_me, {{QStringLiteral("signature"), QString(170, QLatin1Char('s'))}});
        auto w = openWindow();
        QCOMPARE(w->form().m_pSignatureTEdit->toPlainText(), QString(160, QLatin1Char('s')));
    }

    void noNavigationItemRefusesEverything() {
        auto w = openWindow();
        FakeDialogPrompts prompts;
        for (QCheckBox* b : w->form().navigationBoxes())
            b->setChecked(false);
        // A second, valid change is pending beside the invalid one. It shows that the navigation
        // check comes before anything is stored, as the value must still be 5 afterwards.
        w->form().appear_spinBox->setValue(3);
        QSignalSpy nav(m_hub, &Qv_PublicSignal::sigUpdateMainNavigationManage);
        w->on_m_pSubmitPBtn_clicked();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("主导航管理至少选择一项")});
        // The refusal also brings the user to page 1 and leaves Submit enabled for another try.
        QCOMPARE(w->currentPage(), 1);
        QVERIFY(w->form().m_pSubmitPBtn->isEnabled());
        QCOMPARE(nav.count(), 0);
        QVERIFY(settings().allKeys().isEmpty());
        QCOMPARE(getDisappearSecs(), 5);
        // A request would go out only when the event loop runs, so without this wait the empty
        // list would prove nothing.
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my.json")).isEmpty());
    }

    void onlyChangedKeysAreWrittenAndAnnounced() {
        FakeDialogPrompts prompts;
        auto w = openWindow();
        QSignalSpy nav(m_hub, &Qv_PublicSignal::sigUpdateMainNavigationManage);
        QSignalSpy tray(m_hub, &Qv_PublicSignal::sigChangeTrayToolTipContents);
        QSignalSpy voice(m_hub, &Qv_PublicSignal::sigVoiceNoticeChange);
        QSignalSpy idleOn(m_hub, &Qv_PublicSignal::sigIdleTimeOnoff);
        QSignalSpy idleCount(m_hub, &Qv_PublicSignal::sigIdleTimeCountValue);
        QSignalSpy hotkey(m_hub, &Qv_PublicSignal::sigHotkeyChange);
        w->form().m_pCRMCkBox->setChecked(false);
        w->form().hintvoicenotice_checkBox->setChecked(true);
        w->on_m_pSubmitPBtn_clicked();
        QSettings s = settings();
        // The file starts empty, so the first Submit writes the navigation keys also for boxes
        // that were not touched; together they cause one announcement, not one for each key.
        for (const QString& key :
             {QStringLiteral("CheckTask"), QStringLiteral("CheckCRM"), QStringLiteral("CheckPostBar")})
            QVERIFY2(s.contains(key), qPrintable(key));
        QCOMPARE(s.value(QStringLiteral("CheckCRM")).toBool(), false);
        QCOMPARE(nav.count(), 1);
        QCOMPARE(voice.count(), 1);
        QCOMPARE(tray.count(), 1);
        QCOMPARE(tray.first().at(0).toInt(), 1);
        QVERIFY(getHintVoiceNotice());
        // Unchanged notice settings and an unchanged hot key are left alone.
        QVERIFY(!s.contains(QStringLiteral("getmessagenotice")));
        // Notice settings are compared with the values init() set, so those left as they were get
        // no key in the file.
        QVERIFY(!s.contains(QStringLiteral("disappearsecs")));
        QVERIFY(!s.contains(QStringLiteral("hotkey_cutscreen_key")));
        QCOMPARE(hotkey.count(), 0);
        // Idle stays on: no switch, but the minutes every time.
        QCOMPARE(idleOn.count(), 0);
        QCOMPARE(idleCount.count(), 1);
        QCOMPARE(idleCount.first().first().toInt(), 5);
        // The profile goes after the settings.
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my.json")).size(), 1);

        // A new window reads the stored values back, so submitting it untouched must announce no
        // navigation change. Only nav is cleared; the idle spies keep counting.
        auto again = openWindow();
        nav.clear();
        again->on_m_pSubmitPBtn_clicked();
        QCOMPARE(nav.count(), 0);
        // The minutes went out once more, making two.
        QCOMPARE(idleCount.count(), 2);
        again->form().idledisplay_checkBox->setChecked(false);
        again->on_m_pSubmitPBtn_clicked();
        QCOMPARE(idleOn.count(), 1);
        QCOMPARE(idleOn.last().first().toBool(), false);
        // Switching idle off sends the switch alone and no minutes, so the count stays at two.
        QCOMPARE(idleCount.count(), 2);
        QVERIFY2(prompts.boxes.isEmpty(), qPrintable(prompts.texts().join(QLatin1Char('|'))));
    }

    void failedProfileUpdateKeepsTheWindow() {
        // Replaces the success reply of init(). The server's msg is expected in the prompt after
        // the fixed prefix.
        m_server.script(QStringLiteral("/qtask/proxy/user/my.json"),
                        HttpTestReply::json(R"({"result":-1,"msg":"签名含有敏感词"})"));
        auto w = openWindow();
        FakeDialogPrompts prompts;
        // The window is shown first because the test is about it staying visible after the
        // failure.
        w->show();
        w->on_m_pSubmitPBtn_clicked();
        QTRY_COMPARE(prompts.texts(), QStringList{QStringLiteral("更新个人信息失败: 签名含有敏感词")});
        QVERIFY(w->isVisible());
        QVERIFY(w->form().m_pSubmitPBtn->isEnabled());
    }

    void autostartEntryRunsExactlyThisProgram() {
        // init() removed the entry, so the box must start unticked and Submit has something to
        // create.
        QVERIFY(!isAutoStart());
        auto w = openWindow();
        QVERIFY(!w->form().poweroninitial_checkBox->isChecked());
        w->form().poweroninitial_checkBox->setChecked(true);
        w->on_m_pSubmitPBtn_clicked();
        QVERIFY(isAutoStart());
        QFile f(autoStartEntryPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(f.readAll());
        QVERIFY(entry.contains(QStringLiteral("Exec=") + autoStartExec()));
        f.close();
        // An entry of the same name that runs another path is not ours, and is left.
        QString other = entry;
        // Only the letter case of the path changes, so an equality that ignored case would wrongly
        // accept this entry.
        other.replace(autoStartExec(), autoStartExec().toUpper());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(other.toUtf8());
        f.close();
        QVERIFY(!isAutoStart());
        auto again = openWindow();
        QVERIFY(!again->form().poweroninitial_checkBox->isChecked());
        QVERIFY(setAutoStart(false));
        QVERIFY(!QFile::exists(autoStartEntryPath()));
    }

    void traySoundSwitchIsShownAndStored() {
        auto w = openWindow();
        // Set after the window was built, so its box still shows the old value until the hub's
        // slot passes the switch on.
        setHintVoiceNotice(true);
        m_hub->on_getCloseVoiceSig();
        QVERIFY(w->form().hintvoicenotice_checkBox->isChecked());
        QCOMPARE(settings().value(QStringLiteral("hintvoicenotice")).toBool(), true);
    }

    void radioPairsFollowTheStoredValues() {
        {
            // The scope ends before the window is built, so the values are written out by then.
            // The first two keys contradict each other on purpose, and the last two leave their
            // buttons unticked.
            QSettings s = settings();
            s.setValue(QStringLiteral("offplatedisplay"), true);
            s.setValue(QStringLiteral("closeclickdisplay"), true);
            s.setValue(QStringLiteral("coversationmodel"), false);
            s.setValue(QStringLiteral("standardmodel"), false);
        }
        auto w = openWindow();
        QVERIFY(w->form().closeclickdisplay_radioButton->isChecked()); // the later true wins
        QVERIFY(!w->form().coversationmodel_radioButton->isChecked());
        QVERIFY(!w->form().standardmodel_radioButton->isChecked());
        // The spin boxes hold the upper bounds of what can be stored: 5 for the notice time and 99
        // for the idle time.
        QCOMPARE(w->form().appear_spinBox->maximum(), 5);
        QCOMPARE(w->form().idledisplay_spinBox->maximum(), 99);
    }
};

QTEST_MAIN(tst_PersonalInformation)
#include "tst_PersonalInformation.moc"
