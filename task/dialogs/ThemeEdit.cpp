/*
 * Keeps a plain text editor to one line of fixed height and paints a grey hint in it while it is
 * empty.
 */
#include "task/dialogs/ThemeEdit.h"

#include <QInputMethodEvent>
#include <QPainter>

ThemeEdit::ThemeEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setMaximumBlockCount(1);
    setFixedHeight(28);
}

void ThemeEdit::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    // Text still being composed in an input method is not in the document yet; without the second
    // test the hint would show behind it.
    if (!document()->toPlainText().isEmpty() || !m_preeditText.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(Qt::lightGray);
    p.drawText(QPoint(6, 16), m_hintText);
}

void ThemeEdit::inputMethodEvent(QInputMethodEvent* event) {
    m_preeditText = event->preeditString();
    QPlainTextEdit::inputMethodEvent(event);
}
