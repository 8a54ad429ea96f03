#include "task/selectors/UserDisp.h"

UserDisp::UserDisp(const QString& text, const QString& tooltip, const QString& id, int height,
                   QWidget* parent)
    : TokenDisp(text, parent) {
    // The look comes from createnewtask.qss on the box's content widget, parsed there once: a
    // sheet of its own would be parsed again for every token of a pick of thousands.
    setObjectName(QStringLiteral("UserDisp"));
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setFixedHeight(height);
    fitWidth();
    if (!id.isEmpty()) {
        setToolTip(tooltip);
        setWhatsThis(id);
    } else {
        setTextColour(Qt::red);
    }
    setCursorPosition(0);
}

void UserDisp::setUser(const QString& text, const QString& mail, const QString& id) {
    setText(text);
    fitWidth();
    if (!id.isEmpty()) {
        setTextColour(Qt::black);
        setToolTip(mail);
        setWhatsThis(id);
    } else {
        setTextColour(Qt::red);
        setToolTip(QString());
        setWhatsThis(QString());
    }
    setCursorPosition(0);
}

// The frameless edit keeps 2 pixels each side of its text, and the caret one more: with fewer the
// token's last glyph is cut.
void UserDisp::fitWidth() { setFixedWidth(fontMetrics().horizontalAdvance(text()) + 5); }

void UserDisp::setTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::All, QPalette::Text, colour);
    setPalette(p);
}

// The focus and hover looks replace the sheet; the line edit's own focus handling would show a
// text cursor in the token.
void UserDisp::focusInEvent(QFocusEvent*) {
    setStyleSheet(QStringLiteral("padding:0px; background-color:lightblue;"));
}

void UserDisp::focusOutEvent(QFocusEvent*) {
    setStyleSheet(QStringLiteral("padding:0px; background-color:white;"));
}

void UserDisp::enterEvent(QEvent*) {
    if (!hasFocus())
        setStyleSheet(QStringLiteral("padding:0px; background-color:lightgray;"));
}

void UserDisp::leaveEvent(QEvent*) {
    if (!hasFocus())
        setStyleSheet(QStringLiteral("padding:0px; background-color:white;"));
}
