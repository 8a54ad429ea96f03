#include "task/selectors/TokenEdit.h"

#include "task/selectors/TokenKeys.h"

TokenEdit::TokenEdit(const QString& text, int height, QWidget* parent) : QLineEdit(text, parent) {
    setFrame(false);
    setFixedHeight(height);
    connect(this, &QLineEdit::textChanged, this, &TokenEdit::textChangedHandle);
}

void TokenEdit::fitWidth() { setFixedWidth(widthFor(text().isEmpty() ? placeholderText() : text())); }

void TokenEdit::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (this->text().isEmpty())
        fitWidth();
}

void TokenEdit::textChangedHandle(const QString& text) {
    fitWidth();
    emit mailEditChanged(this, text);
}

bool TokenEdit::event(QEvent* e) {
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
