#include "task/selectors/UserEdit.h"

#include "task/selectors/TokenKeys.h"

UserEdit::UserEdit(const QString& text, int height, QWidget* parent) : QLineEdit(text, parent) {
    setFrame(false);
    setFixedHeight(height);
    setFixedWidth(fontMetrics().horizontalAdvance(text) + 5);
    connect(this, &QLineEdit::textChanged, this, &UserEdit::textChangedHandle);
    connect(this, &QLineEdit::returnPressed, this, &UserEdit::returnPressedHandle);
}

void UserEdit::fitWidth() {
    const QString shown = text().isEmpty() ? placeholderText() : text();
    setFixedWidth(fontMetrics().horizontalAdvance(shown) + 5);
}

void UserEdit::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (this->text().isEmpty())
        fitWidth();
}

void UserEdit::textChangedHandle(const QString& text) {
    fitWidth();
    emit mailEditChanged(this, text);
}

// Typed text becomes a token only through a pick from the list.
void UserEdit::returnPressedHandle() {}

bool UserEdit::event(QEvent* e) {
    switch (TokenKeys::editAction(this, e)) {
    case TokenKeys::Action::DeleteNext:
        emit deleteNext(this);
        return true;
    case TokenKeys::Action::DeletePre:
        emit deletePre(this);
        return true;
    case TokenKeys::Action::Left:
        emit focusLeft(this);
        return true;
    case TokenKeys::Action::Right:
        emit focusRight(this);
        return true;
    case TokenKeys::Action::DefaultThenConsume:
        QLineEdit::event(e);
        return true;
    default:
        return QLineEdit::event(e);
    }
}

void UserEdit::inputMethodEvent(QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }
