/*
 * Holds one set of replaceable callbacks and the free functions that call them. The first use of
 * instance() fills the three prompts with the real boxes; mainWindowSize stays empty until someone
 * sets it. The free functions cope with an empty hook, so callers need not test for one.
 */
#include "task/selectors/SelectorHooks.h"

#include "app/HookSlots.h"

#include "ui/frame/MessageBoxes.h"

#include <QGuiApplication>
#include <QScreen>

SelectorHooks& SelectorHooks::instance() {
    static SelectorHooks hooks = [] {
        SelectorHooks h;
        h.restorePrompts();
        return h;
    }();
    return hooks;
}

// Leaves mainWindowSize alone, so prompts can be put back without losing the size hook.
void SelectorHooks::restorePrompts() {
    closeBox = [](QWidget* parent, const QString& title, const QString& text) {
        execCloseBox(parent, title, text, 1);
    };
    oneButtonBox = [](QWidget* parent, const QString& title, const QString& text, const QString& button) {
        execOneButtonBox(parent, title, text, button, 1);
    };
    askYesNo = [](QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                  const QString& rejectText) {
        // The result is turned round: zero from askYesNoBox means accepted, which the hook reports
        // as true.
        return !askYesNoBox(parent, title, text, acceptText, rejectText, 3);
    };
}

void selectorCloseBox(QWidget* parent, const QString& title, const QString& text) {
    if (const auto& f = SelectorHooks::instance().closeBox)
        f(parent, title, text);
}

void selectorOneButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& button) {
    if (const auto& f = SelectorHooks::instance().oneButtonBox)
        f(parent, title, text, button);
}

bool selectorAskYesNo(QWidget* parent, const QString& title, const QString& text, const QString& acceptText,
                      const QString& rejectText) {
    const auto& f = SelectorHooks::instance().askYesNo;
    // Without a hook the question counts as rejected.
    return f && f(parent, title, text, acceptText, rejectText);
}

QSize selectorMainWindowSize() {
    if (const auto& f = SelectorHooks::instance().mainWindowSize) {
        const QSize s = f();
        // A default QSize is -1 by -1 and thus invalid, which is how the hook says it has no size;
        // 0 by 0 is valid and would be returned.
        if (s.isValid())
            return s;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

QStringList SelectorHooks::emptyHooks() const {
    // A hook added to the struct needs an entry here too, or its gap is not reported.
    const HookSlot members[] = {
        QV_HOOK(closeBox),
        QV_HOOK(oneButtonBox),
        QV_HOOK(askYesNo),
        QV_HOOK(mainWindowSize),
    };
    return emptyHookNames<SelectorHooks>(members);
}
