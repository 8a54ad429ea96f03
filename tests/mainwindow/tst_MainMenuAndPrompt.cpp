// The main menu per authority set and its entries, and the work-summary prompt's answers.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "mainwindow/AutoShowPageManager.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MainWork.h"
#include "pages/AuthorityManager.h"
#include "tests/support/FakeMainPagesOps.h"
#include "tests/support/TestStores.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {
// Texts of a menu, submenus in brackets.
QString describe(QMenu* menu) {
    // Calls itself for each submenu, so a whole menu becomes one string that a test can compare. A
    // submenu with one entry gives 更多设置[离职管理].
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->menu() ? a->text() + "[" + describe(a->menu()) + "]" : a->text());
    return out.join(',');
}

// The authorities the server answered for the signed-in user.
void grant(AuthorityManager& authorities, const QList<int>& codes) {
    // Hands the manager an answer without any request. The error code 0 marks it as successful,
    // and an empty code list means the server answered and granted nothing.
    ActAuthUserAuthRsp rsp;
    rsp.header.error = 0;
    for (int code : codes) {
        AuthorityRecord record;
        record.code = code;
        rsp.list << record;
    }
    authorities.slotGetUserAuthInit(rsp);
}
} // namespace

class tst_MainMenuAndPrompt : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void menuPerAuthorities_data();
    void menuPerAuthorities();
    void entriesCarriedOut();
    void promptAnswers_data();
    void promptAnswers();
    void pushDuringPromptOpensLatest();
    void cultureWishOpensAfterAuthorities_data();
    void cultureWishOpensAfterAuthorities();
    void chosenEntryIsLightOnWhite();
};

void tst_MainMenuAndPrompt::menuPerAuthorities_data() {
    QTest::addColumn<QList<int>>("authorities");
    QTest::addColumn<QString>("expected");
    // These entries follow in each case, whatever the authorities are.
    const QString tail = QStringLiteral("在线升级,用户帮助[产品博客,在线客服,意见反馈],关于阔文,切换账号");
    // With no authority at all, 离职管理 stands directly in the main menu. Each of the other rows
    // moves it into the submenu 更多设置.
    QTest::newRow("none") << QList<int>{} << "离职管理," + tail;
    QTest::newRow("100001") << QList<int>{100001} << "更多设置[离职管理]," + tail;
    // The row with 100003 alone adds only 修改文化寄语, so 编辑考核模板 here comes from 100009.
    QTest::newRow("100009 and 100003")
        << QList<int>{100009, 100003} << "更多设置[离职管理,编辑考核模板,修改文化寄语]," + tail;
    QTest::newRow("100003") << QList<int>{100003} << "更多设置[离职管理,修改文化寄语]," + tail;
}

void tst_MainMenuAndPrompt::menuPerAuthorities() {
    QFETCH(QList<int>, authorities);
    QFETCH(QString, expected);
    // The menu is given no reference to the manager, so the authorities have to be granted before
    // the menu is made, and the manager has to live as long as the menu.
    AuthorityManager granted(m_stores);
    grant(granted, authorities);
    MainMenu menu;
    QCOMPARE(describe(menu.menu()), expected);
}

void tst_MainMenuAndPrompt::chosenEntryIsLightOnWhite() {
    // White with a thin grey edge; the entry under the pointer turns a light cyan, not the
    // style's dark highlight.
    AuthorityManager granted(m_stores);
    grant(granted, {100001, 100003, 100009});
    MainMenu owner;
    QMenu* menu = owner.menu();
    // popup returns at once, unlike exec, which would block the test until the menu closed.
    menu->popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction* first = nullptr;
    QAction* second = nullptr;
    for (QAction* a : menu->actions()) {
        // Separators and disabled entries cannot show the highlight being measured.
        if (a->isSeparator() || !a->isEnabled())
            continue;
        (first ? second : first) = a;
        if (second)
            break;
    }
    // The second entry is the comparison for the plain background, so a menu with a single usable
    // entry is a failure.
    QVERIFY(first && second);
    menu->setActiveAction(first);
    // Gives the menu time to repaint with its active entry before the picture is taken.
    QTest::qWait(20);
    const QImage img = menu->grab().toImage();
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/mainwindow/");
    QDir().mkpath(dir);
    img.save(dir + QStringLiteral("main-menu.png"));
    const QRect chosen = menu->actionGeometry(first);
    const QRect plain = menu->actionGeometry(second);
    // Sampled 6 pixels from the right end of the entry, away from its text, so that the pixel is
    // pure background.
    QCOMPARE(img.pixelColor(chosen.right() - 6, chosen.center().y()), QColor(QStringLiteral("#EDF7F9")));
    QCOMPARE(img.pixelColor(plain.right() - 6, plain.center().y()), QColor(Qt::white));
    // Column 0 at half height lies on the menu's left edge, clear of the corners.
    QCOMPARE(img.pixelColor(0, img.height() / 2), QColor(QStringLiteral("#e1e1e1")));
    menu->hide();
}

void tst_MainMenuAndPrompt::entriesCarriedOut() {
    // Declared before the menu, so it exists when the menu is built and is destroyed after it.
    Qv_PublicSignal hub;
    QSignalSpy change(&hub, &Qv_PublicSignal::sigChangeUserLogin);
    MainMenu menu;
    QSignalSpy chosen(&menu, &MainMenu::entryChosen);
    QList<QAction*> all;
    QList<QMenu*> menus{menu.menu()};
    // Walks the menu tree level by level. Submenus go back into the queue and only real entries
    // are collected, so no submenu title is triggered. The void casts give both branches of the
    // conditional the same type.
    while (!menus.isEmpty()) {
        for (QAction* a : menus.takeFirst()->actions())
            a->menu() ? void(menus << a->menu()) : void(all << a);
    }
    for (QAction* a : all)
        a->trigger();
    QList<int> codes;
    for (const QList<QVariant>& args : chosen)
        codes << args.at(0).toInt();
    // Only the set of codes matters here, not the order in which the entries stand in the menu.
    std::sort(codes.begin(), codes.end());
    // The online upgrade (13) and the standalone windows' entries go to the menu's owner.
    QCOMPARE(codes, (QList<int>{7, 10, 12, 13, 14}));
    // Switching the account is announced through the hub, and exactly once.
    QCOMPARE(change.count(), 1);
}

void tst_MainMenuAndPrompt::promptAnswers_data() {
    QTest::addColumn<int>("answer");
    // Only answer 1 opens the report. Closing the box, answer 0, has the same effect as postponing
    // it with 2.
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("open") << 1 << QStringList{"app2:R-1"};
    QTest::newRow("later") << 2 << QStringList{};
    QTest::newRow("closed") << 0 << QStringList{};
}

void tst_MainMenuAndPrompt::promptAnswers() {
    QFETCH(int, answer);
    QFETCH(QStringList, opened);
    FakeMainPagesOps pages;
    // A reference and not a copy, so links opened later show up in it.
    const QStringList& links = pages.links;
    MainWork work(&pages);
    AutoShowPageManager prompts;
    prompts.setMainWork(&work);
    int asked = 0;
    // Replaces the message box. It is called before slotAdditionalReportContent returns, which is
    // why the counts can be compared directly afterwards.
    prompts.setPrompt([&] {
        ++asked;
        return answer;
    });
    prompts.slotAdditionalReportContent(QStringLiteral("周报"), QStringLiteral("R-1"),
                                        QStringLiteral("report_detail"));
    QCOMPARE(asked, 1);
    QCOMPARE(links, opened);
    prompts.slotAdditionalReportContent(QStringLiteral("周报"), QStringLiteral("R-1"),
                                        QStringLiteral("report_detail"));
    QCOMPARE(asked, 2); // nothing is remembered or de-duplicated
}

void tst_MainMenuAndPrompt::pushDuringPromptOpensLatest() {
    FakeMainPagesOps pages;
    MainWork work(&pages);
    AutoShowPageManager prompts;
    prompts.setMainWork(&work);
    int depth = 0;
    prompts.setPrompt([&]() -> int {
        // The outer push is R-1 at depth 1. The inner push R-2 raises the depth to 2 and is
        // answered with 2, which ends the nesting. The outer box is then accepted with 1 and opens
        // R-2, so the target has to be read after the box closes and not before it.
        if (++depth == 1) {
            // A second push arrives while the first box is open; the inner box is declined.
            prompts.slotAdditionalReportContent(QStringLiteral("月报"), QStringLiteral("R-2"),
                                                QStringLiteral("report_detail"));
            return 1;
        }
        return 2;
    });
    prompts.slotAdditionalReportContent(QStringLiteral("周报"), QStringLiteral("R-1"),
                                        QStringLiteral("report_detail"));
    QCOMPARE(pages.links, QStringList{"app2:R-2"});
}

void tst_MainMenuAndPrompt::cultureWishOpensAfterAuthorities_data() {
    QTest::addColumn<QList<int>>("authorities");
    QTest::addColumn<QVariant>("remindChecked"); // invalid: the key is absent
    // The total after two announcements, so 1 also means that the second one did not open the page
    // again.
    QTest::addColumn<int>("opened");
    QTest::newRow("holder, no setting") << QList<int>{100003} << QVariant() << 1;
    // A stored true means the reminder was switched off. False and a missing key both leave it on.
    QTest::newRow("holder, turned off") << QList<int>{100003} << QVariant(true) << 0;
    QTest::newRow("holder, setting false") << QList<int>{100009, 100003} << QVariant(false) << 1;
    QTest::newRow("other authorities only") << QList<int>{100001, 100009} << QVariant() << 0;
}

void tst_MainMenuAndPrompt::cultureWishOpensAfterAuthorities() {
    QFETCH(QList<int>, authorities);
    QFETCH(QVariant, remindChecked);
    QFETCH(int, opened);
    // The settings path depends on the signed-in user, so both ids have to be set before
    // userFilePath is asked.
    setUserId(QStringLiteral("wish-user"));
    setApiUserId(QStringLiteral("wish-user"));
    QVERIFY(!userFilePath(1).isEmpty());
    {
        // The file outlives a data row, so the key is removed first. The inner scope ends the
        // QSettings object, which writes its changes out before the code under test reads them.
        QSettings s(userFilePath(1), QSettings::IniFormat);
        s.remove(QStringLiteral("pw_isremindchecked"));
        if (remindChecked.isValid())
            s.setValue(QStringLiteral("pw_isremindchecked"), remindChecked);
    }
    AuthorityManager granted(m_stores);
    grant(granted, authorities);
    AutoShowPageManager prompts;
    QSignalSpy due(&prompts, &AutoShowPageManager::cultureWishesDue);
    prompts.slotAuthoritiesKnown();
    prompts.slotAuthoritiesKnown(); // the authorities are read again after a reconnection
    QCOMPARE(due.count(), opened);
}

QTEST_MAIN(tst_MainMenuAndPrompt)
#include "tst_MainMenuAndPrompt.moc"
