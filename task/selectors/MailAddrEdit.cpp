#include "task/selectors/MailAddrEdit.h"

#include "task/selectors/MailAddrText.h"

MailAddrEdit::MailAddrEdit(const QString& text, int height, QWidget* parent)
    : TokenEdit(text, height, parent) {
    setObjectName(QStringLiteral("MailAddrEdit"));
    setStyleSheet(QStringLiteral("QLineEdit#MailAddrEdit{font: 12px;}"));
    fitWidth();
    connect(this, &QLineEdit::editingFinished, this, &MailAddrEdit::editingFinishedHandle);
}

// The field's own sheet sets its font: measure with that.
int MailAddrEdit::widthFor(const QString& shown) {
    ensurePolished();
    return fontMetrics().horizontalAdvance(shown) + 8;
}

void MailAddrEdit::textChangedHandle(const QString& text) {
    QString before;
    if (MailAddrText::endsWithSeparator(text, &before)) {
        emit mailEditFinished(this, before);
        return;
    }
    TokenEdit::textChangedHandle(text);
}

void MailAddrEdit::editingFinishedHandle() {
    if (!text().trimmed().isEmpty())
        emit mailEditFinished(this, text());
}
