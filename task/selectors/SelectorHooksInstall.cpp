/*
 * Connects the selector widgets to the hooks of the chat menu, the chat window and the pickers.
 * installSelectorHooks fills a hook only while it is empty, so one set earlier stays in force. The
 * forward hook opens a new ES_EmployeeSelect for each call and reports its outcome through one of
 * two callbacks.
 */
#include "task/selectors/SelectorHooksInstall.h"

#include "im/chatview/ChatMenuHooks.h"
#include "im/chatwin/ChatWinHooks.h"
#include "mainwindow/MainWindow.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/SelectorHooks.h"

#include <QPointer>

namespace {

// One selector per forward: the menu hears of the choice or of the close once, then the window
// goes.
void openForwardSelector(std::function<void(const QList<ForwardChoice>&)> chosen,
                         std::function<void()> released) {
    auto* selector = new ES_EmployeeSelect(ES_ModeTransferObject, nullptr);
    // Both handlers share this flag, and the first to run sets it. If a choice is followed by
    // sigRelease, the second handler returns at once and released is not called.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(selector, &ES_EmployeeSelect::sigChosenEmployees, selector,
                     [selector, answered, chosen](QList<ES_EmployeeDataStr>& list) {
                         if (*answered)
                             return;
                         *answered = true;
                         // Copied into plain choices, so the callback does not depend on the
                         // selector's own list.
                         QList<ForwardChoice> choices;
                         for (const ES_EmployeeDataStr& e : qAsConst(list))
                             choices << ForwardChoice{int(e.empType), e.id};
                         // This runs inside a signal of the selector, so deletion has to wait for
                         // the event loop; a plain delete would destroy the sender while it is
                         // still emitting.
                         selector->deleteLater();
                         if (chosen)
                             chosen(choices);
                     });
    QObject::connect(selector, &ES_EmployeeSelect::sigRelease, selector, [selector, answered, released] {
        if (*answered)
            return;
        *answered = true;
        selector->deleteLater();
        if (released)
            released();
    });
    selector->show();
}

} // namespace

void installSelectorHooks() {
    ChatMenuHooks& menu = ChatMenuHooks::instance();
    if (!menu.openForwardSelector)
        menu.openForwardSelector = &openForwardSelector;
    ChatWinHooks& win = ChatWinHooks::instance();
    if (!win.makeSearchWidget)
        win.makeSearchWidget = [](const QString& placeholder, int scope, QWidget* parent) -> QWidget* {
            auto* field = new SearchWidget(placeholder, scope, parent);
            field->setStyleType(0);
            return field;
        };
    SelectorHooks& selectors = SelectorHooks::instance();
    if (!selectors.mainWindowSize)
        selectors.mainWindowSize = [] {
            const MainWindow* w = MainWindow::instance();
            // Without a main window the invalid size makes selectorMainWindowSize() fall back to
            // the screen.
            return w ? w->size() : QSize();
        };
}
