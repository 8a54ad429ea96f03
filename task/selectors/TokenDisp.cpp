#include "task/selectors/TokenDisp.h"

#include "task/selectors/TokenKeys.h"

TokenDisp::TokenDisp(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

bool TokenDisp::event(QEvent* e) {
    switch (TokenKeys::tokenAction(e)) {
    case TokenKeys::Action::PassOn:
        return QLineEdit::event(e);
    case TokenKeys::Action::TakeFocus:
        setFocus(Qt::OtherFocusReason);
        break;
    case TokenKeys::Action::Delete:
        emit deleteDisp(this);
        break;
    case TokenKeys::Action::Left:
        emit focusLeft(this);
        break;
    case TokenKeys::Action::Right:
        emit focusRight(this);
        break;
    default:
        break;
    }
    return true;
}
