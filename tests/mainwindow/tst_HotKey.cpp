// The screenshot hot key on a fake system backend (registration, change, refusal, presses) and
// the capture field's key handling.
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "personal/HotKeyEdit.h"
#include "personal/HotKeyManager.h"
#include "platform/GlobalHotKey.h"

#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {
// Stands in for the system's table of hot keys, so that a test decides which combinations are free
// and when a key is pressed. A change sent through the public signal hub makes HotKeyManager
// register here, and a press emitted here starts a capture through the function given to the
// manager. The capture field is tested apart from this, by handing key and focus events straight
// to HotKeyEdit. The hub and the user's settings file are renewed before each test, so no
// combination passes from one to the next.
class FakeHotKeys : public GlobalHotKey {
public:
    QMap<int, QPair<unsigned, int>> held;
    QList<QPair<unsigned, int>> taken; // held by "another program"
    int registrations = 0;

    // Gives a name ending in "Test" the id 2 and any other name 1, which keeps a trial
    // registration apart from the real one.
    int addAtom(const QString& name) override { return name.endsWith("Test") ? 2 : 1; }
    bool registerKey(int id, unsigned mods, int key) override {
        ++registrations;
        const QPair<unsigned, int> combo{mods, key};
        // Also refuses a combination already held here, even under the same id, so it must be
        // unregistered before it can be registered again.
        if (taken.contains(combo) || held.values().contains(combo))
            return false;
        held.insert(id, combo);
        return true;
    }
    void unregisterKey(int id) override { held.remove(id); }
    bool isAvailable() const override { return true; }
};
} // namespace

class tst_HotKey : public QObject {
    Q_OBJECT
private slots:
    void init();
    void modifierFlags_data();
    void modifierFlags();
    void freshUserGetsCtrlAltA();
    void changeReregisters();
    void noKeyRegistersNothing();
    void takenCombination();
    void pressStartsOneCapture();
    void editKeys_data();
    void editKeys();
    void editLeavingField_data();
    void editLeavingField();
    void unavailableBackendRefuses();

private:
    Qv_PublicSignal* m_hub = nullptr;
};

void tst_HotKey::init() {
    // Null before the first test, where delete does nothing. Later it drops the old hub and its
    // connections before the new one is made.
    delete m_hub;
    m_hub = new Qv_PublicSignal(this);
    setUserId(QStringLiteral("u-hot"));
    setApiUserId(QStringLiteral("u-hot"));
    // Otherwise a combination saved by an earlier test, such as Ctrl+Shift+Q, could replace the
    // default Ctrl+Alt+A that the tests start from.
    QFile::remove(userFilePath(1));
}

// The flags add up: Alt 1, Control 2, Shift 4, so Control + Shift is 6 and all three are 7.
void tst_HotKey::modifierFlags_data() {
    QTest::addColumn<int>("mods");
    QTest::addColumn<unsigned>("flags");
    QTest::newRow("shift") << int(Qt::ShiftModifier) << 4u;
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << 2u;
    QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << 6u;
    QTest::newRow("alt") << int(Qt::AltModifier) << 1u;
    QTest::newRow("alt+shift") << int(Qt::AltModifier | Qt::ShiftModifier) << 5u;
    QTest::newRow("ctrl+alt") << int(Qt::ControlModifier | Qt::AltModifier) << 3u;
    QTest::newRow("all three") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << 7u;
    QTest::newRow("none") << int(Qt::NoModifier) << 0u;
    // A modifier outside those three voids the whole set: Control + Meta gives 0, not the 2 of
    // Control alone.
    QTest::newRow("with meta") << int(Qt::ControlModifier | Qt::MetaModifier) << 0u;
    QTest::newRow("with keypad") << int(Qt::AltModifier | Qt::KeypadModifier) << 0u;
}

void tst_HotKey::modifierFlags() {
    QFETCH(int, mods);
    QFETCH(unsigned, flags);
    QCOMPARE(HotKeyManager::modifierFlags(Qt::KeyboardModifiers(mods)), flags);
}

void tst_HotKey::freshUserGetsCtrlAltA() {
    FakeHotKeys keys;
    HotKeyManager manager(0, nullptr, &keys);
    QCOMPARE(HotKeyManager::instance(), &manager);
    QCOMPARE(manager.cutScreenHotKeyId(), 1);
    // 3 is Control (2) plus Alt (1).
    QCOMPARE(keys.held.value(1), (QPair<unsigned, int>{3u, int(Qt::Key_A)}));
    QVERIFY(!manager.isCutScreenRegisterFailed());
}

void tst_HotKey::changeReregisters() {
    FakeHotKeys keys;
    HotKeyManager manager(0, nullptr, &keys);
    QSignalSpy result(m_hub, &Qv_PublicSignal::sigHotkeyChangeResult);
    emit m_hub->sigHotkeyChange(1, Qt::ShiftModifier, Qt::Key_B, 66); // not the screenshot key
    QCOMPARE(result.count(), 0);
    emit m_hub->sigHotkeyChange(0, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Q, 81);
    // Control (2) plus Shift (4) gives 6. The new key sits under the same id, and the size of 1
    // shows that no other registration is left beside it.
    QCOMPARE(keys.held.value(1), (QPair<unsigned, int>{6u, int(Qt::Key_Q)}));
    QCOMPARE(keys.held.size(), 1);
    QCOMPARE(result.count(), 1);
}

void tst_HotKey::noKeyRegistersNothing() {
    FakeHotKeys keys;
    HotKeyManager manager(0, nullptr, &keys);
    // No modifiers with Key_unknown means "no hot key". The old registration goes, but this counts
    // neither as a failure nor as a combination taken by someone else.
    emit m_hub->sigHotkeyChange(0, Qt::NoModifier, Qt::Key_unknown, 0);
    QVERIFY(keys.held.isEmpty());
    QVERIFY(!manager.isCutScreenRegisterFailed());
    QVERIFY(!manager.isHotKeyTaken(Qt::NoModifier, Qt::Key_unknown, 0));
}

void tst_HotKey::takenCombination() {
    FakeHotKeys keys;
    // Control + Alt + S is taken before the manager exists; its default, Control + Alt + A, is
    // still free and registers as id 1.
    keys.taken << QPair<unsigned, int>{3u, int(Qt::Key_S)};
    HotKeyManager manager(0, nullptr, &keys);
    QVERIFY(manager.isHotKeyTaken(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S, 83));
    QVERIFY(!manager.isHotKeyTaken(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D, 68));
    // The probe leaves the real registration alone.
    QCOMPARE(keys.held.keys(), QList<int>{1});
    // The old key is given up before the new one is tried, and it is not restored when that one is
    // refused.
    emit m_hub->sigHotkeyChange(0, Qt::ControlModifier | Qt::AltModifier, Qt::Key_S, 83);
    QVERIFY(manager.isCutScreenRegisterFailed());
    QVERIFY(keys.held.isEmpty()); // the old key is gone as well
}

void tst_HotKey::pressStartsOneCapture() {
    FakeHotKeys keys;
    int captures = 0;
    std::function<void(bool)> finish;
    // Reports the capture as started and keeps its callback, so the capture stays open until the
    // test calls finish().
    HotKeyManager manager(0, nullptr, &keys, [&](std::function<void(bool)> done) {
        ++captures;
        finish = done;
        return true;
    });
    QSignalSpy done(m_hub, &Qv_PublicSignal::sigHotkeyCutscreenDone);
    emit keys.pressed(2); // not ours
    QCOMPARE(captures, 0);
    emit keys.pressed(1);
    // Ignored because the first capture has not ended. Ending it, even by cancelling, lets the
    // next press start another, but only a completed capture emits the done signal.
    emit keys.pressed(1);
    QCOMPARE(captures, 1);
    finish(false); // cancelled
    QCOMPARE(done.count(), 0);
    emit keys.pressed(1);
    QCOMPARE(captures, 2);
    finish(true);
    QCOMPARE(done.count(), 1);
}

// Each row is one key press in a field that holds Ctrl+Q, with the text, key and modifiers
// expected afterwards.
void tst_HotKey::editKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentKey");
    QTest::addColumn<int>("currentMods");
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("plain A gets ctrl+alt")
        << int(Qt::Key_A) << 0 << "Ctrl+Alt+A" << int(Qt::Key_A) << ctrlAlt;
    // A modifier that comes with the key is kept as it is; Control + Alt are put in only when
    // there is none.
    QTest::newRow("shift+F5") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << "Shift+F5" << int(Qt::Key_F5)
                              << int(Qt::ShiftModifier);
    // A press of Shift itself reports no Shift modifier, so Control + Alt are put in.
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "Ctrl+Q"
                                 << int(Qt::Key_Shift) << ctrlAlt;
    // Leaves the same pair, Key_unknown without modifiers, that noKeyRegistersNothing() sends to
    // the manager.
    QTest::newRow("backspace clears") << int(Qt::Key_Backspace) << 0 << "无" << int(Qt::Key_unknown) << 0;
    QTest::newRow("return ignored") << int(Qt::Key_Return) << 0 << "Ctrl+Q" << int(Qt::Key_Q)
                                    << int(Qt::ControlModifier);
}

void tst_HotKey::editKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, text);
    QFETCH(int, currentKey);
    QFETCH(int, currentMods);
    HotKeyEdit edit;
    edit.setHotKey(Qt::ControlModifier, Qt::Key_Q);
    QCOMPARE(edit.toPlainText(), QStringLiteral("Ctrl+Q"));
    // Setting the stored combination is not an edit; only the user's keys count as a change.
    QVERIFY(!edit.isChanged());
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods));
    edit.keyPressEvent(&press);
    // Holds for the ignored Return as well: the field consumes the event though its content stays
    // the same.
    QVERIFY(press.isAccepted());
    QCOMPARE(edit.toPlainText(), text);
    QCOMPARE(edit.currentKey(), currentKey);
    QCOMPARE(int(edit.currentModifiers()), currentMods);
}

void tst_HotKey::editLeavingField_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentKey");
    QTest::addColumn<bool>("changed");
    // After the press alone the field still shows Ctrl+Q with Shift as its key (see
    // editKeys_data()); losing the focus turns that into "none".
    QTest::newRow("shift alone shows none") << int(Qt::Key_Shift) << "无" << int(Qt::Key_unknown) << true;
    QTest::newRow("caps lock kept") << int(Qt::Key_CapsLock) << "Ctrl+Q" << int(Qt::Key_CapsLock) << true;
    QTest::newRow("a real key stays") << int(Qt::Key_W) << "Ctrl+Alt+W" << int(Qt::Key_W) << true;
}

void tst_HotKey::editLeavingField() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, currentKey);
    QFETCH(bool, changed);
    HotKeyEdit edit;
    edit.setHotKey(Qt::ControlModifier, Qt::Key_Q);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    edit.keyPressEvent(&press);
    // The handlers are called directly, so the field needs neither to be shown nor to have the
    // focus.
    QFocusEvent out(QEvent::FocusOut);
    edit.focusOutEvent(&out);
    QCOMPARE(edit.toPlainText(), text);
    QCOMPARE(edit.currentKey(), currentKey);
    QCOMPARE(edit.isChanged(), changed);
    // The field disables itself when it loses the focus, so it has to be enabled again before it
    // can take another key.
    QVERIFY(!edit.isEnabled());
}

void tst_HotKey::unavailableBackendRefuses() {
    // Under xcb the backend could be available, and the refusals below would not hold.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("runs where there is no X11 display");
    QVERIFY(!globalHotKey()->isAvailable());
    HotKeyManager manager(0);
    QVERIFY(manager.isCutScreenRegisterFailed());
    // Without a usable backend even the default combination is reported as taken.
    QVERIFY(manager.isHotKeyTaken(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A, 65));
}

// HotKeyEdit is a widget, so this test needs the full application object.
QTEST_MAIN(tst_HotKey)
#include "tst_HotKey.moc"
