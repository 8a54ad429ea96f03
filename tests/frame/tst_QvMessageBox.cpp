// The message box's result word for every flag and button, its close paths, the shortcut
// functions' mapping of the word, the settings boxes, the plain box's wrapping and fitting, and
// the rich-text box's link handling.

#include "FrameTestUtil.h"

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "platform/ScreenGeometry.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/PlainMessageBox.h"
#include "ui/frame/ResourceOnlyNetworkAccess.h"
#include "ui/frame/RichtextMessageBox.h"
#include "ui/frame/TextOnlyWebPage.h"
#include "ui/frame/UpperFrame.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <QtTest>

namespace {

// The ways a test can end a box. PressFirst to PressThird leave a button bit in the result word,
// while the last three end the run without a button and give 0. They stay apart because they
// differ in what is emitted: TitleClose and CloseRequest send a result of 0, Escape sends none.
enum Act { PressFirst, PressSecond, PressThird, TitleClose, Escape, CloseRequest };
// Steps taken on a shown box before it is ended. The values are separate bits so that a data row
// can combine them, as in TickCheck | ClickFirstRadio.
enum Pre { NoPre = 0, TickCheck = 1, ClickFirstRadio = 2, SetFirstRadio = 4, ClickSecondRadio = 8 };

// Ends the box through its own controls instead of calling its handlers, so the signal wiring is
// tested too. Escape goes to the box as a key event, and CloseRequest uses QWidget::close(), which
// takes a different way in from the title frame's button.
void perform(QvMessageBox* box, int act) {
    switch (act) {
    case PressFirst:
        box->firstButton()->click();
        break;
    case PressSecond:
        box->secondButton()->click();
        break;
    case PressThird:
        box->thirdButton()->click();
        break;
    case TitleClose:
        box->titleFrame()->closeButton()->click();
        break;
    case Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case CloseRequest:
        box->close();
        break;
    }
}

// Works through the bits in a fixed order: check box, first radio, second radio. With both radio
// bits set, the second radio is therefore clicked last and ends up chosen, which the row "radio
// back to second" relies on. The controls are found by object name, so renaming them in the box
// breaks these lookups.
void applyPre(QvMessageBox* box, int pre) {
    if (pre & TickCheck)
        box->findChild<QCheckBox*>("mb_firstcheckbox")->click();
    if (pre & ClickFirstRadio)
        box->findChild<QRadioButton*>("mb_firstradiobutton")->click();
    if (pre & ClickSecondRadio)
        box->findChild<QRadioButton*>("mb_secondradiobutton")->click();
}

// Runs act on the next box that shows up.
void answerNextBox(int act, int pre = NoPre) {
    // act and pre are captured by value because the lambda runs after this function has returned.
    // Arm it before the call that runs the box: exec() blocks until the box ends, so an answer set
    // up afterwards would come too late.
    whenShown<QvMessageBox>([act, pre](QvMessageBox* box) {
        applyPre(box, pre);
        perform(box, act);
    });
}

// Stands in for the desktop's URL opener. QDesktopServices calls the handler's slot by name, so
// this has to be a QObject with Q_OBJECT and a slot that takes a QUrl.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so one list comparison shows both which links got through and that
    // no others did.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name. The pair must keep matching names, or the test finds no columns
// to fetch.
class tst_QvMessageBox : public QObject {
    Q_OBJECT
private slots:
    void resultWordForFlagsAndButtons_data();
    void resultWordForFlagsAndButtons();
    void boxRunTwiceReportsOnlySecondRun();
    void settersKeepWordInStep();
    void flagsShowWhatTheySelect();
    void buttonStylersFollowPresses();
    void titleFrameDragStaysInWorkArea();

    void shortcutsMapTheWord_data();
    void shortcutsMapTheWord();
    void closeBoxCaptionPlacement();
    void iconVariantsReplaceOrHideIcon();
    void showOkBoxDeletesItselfOnClose();
    void boxWhoseParentGoesWhileItRuns_data();
    void boxWhoseParentGoesWhileItRuns();
    void closeTaskBoxStoresChoiceOnlyOnFirstButton();
    void closeMainWindowBoxReadsAndWritesKeys();

    void wrapTextBreaksAtLimit_data();
    void wrapTextBreaksAtLimit();
    void fitTextLabelSizesAndGrowsBox();
    void nullIconHidesIconAndRefits();

    void richtextBoxOpensOnlyWebLinksExternally();
    void richtextBoxShowsOnlyItsText_data();
    void richtextBoxShowsOnlyItsText();
    void richtextFirstFormHasNoButtons();
    void disabledResultButtonLooksGrey();
};

// The word is built from bits: 1, 2 or 4 for the pressed button, 8 for a ticked check box, 0x10
// for the first radio and 0x20 for the second. Second is the default, so a plain first button
// gives 0x20 + 1 = 0x21. In the flags, 1, 2, 4 and 8 select the same controls and 0x40 shows the
// radios.
void tst_QvMessageBox::resultWordForFlagsAndButtons_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("pre");
    QTest::addColumn<int>("act");
    QTest::addColumn<int>("word");
    // Held apart from the returned word because the two can differ: Escape returns 0 but emits
    // nothing, while the other ways to close return 0 and emit it once.
    QTest::addColumn<QList<int>>("emitted");
    // The int casts matter: a cell takes its type from the value streamed in, and that type must
    // match the int column.
    QTest::newRow("first") << 1 << int(NoPre) << int(PressFirst) << 0x21 << QList<int>{0x21};
    QTest::newRow("first with check") << 9 << int(TickCheck) << int(PressFirst) << 0x29 << QList<int>{0x29};
    QTest::newRow("second") << 3 << int(NoPre) << int(PressSecond) << 0x22 << QList<int>{0x22};
    QTest::newRow("third") << 7 << int(NoPre) << int(PressThird) << 0x24 << QList<int>{0x24};
    QTest::newRow("first radio then third")
        << 0x44 << int(ClickFirstRadio) << int(PressThird) << 0x14 << QList<int>{0x14};
    QTest::newRow("radio back to second")
        << 0x41 << int(ClickFirstRadio | ClickSecondRadio) << int(PressFirst) << 0x21 << QList<int>{0x21};
    // Flags 0x4a are 0x40 + 8 + 2. The word adds first radio 0x10, tick 8 and second button 2,
    // which makes 0x1a.
    QTest::newRow("check, radio and second")
        << 0x4a << int(TickCheck | ClickFirstRadio) << int(PressSecond) << 0x1a << QList<int>{0x1a};
    // The box is ticked before closing, yet the word is 0 and not 0x28: ending without a button
    // drops the check and radio bits as well.
    QTest::newRow("title close") << 3 << int(TickCheck) << int(TitleClose) << 0 << QList<int>{0};
    QTest::newRow("close request") << 1 << int(NoPre) << int(CloseRequest) << 0 << QList<int>{0};
    QTest::newRow("escape") << 3 << int(NoPre) << int(Escape) << 0 << QList<int>{};
}

void tst_QvMessageBox::resultWordForFlagsAndButtons() {
    QFETCH(int, flags);
    QFETCH(int, pre);
    QFETCH(int, act);
    QFETCH(int, word);
    QFETCH(QList<int>, emitted);
    QvMessageBox box;
    box.setButtons(flags);
    // The spy and the answer must both be in place before exec(), since the signal is sent while
    // exec() is still running.
    QSignalSpy spy(&box, &QvMessageBox::sig_MessageboxResult);
    answerNextBox(act, pre);
    QCOMPARE(box.exec(), word);
    QList<int> got;
    for (const QList<QVariant>& args : spy)
        got.append(args.at(0).toInt());
    // Comparing whole lists also catches a result that is emitted twice, which a look at the last
    // value alone would miss.
    QCOMPARE(got, emitted);
}

// Guards against a button bit surviving into the next run. If 0x21 were kept and the second
// button's bit merely added, the second run would give 0x23 instead of 0x22, and the last run
// would not give 0.
void tst_QvMessageBox::boxRunTwiceReportsOnlySecondRun() {
    QvMessageBox box;
    box.setButtons(3);
    answerNextBox(PressFirst);
    QCOMPARE(box.exec(), 0x21);
    answerNextBox(PressSecond);
    QCOMPARE(box.exec(), 0x22);
    answerNextBox(TitleClose);
    QCOMPARE(box.exec(), 0);
}

// The word has to follow the setters even while the box is not running. It starts at 0x20 because
// the second radio is chosen by default, a tick adds 8 to make 0x28, and choosing the first radio
// replaces 0x20 with 0x10 instead of adding to it.
void tst_QvMessageBox::settersKeepWordInStep() {
    QvMessageBox box;
    QCOMPARE(box.resultWord(), 0x20);
    QVERIFY(box.isSecondRadioChecked());
    box.setChecked(true);
    QCOMPARE(box.resultWord(), 0x28);
    QCOMPARE(box.checkState(), int(Qt::Checked));
    box.setChecked(false);
    QCOMPARE(box.resultWord(), 0x20);
    box.setFirstRadioChecked(true);
    QCOMPARE(box.resultWord(), 0x10);
    QVERIFY(box.isFirstRadioChecked());
    QVERIFY(!box.isSecondRadioChecked());
    // Unchecking the chosen one of auto-exclusive radios changes nothing on screen.
    box.setFirstRadioChecked(false);
    // The word must not lose its radio bit here, or it would disagree with what the user sees.
    QVERIFY(box.isFirstRadioChecked());
    box.setButtons(2);
    answerNextBox(PressSecond);
    // The first radio is still chosen at this point. Choosing the second must bring 0x20 back, so
    // the run ends with 0x20 + 2 = 0x22; a stale radio bit would show up as 0x12.
    box.setSecondRadioChecked(true);
    QCOMPARE(box.exec(), 0x22);
}

void tst_QvMessageBox::flagsShowWhatTheySelect() {
    QvMessageBox box;
    box.setButtons(0);
    // isVisible() is true only for a widget whose parents are shown too, so the box must be on
    // screen before these checks can tell a hidden control from one that is simply not displayed
    // yet.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.firstButton()->isVisible());
    QVERIFY(!box.secondButton()->isVisible());
    QVERIFY(!box.thirdButton()->isVisible());
    QVERIFY(!box.findChild<QCheckBox*>("mb_firstcheckbox")->isVisible());
    QVERIFY(!box.findChild<QFrame*>("mb_groupframe")->isVisible());
    // 0x4c is 0x40 + 8 + 4: radio group, check box and third button. Calling setButtons again on a
    // shown box has to show the newly selected controls at once, and the additional 0x100 bit must
    // not bring back the first two buttons.
    box.setButtons(0x4c | 0x100);
    QVERIFY(!box.firstButton()->isVisible());
    QVERIFY(!box.secondButton()->isVisible());
    QVERIFY(box.thirdButton()->isVisible());
    QVERIFY(box.findChild<QCheckBox*>("mb_firstcheckbox")->isVisible());
    QVERIFY(box.findChild<QFrame*>("mb_groupframe")->isVisible());
    QCOMPARE(box.windowTitle(), QStringLiteral("提示信息"));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
}

// The primary look starts on the first button and moves to whichever button was pressed last, with
// the other one falling back to secondary.
void tst_QvMessageBox::buttonStylersFollowPresses() {
    QvMessageBox box;
    box.setButtons(3);
    QCOMPARE(box.firstButton()->styleSheet(), ResultPbStyle::primaryStyle());
    QCOMPARE(box.secondButton()->styleSheet(), ResultPbStyle::secondaryStyle());
    // Emitting pressed() directly drives the styling alone. A click() would also go through
    // clicked() and end in a result.
    emit box.secondButton()->pressed();
    QCOMPARE(box.firstButton()->styleSheet(), ResultPbStyle::secondaryStyle());
    QCOMPARE(box.secondButton()->styleSheet(), ResultPbStyle::primaryStyle());
    emit box.firstButton()->pressed();
    QCOMPARE(box.firstButton()->styleSheet(), ResultPbStyle::primaryStyle());
    QCOMPARE(box.secondButton()->styleSheet(), ResultPbStyle::secondaryStyle());
    // A later call adding only the check box leaves the earlier styling in force.
    box.setButtons(8);
    QCOMPARE(box.firstButton()->styleSheet(), ResultPbStyle::primaryStyle());

    QPushButton a, b, c;
    // A null pointer among the arguments is skipped, so four arguments give three buttons. The
    // cast gives the null argument the type QPushButton*, which a bare nullptr does not have.
    ResultPbStyle styler(&a, &b, &c, static_cast<QPushButton*>(nullptr));
    QCOMPARE(styler.buttons().size(), 3);
    QCOMPARE(c.styleSheet(), ResultPbStyle::secondaryStyle());
    ResultPbStyle empty(static_cast<QPushButton*>(nullptr));
    QVERIFY(empty.buttons().isEmpty());
}

void tst_QvMessageBox::titleFrameDragStaysInWorkArea() {
    // A faked work area makes the limits independent of the machine's real display, and its
    // recorded cursor shows where the pointer was sent. It is declared before the scope object, so
    // it is destroyed after it.
    FakeScreenGeometry screen(QRect(0, 0, 1366, 728));
    ScopedScreenGeometry scope(&screen);
    QvMessageBox box;
    box.move(100, 100);
    UpperFrame* frame = box.titleFrame();
    // Before any accepted move the pointer goes back to the origin.
    sendMouse(frame, QEvent::MouseButtonPress, QPoint(50, 10), QPoint(158, 117));
    // x = 2000 lies beyond the 1366 pixel wide work area, so the move is refused and the box stays
    // where it was.
    sendMove(frame, QPoint(50, 10), QPoint(2000, 117));
    QCOMPARE(box.pos(), QPoint(100, 100));
    QCOMPARE(screen.m_cursor, QPoint(0, 0));
    // The pointer is now 20 right and 20 down of the press at (158, 117), so the box goes from
    // (100, 100) to (120, 120). The refused move before it must not have shifted that reference
    // point.
    sendMove(frame, QPoint(50, 10), QPoint(178, 137));
    QCOMPARE(box.pos(), QPoint(120, 120));
}

typedef std::function<int()> Shortcut;
// A type needs this declaration before it can serve as a test column, and the macro has to stand
// at global scope, ahead of its first use in addColumn.
Q_DECLARE_METATYPE(Shortcut)
Q_DECLARE_METATYPE(std::function<int(QWidget*)>)

void tst_QvMessageBox::shortcutsMapTheWord_data() {
    QTest::addColumn<Shortcut>("call");
    QTest::addColumn<int>("act");
    QTest::addColumn<int>("expected");
    const QString t = QStringLiteral("标题"), x = QStringLiteral("内容");
    // The lambdas are stored in the rows and called after this function has returned, so they must
    // capture the title and text by value.
    auto askYesNo = [=] { return int(askYesNoBox(nullptr, t, x, "是", "否", 3)); };
    auto askTwo = [=] { return int(askTwoButtonBox(nullptr, t, x, "是", "否", 3)); };
    auto askOne = [=] { return int(askOneButtonBox(nullptr, t, x, "好", 1)); };
    auto askSecond = [=] { return int(askSecondButtonBox(nullptr, t, x, "是", "否", 3)); };
    auto three = [=] { return execThreeChoiceBox(nullptr, t, x, "一", "二", "三", 7); };
    auto twoChoice = [=] { return execTwoButtonChoiceBox(nullptr, t, x, "一", "二", 3); };
    auto plain = [=] { return askYesNoPlain(nullptr, t, x, 3, 1); };
    auto def1 = [=] { return execTwoButtonBoxDefault(nullptr, t, x, "一", "二", 3, 1); };
    auto def2 = [=] { return execTwoButtonBoxDefault(nullptr, t, x, "一", "二", 3, 2); };
    auto ok = [=] { return execOkBox(nullptr, t, x, 1); };
    auto check = [=] { return execCheckBoxBox(nullptr, t, x, "不再提示", "一", "二", 0x0b); };

    QTest::newRow("askYesNo first") << Shortcut(askYesNo) << int(PressFirst) << 0;
    QTest::newRow("askYesNo second") << Shortcut(askYesNo) << int(PressSecond) << 1;
    // Closing without a button counts as "not the first" here and gives 1, the same as the second
    // button. A caller cannot tell the two apart.
    QTest::newRow("askYesNo title close") << Shortcut(askYesNo) << int(TitleClose) << 1;
    QTest::newRow("askTwo first") << Shortcut(askTwo) << int(PressFirst) << 0;
    QTest::newRow("askTwo escape") << Shortcut(askTwo) << int(Escape) << 1;
    QTest::newRow("askOne first") << Shortcut(askOne) << int(PressFirst) << 0;
    QTest::newRow("askOne closed") << Shortcut(askOne) << int(TitleClose) << 1;
    QTest::newRow("askSecond second") << Shortcut(askSecond) << int(PressSecond) << 1;
    QTest::newRow("askSecond first") << Shortcut(askSecond) << int(PressFirst) << 0;
    // This is the mirror image of askTwoButtonBox: only the second button gives 1, so closing
    // gives 0, the same as the first button. Swapping one function for the other would turn round
    // what closing means.
    QTest::newRow("askSecond closed") << Shortcut(askSecond) << int(TitleClose) << 0;
    QTest::newRow("three first") << Shortcut(three) << int(PressFirst) << 0;
    QTest::newRow("three second") << Shortcut(three) << int(PressSecond) << 1;
    QTest::newRow("three third") << Shortcut(three) << int(PressThird) << 2;
    // Closing shares the value 2 with the third button, while the two-button choice below uses 2
    // for closing alone.
    QTest::newRow("three closed") << Shortcut(three) << int(TitleClose) << 2;
    QTest::newRow("two choice second") << Shortcut(twoChoice) << int(PressSecond) << 1;
    QTest::newRow("two choice closed") << Shortcut(twoChoice) << int(Escape) << 2;
    QTest::newRow("plain yes") << Shortcut(plain) << int(PressFirst) << 1;
    QTest::newRow("plain no") << Shortcut(plain) << int(PressSecond) << 2;
    QTest::newRow("plain closed") << Shortcut(plain) << int(TitleClose) << 2;
    // The last argument is the value returned when the box is closed without a button: 1 for def1
    // and 2 for def2. The two rows after these press the button that disagrees with the default,
    // to show that a real press wins.
    QTest::newRow("default 1 closed") << Shortcut(def1) << int(TitleClose) << 1;
    QTest::newRow("default 2 closed") << Shortcut(def2) << int(TitleClose) << 2;
    QTest::newRow("default first") << Shortcut(def2) << int(PressFirst) << 1;
    QTest::newRow("default second") << Shortcut(def1) << int(PressSecond) << 2;
    // execOkBox and execCheckBoxBox hand back the raw word instead of a mapped index, so a caller
    // has to test its bits. The check box row gives 0x22 and not 0x2a because the box was left
    // unticked.
    QTest::newRow("ok pressed") << Shortcut(ok) << int(PressFirst) << 0x21;
    QTest::newRow("ok closed") << Shortcut(ok) << int(Escape) << 0;
    QTest::newRow("check box second") << Shortcut(check) << int(PressSecond) << 0x22;
}

void tst_QvMessageBox::shortcutsMapTheWord() {
    QFETCH(Shortcut, call);
    QFETCH(int, act);
    QFETCH(int, expected);
    answerNextBox(act);
    QCOMPARE(call(), expected);
}

// The caption goes to whichever button the flags select: the third for 4, the first for 1. The
// texts are copied out while the box runs, because it can no longer be asked once the call
// returns.
void tst_QvMessageBox::closeBoxCaptionPlacement() {
    QString third, first;
    bool firstVisible = true;
    whenShown<QvMessageBox>([&](QvMessageBox* box) {
        third = box->thirdButton()->text();
        firstVisible = box->firstButton()->isVisible();
        box->thirdButton()->click();
    });
    QCOMPARE(execCloseBox(nullptr, "t", "x", 4), 0x24);
    QCOMPARE(third, QStringLiteral("关闭"));
    QVERIFY(!firstVisible);

    whenShown<QvMessageBox>([&](QvMessageBox* box) {
        first = box->firstButton()->text();
        box->firstButton()->click();
    });
    QCOMPARE(execCloseBox(nullptr, "t", "x", 1), 0x21);
    QCOMPARE(first, QStringLiteral("关闭"));
}

void tst_QvMessageBox::iconVariantsReplaceOrHideIcon() {
    // Starts as true so that the test fails if the lambda never runs or the icon is left showing.
    bool iconShown = true;
    whenShown<PlainMessageBox>([&](PlainMessageBox* box) {
        iconShown = box->iconLabel()->isVisible();
        box->firstButton()->click();
    });
    execIconBox(nullptr, "t", "x", "好", 1);
    QVERIFY(!iconShown);

    QPixmap red(30, 30);
    red.fill(Qt::red);
    QImage shownIcon;
    whenShown<PlainMessageBox>([&](PlainMessageBox* box) {
        iconShown = box->iconLabel()->isVisible();
        // Turned into an image of its own so that the pixel can be read after the box has gone.
        // The centre pixel is enough, since the whole pixmap is one colour.
        shownIcon = box->iconLabel()->pixmap(Qt::ReturnByValue).toImage();
        box->firstButton()->click();
    });
    execOkBoxWithIcon(nullptr, QIcon(red), "t", "x", 1);
    QVERIFY(iconShown);
    QCOMPARE(shownIcon.pixelColor(15, 15), QColor(Qt::red));
}

// This box is shown without exec(), so the call returns at once and nobody holds a pointer to it.
// The test has to look for it among the top-level windows, and the box has to clean up after
// itself.
void tst_QvMessageBox::showOkBoxDeletesItselfOnClose() {
    showOkBox(nullptr, "t", "x", 1);
    PlainMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<PlainMessageBox*>(w); b && b->isVisible())
            box = b;
    }
    QVERIFY(box);
    QVERIFY(!box->isModal());
    QCOMPARE(box->firstButton()->text(), QStringLiteral("确定"));
    QPointer<PlainMessageBox> guard(box);
    box->firstButton()->click();
    // Waits instead of checking at once, because the deletion needs the event loop to run. Only
    // the guard may be used after the click, as box can be dangling.
    QTRY_VERIFY(guard.isNull());
}

// Auto-login closes the login window while a notice on it runs: the box goes with its parent and
// must not be deleted a second time.
typedef std::function<int(QWidget*)> ParentedCall;

void tst_QvMessageBox::boxWhoseParentGoesWhileItRuns_data() {
    // ParentedCall is only another name for std::function<int(QWidget*)>, so the metatype declared
    // further up already covers it.
    QTest::addColumn<ParentedCall>("call");
    QTest::newRow("ok box") << ParentedCall([](QWidget* p) { return execOkBox(p, "t", "x", 1); });
    QTest::newRow("ok box with icon")
        << ParentedCall([](QWidget* p) { return execOkBoxWithIcon(p, QIcon(), "t", "x", 1); });
    QTest::newRow("question") << ParentedCall(
        [](QWidget* p) { return int(askYesNoBox(p, "t", "x", "是", "否", 3)); });
    QTest::newRow("close task box") << ParentedCall(
        [](QWidget* p) { return askCloseTaskBox("t", QIcon(), "a", "b", "c", "是", "否", p, 3); });
}

void tst_QvMessageBox::boxWhoseParentGoesWhileItRuns() {
    QFETCH(ParentedCall, call);
    QPointer<QWidget> parent(new QWidget);
    parent->show();
    // Deleting the parent also deletes the box, its child, in the middle of the box's own event
    // loop. The QPointer is captured by value and turns null along with the original.
    whenShown<QvMessageBox>([parent](QvMessageBox*) { delete parent.data(); });
    // The return value is ignored on purpose. What counts is that the call gets back at all, and
    // that no box is left among the top-level windows.
    call(parent.data());
    QVERIFY(parent.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QvMessageBox*>(w));
}

void tst_QvMessageBox::closeTaskBoxStoresChoiceOnlyOnFirstButton() {
    setApiUserId("u1001");
    setUserId("u1001");
    const QString ini = userFilePath(1);
    QVERIFY(!ini.isEmpty());
    // Removing the file gives a start with no stored choice, in which case the first radio is
    // expected to be preselected.
    QFile::remove(ini);

    // Closed without a button: nothing is stored.
    bool firstRadioPreset = false;
    whenShown<QvMessageBox>([&](QvMessageBox* box) {
        firstRadioPreset = box->isFirstRadioChecked();
        box->titleFrame()->closeButton()->click();
    });
    // 0x4b is 0x40 + 8 + 2 + 1: radios, check box and two buttons. Closing gives 0, and the key
    // must then be absent from the file, not merely false.
    QCOMPARE(askCloseTaskBox("t", QIcon(), "全部", "当前", "不再提示", "确定", "取消", nullptr, 0x4b), 0);
    QVERIFY(firstRadioPreset);
    QVERIFY(!QSettings(ini, QSettings::IniFormat).contains("isCloseAllOnCloseTask"));

    answerNextBox(PressFirst, ClickSecondRadio | TickCheck);
    // Second radio 0x20, tick 8 and first button 1 make 0x29. Since the second radio was chosen,
    // isCloseAllOnCloseTask is written as false.
    QCOMPARE(askCloseTaskBox("t", QIcon(), "全部", "当前", "不再提示", "确定", "取消", nullptr, 0x4b), 0x29);
    {
        QSettings s(ini, QSettings::IniFormat);
        QCOMPARE(s.value("isCloseAllOnCloseTask").toBool(), false);
        // The tick is stored as the number of Qt::Checked, 2, and not as true. Reading it as a
        // bool still works, which the next check confirms, so readers of either kind agree.
        QCOMPARE(s.value("isNotPromptOnCloseTask").toInt(), 2);
        QVERIFY(s.value("isNotPromptOnCloseTask").toBool());
    }
    // The stored choice pre-selects the second radio next time.
    bool secondPreset = false;
    whenShown<QvMessageBox>([&](QvMessageBox* box) {
        secondPreset = box->isSecondRadioChecked();
        box->secondButton()->click();
    });
    // Pressing the second button leaves the stored choice as it was. The word is 0x22 without the
    // 8, so the stored tick does not come back as a ticked check box, unlike the radio choice.
    QCOMPARE(askCloseTaskBox("t", QIcon(), "全部", "当前", "不再提示", "确定", "取消", nullptr, 0x4b), 0x22);
    QVERIFY(secondPreset);
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("isCloseAllOnCloseTask").toBool(), false);
}

void tst_QvMessageBox::closeMainWindowBoxReadsAndWritesKeys() {
    setApiUserId("u1002");
    setUserId("u1002");
    const QString ini = userFilePath(1);
    QFile::remove(ini);
    QString firstRadio, secondRadio;
    whenShown<QvMessageBox>([&](QvMessageBox* box) {
        firstRadio = box->findChild<QRadioButton*>("mb_firstradiobutton")->text();
        secondRadio = box->findChild<QRadioButton*>("mb_secondradiobutton")->text();
        box->findChild<QRadioButton*>("mb_firstradiobutton")->click();
        box->firstButton()->click();
    });
    // First radio 0x10 and first button 1 make 0x11. The caller passes no radio captions to this
    // function, so the texts read from the box are the function's own.
    QCOMPARE(askCloseMainWindowBox("t", QIcon(), "记住", "确定", "取消", 0x4b), 0x11);
    QCOMPARE(firstRadio, QStringLiteral("退出程序"));
    QCOMPARE(secondRadio, QStringLiteral("隐藏到任务栏不退出程序"));
    QSettings s(ini, QSettings::IniFormat);
    // The one radio choice is written as two keys with opposite values, so they must be changed
    // together.
    QCOMPARE(s.value("offplatedisplay").toBool(), true);
    QCOMPARE(s.value("closeclickdisplay").toBool(), false);
}

void tst_QvMessageBox::wrapTextBreaksAtLimit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wrapped");
    const QString w = QStringLiteral("我");
    QTest::newRow("40 chars") << w.repeated(40)
                              << w.repeated(18) + "\n" + w.repeated(18) + "\n" + w.repeated(4);
    // The break is added as soon as the 18th character is placed, not when a 19th turns up, so a
    // text that fills its line exactly ends with a line break.
    QTest::newRow("exactly 18") << w.repeated(18) << w.repeated(18) + "\n";
    // Each line is below the limit, so the text comes back unchanged and gets no break at its end.
    QTest::newRow("short lines") << QStringLiteral("第一行\n第二行") << QStringLiteral("第一行\n第二行");
    // There are 20 characters in all, but a line break in the text starts the count again. Without
    // that, an additional break would appear after the 18th.
    QTest::newRow("own break resets count")
        << w.repeated(10) + "\n" + w.repeated(10) << w.repeated(10) + "\n" + w.repeated(10);
    QTest::newRow("empty") << QString() << QString();
}

void tst_QvMessageBox::wrapTextBreaksAtLimit() {
    QFETCH(QString, text);
    QFETCH(QString, wrapped);
    // The expected 18 characters per line hold for these metrics, so family and pixel size are
    // both fixed here. Another font can move the breaks.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    QCOMPARE(PlainMessageBox::wrapText(text, QFontMetrics(font)), wrapped);
}

void tst_QvMessageBox::fitTextLabelSizesAndGrowsBox() {
    PlainMessageBox box(nullptr, QString(), QIcon());
    const QFontMetrics fm(box.font());
    const int lineHeight = fm.boundingRect(QStringLiteral("我")).height();
    // An empty text still counts as one line, and the label gets 6 pixels on top of the text in
    // both directions: 0 + 6 wide and one line + 6 high.
    QCOMPARE(box.textLabel()->size(), QSize(6, lineHeight + 6));
    QCOMPARE(box.minimumHeight(), 201);

    box.setText(QStringLiteral("一\n二"));
    QCOMPARE(box.minimumHeight(), 201);
    QCOMPARE(box.textLabel()->height(), 2 * lineHeight + 6);

    // Rounding the division down and adding 2 gives more than 200 pixels of text for whatever line
    // height the font has. With a line height of 16, that is 12 + 2 = 14 lines or 224 pixels, and
    // a box 224 + 116 = 340 high.
    const int lines = 200 / lineHeight + 2; // enough for T + 116 > 201
    QStringList many;
    for (int i = 0; i < lines; ++i)
        many << QStringLiteral("行");
    box.setText(many.join('\n'));
    QCOMPARE(box.height(), lineHeight * lines + 116);
    // Only the height follows the text here; the width stays at 370.
    QCOMPARE(box.width(), 370);
    // Never shrinks again.
    box.setText(QStringLiteral("短"));
    QCOMPARE(box.height(), lineHeight * lines + 116);
}

void tst_QvMessageBox::nullIconHidesIconAndRefits() {
    QPixmap px(30, 30);
    px.fill(Qt::blue);
    PlainMessageBox box(nullptr, QStringLiteral("文本"), QIcon(px));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.iconLabel()->isVisible());
    // A null icon hides the label instead of leaving an empty gap, and the text has to survive the
    // new layout.
    box.setIcon(QIcon());
    QVERIFY(!box.iconLabel()->isVisible());
    QCOMPARE(box.textLabel()->text(), QStringLiteral("文本"));
}

void tst_QvMessageBox::richtextBoxOpensOnlyWebLinksExternally() {
    UrlRecorder recorder;
    // With these handlers set, openUrl() calls the recorder instead of starting a browser or mail
    // program. The schemes that should be refused are registered too; otherwise a link wrongly
    // passed on would leave the process unseen.
    for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    const QString html =
        QStringLiteral("<html><body><a id='web' href='https://example.invalid/about'>关于</a>"
                       "<a id='file' href='file:///etc/passwd'>f</a></body></html>");
    RichtextMessageBox box("关于", html, nullptr, 390, 270);
    QCOMPARE(box.size(), QSize(390, 270));
    QVERIFY(!box.isModal());
    // With all links delegated, the view reports a click through linkClicked instead of loading
    // the target itself, so the box can decide on each link.
    QCOMPARE(box.webView()->page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
    QSignalSpy loaded(box.webView(), &QWebView::loadFinished);
    QTRY_VERIFY(loaded.count() > 0 || !box.webView()->page()->mainFrame()->toHtml().isEmpty());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // The signal is emitted directly, which tests the box's choice without having to hit a link on
    // the rendered page. Of the four, the file and mailto links must be dropped and the other two
    // passed on in order.
    emit box.webView()->linkClicked(QUrl("https://example.invalid/about"));
    emit box.webView()->linkClicked(QUrl("file:///etc/passwd"));
    emit box.webView()->linkClicked(QUrl("mailto:a@b.invalid"));
    emit box.webView()->linkClicked(QUrl("http://example.invalid/x"));
    QCOMPARE(recorder.urls,
             (QList<QUrl>{QUrl("https://example.invalid/about"), QUrl("http://example.invalid/x")}));
    QVERIFY(box.webView()->page()->mainFrame()->toHtml().contains("关于"));

    // URL handlers apply to the whole process, so they are removed while the local recorder still
    // exists and before other tests run.
    for (const char* scheme : {"http", "https", "file", "ftp", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void tst_QvMessageBox::richtextBoxShowsOnlyItsText_data() {
    QTest::addColumn<QString>("hostile");
    // False does not mean the fragment had its effect. With scripts switched off there is no
    // request to refuse, and images from the program's own qrc resources are allowed.
    QTest::addColumn<bool>("refused"); // something had to be refused
    // %1 is the address of a local server that must never be reached.
    QTest::newRow("script") << "<script>document.getElementById('t').textContent='脚本运行了';</script>"
                            << false;
    // The image does not exist, so its error handler would fire if scripts ran. It uses qrc so
    // that nothing is refused and the script setting is tested on its own.
    QTest::newRow("inline handler")
        << "<img src='qrc:/nothing' onerror=\"document.body.textContent='脚本运行了'\">" << false;
    QTest::newRow("remote image") << "<img src='http://%1/x.png'>" << true;
    QTest::newRow("remote style sheet") << "<link rel='stylesheet' href='http://%1/s.css'>" << true;
    QTest::newRow("local file image") << "<img src='file:///etc/hostname'>" << true;
    QTest::newRow("frame") << "<iframe src='http://%1/frame'></iframe>" << true;
    QTest::newRow("refresh elsewhere")
        << "<meta http-equiv='refresh' content='0;url=http://%1/moved'>" << true;
    // The counterpart to the rows above: it fails if the filter refuses the program's own
    // resources as well.
    QTest::newRow("our own image") << "<img src='qrc:/public/DefaultLogo.png'>" << false;
}

void tst_QvMessageBox::richtextBoxShowsOnlyItsText() {
    QFETCH(QString, hostile);
    QFETCH(bool, refused);
    QTcpServer outside;
    // Port 0 lets the system pick a free port, so the address can be put together only after
    // listen() has succeeded.
    QVERIFY(outside.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(outside.serverPort());
    // The fragment goes into both head and body, since a refresh or style sheet belongs in one and
    // an image or frame in the other. Its own %1 is filled in first, and only if there is one,
    // because arg() warns when it finds no place marker.
    const QString html = QStringLiteral("<html><head>%1</head><body><p id='t'>正文内容</p>%1</body></html>")
                             .arg(hostile.contains("%1") ? hostile.arg(address) : hostile);
    RichtextMessageBox box("关于", html, nullptr, 390, 270);
    auto* page = qobject_cast<TextOnlyWebPage*>(box.webView()->page());
    QVERIFY(page);
    QSignalSpy loaded(box.webView(), &QWebView::loadFinished);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The text may have loaded before the spy existed.
    QTRY_VERIFY(loaded.count() > 0 || !page->mainFrame()->toPlainText().isEmpty());
    QTest::qWait(400); // a refresh of 0 s or a late sub-resource would have started by now
    QVERIFY(!box.webView()->settings()->testAttribute(QWebSettings::JavascriptEnabled));
    const QString text = page->mainFrame()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("正文内容")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("脚本运行了")), qPrintable(text));
    QVERIFY(!outside.hasPendingConnections());
    // The previous check sees connections that have already been taken in; this one gives a late
    // one another 50 ms to arrive.
    QVERIFY(!outside.waitForNewConnection(50));
    // Blocked sub-resources and blocked page changes are counted separately. Adding them up lets
    // one column serve both images and the refresh, without tying a row to the counter that caught
    // it.
    QCOMPARE(page->resourceAccess()->refusedCount() + page->refusedNavigations() > 0, refused);
}

// The form without a caption hides the whole lower frame. The form with a caption and flags shows
// the button, and a click on it reports 0x20 + 1 = 0x21 even though the box was only shown and
// never run with exec().
void tst_QvMessageBox::richtextFirstFormHasNoButtons() {
    RichtextMessageBox plain("关于", "<p>x</p>", nullptr, 390, 270);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(!plain.findChild<QFrame*>("hum_lower_frame")->isVisible());

    RichtextMessageBox prompt("提示", "<p>x</p>", "我知道了", nullptr, 470, 420, 1);
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QVERIFY(prompt.firstButton()->isVisible());
    QCOMPARE(prompt.firstButton()->text(), QStringLiteral("我知道了"));
    QSignalSpy spy(&prompt, &QvMessageBox::sig_MessageboxResult);
    prompt.firstButton()->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0x21);
}

// Both styles must contain this rule literally, because the styles change places as buttons are
// pressed and a disabled button can be wearing either. Even a change of spacing in the style text
// fails the test.
void tst_QvMessageBox::disabledResultButtonLooksGrey() {
    QVERIFY(
        ResultPbStyle::primaryStyle().contains("QPushButton:disabled {color: black; background: #cdcdcd;}"));
    QVERIFY(ResultPbStyle::secondaryStyle().contains(
        "QPushButton:disabled {color: black; background: #cdcdcd;}"));
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(tst_QvMessageBox)
#include "tst_QvMessageBox.moc"
