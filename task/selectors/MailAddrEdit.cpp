#include "task/selectors/MailAddrEdit.h"

#include "task/selectors/TokenKeys.h"

#include "task/selectors/MailAddrText.h"

MailAddrEdit::MailAddrEdit(const QString& text, int height, QWidget* parent) : QLineEdit(text, parent) {
    setObjectName(QStringLiteral("MailAddrEdit"));
    setFrame(false);
    setStyleSheet(QStringLiteral("QLineEdit#MailAddrEdit{font: 12px;}"));
    setFixedHeight(height);
    fitWidth(text);
    connect(this, &QLineEdit::textChanged, this, &MailAddrEdit::textChangedHandle);
    connect(this, &QLineEdit::editingFinished, this, &MailAddrEdit::editingFinishedHandle);
}

void MailAddrEdit::fitWidth(const QString& text) {
    ensurePolished();
    setFixedWidth(fontMetrics().horizontalAdvance(text.isEmpty() ? placeholderText() : text) + 8);
}

void MailAddrEdit::setPlaceholder(const QString& text) {
    setPlaceholderText(text);
    if (this->text().isEmpty())
        fitWidth(QString());
}

void MailAddrEdit::textChangedHandle(const QString& text) {
    QString before;
    if (MailAddrText::endsWithSeparator(text, &before)) {
        emit mailEditFinished(this, before);
        return;
    }
    fitWidth(text);
    emit mailEditChanged(this, text);
}

void MailAddrEdit::editingFinishedHandle() {
    if (!text().trimmed().isEmpty())
        emit mailEditFinished(this, text());
}

bool MailAddrEdit::event(QEvent* e) {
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

void MailAddrEdit::inputMethodEvent(QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }
