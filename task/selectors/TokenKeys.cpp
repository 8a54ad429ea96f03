#include "task/selectors/TokenKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace TokenKeys {

Action tokenAction(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        return Action::TakeFocus;
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return Action::Consume;
    case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent*>(e)->key()) {
        case Qt::Key_Delete:
            return Action::Delete;
        case Qt::Key_Left:
            return Action::Left;
        case Qt::Key_Right:
            return Action::Right;
        default:
            return Action::Consume;
        }
    default:
        return Action::PassOn;
    }
}

Action editAction(const QLineEdit* edit, const QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return Action::PassOn;
    const int pos = edit->cursorPosition();
    const bool atEnd = pos == edit->text().size();
    switch (static_cast<const QKeyEvent*>(e)->key()) {
    case Qt::Key_Delete:
        return atEnd ? Action::DeleteNext : Action::PassOn;
    case Qt::Key_Backspace:
        return pos == 0 ? Action::DeletePre : Action::DefaultThenConsume;
    case Qt::Key_Left:
        return pos == 0 ? Action::Left : Action::PassOn;
    case Qt::Key_Right:
        return atEnd ? Action::Right : Action::PassOn;
    default:
        return Action::PassOn;
    }
}

} // namespace TokenKeys
