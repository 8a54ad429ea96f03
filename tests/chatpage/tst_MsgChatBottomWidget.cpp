// The send-key menu: marks, tooltips, the stored setting and the change signal.
#include <QtTest>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatwin/page/MsgChatBottomWidget.h"

#include <QMenu>
#include <QPushButton>
#include <QSettings>

// The bar is driven without ever being shown, so the checks read tooltips, icons and hidden flags
// and not what is visible on screen.
class tst_MsgChatBottomWidget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setApiUserId("me");
        setUserId("me");
    }
    // A pick writes to this file, so it is removed before each row; a value found there later was
    // stored by that row.
    void init() { QFile::remove(userFilePath(1)); }
    void marksAndTips_data();
    void marksAndTips();
    void pickStoresAndSignals_data();
    void pickStoresAndSignals();
    void sendButtonsHide();
};

void tst_MsgChatBottomWidget::marksAndTips_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("firstMarked");
    QTest::addColumn<bool>("secondMarked");
    QTest::newRow("0") << 0 << "按Enter键发送消息,按Ctrl+Enter键换行" << true << false;
    QTest::newRow("1") << 1 << "按Ctrl+Enter键发送消息,按Enter键换行" << false << true;
    // A stored value outside the two modes leaves the marks and the tip unset.
    QTest::newRow("7") << 7 << "" << true << true;
}

void tst_MsgChatBottomWidget::marksAndTips() {
    QFETCH(int, mode);
    QFETCH(QString, tip);
    QFETCH(bool, firstMarked);
    QFETCH(bool, secondMarked);
    MsgChatBottomWidget bar;
    bar.setSendKeyMode(mode);
    QCOMPARE(bar.sendButton()->toolTip(), tip);
    // The menu is built on demand, so this must come before modeMenu() is used. It takes its marks
    // from the mode set above; a marked entry is one with an icon.
    bar.ensureModeMenu();
    const QList<QAction*> a = bar.modeMenu()->actions();
    QCOMPARE(a.size(), 2);
    QCOMPARE(a.at(0)->text(), QString("按Enter键发送消息"));
    QCOMPARE(!a.at(0)->icon().isNull(), firstMarked);
    QCOMPARE(!a.at(1)->icon().isNull(), secondMarked);
}

void tst_MsgChatBottomWidget::pickStoresAndSignals_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pick");
    QTest::newRow("switch to ctrl+enter") << 0 << 1;
    // Picking the mode already in force still stores it and signals once, so listeners must cope
    // with a change to the same value.
    QTest::newRow("pick the current mode again") << 1 << 1;
    QTest::newRow("back to enter") << 1 << 0;
}

void tst_MsgChatBottomWidget::pickStoresAndSignals() {
    QFETCH(int, start);
    QFETCH(int, pick);
    MsgChatBottomWidget bar;
    bar.setSendKeyMode(start);
    bar.ensureModeMenu();
    QSignalSpy changed(&bar, &MsgChatBottomWidget::sigChatBtmSendkeyChange);
    // The position of an entry equals its mode number, so pick serves as index, expected signal
    // value and stored number; with two entries, 1 - pick is the other one.
    bar.modeMenu()->actions().at(pick)->trigger();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<ESendShortcutKeyType>(), ESendShortcutKeyType(pick));
    QCOMPARE(bar.sendKeyMode(), pick);
    QCOMPARE(QSettings(userFilePath(1), QSettings::IniFormat).value("sendkeymodel").toInt(), pick);
    QCOMPARE(!bar.modeMenu()->actions().at(pick)->icon().isNull(), true);
    QCOMPARE(bar.modeMenu()->actions().at(1 - pick)->icon().isNull(), true);
    // An entry whose name is not a number changes nothing.
    QAction bogus("x");
    bogus.setObjectName("two");
    // The mode is read from the action's object name. "two" does not convert, so the signal count
    // stays at the 1 from the pick above.
    bar.sendModelTriggered(&bogus);
    QCOMPARE(changed.count(), 1);
}

void tst_MsgChatBottomWidget::sendButtonsHide() {
    MsgChatBottomWidget bar;
    QSignalSpy send(&bar, &MsgChatBottomWidget::sigChatBtmSendBtnClicked);
    bar.sendButton()->click();
    QCOMPARE(send.count(), 1);
    // Both the send button and the button for the menu have to go, or the mode could still be
    // changed on a bar that cannot send.
    bar.setSendButtonsVisible(false);
    QVERIFY(bar.sendButton()->isHidden());
    QVERIFY(bar.sendModelButton()->isHidden());
}

QTEST_MAIN(tst_MsgChatBottomWidget)
#include "tst_MsgChatBottomWidget.moc"
