#include "personal/HotKeyEdit.h"

#include <QKeyEvent>
#include <QKeySequence>

HotKeyEdit::HotKeyEdit(QWidget* parent) : QTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

QString HotKeyEdit::comboText(Qt::KeyboardModifiers modifiers, int key) {
    if (key == Qt::Key_unknown)
        return QStringLiteral("无");
    return QKeySequence(int(modifiers) | key).toString(QKeySequence::PortableText);
}

void HotKeyEdit::showCombo() {
    clear();
    setText(comboText(m_modifiers, m_key));
}

void HotKeyEdit::setHotKey(Qt::KeyboardModifiers modifiers, int key) {
    m_modifiers = m_initialModifiers = modifiers;
    m_key = m_initialKey = key;
    showCombo();
}

bool HotKeyEdit::isChanged() const { return m_key != m_initialKey || m_modifiers != m_initialModifiers; }

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Return)
        return;
    m_modifiers = event->modifiers() & ~Qt::KeypadModifier;
    m_key = key;
    m_virtualKey = event->nativeVirtualKey();
    if (m_modifiers == Qt::NoModifier)
        m_modifiers = Qt::ControlModifier | Qt::AltModifier;
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_unknown:
        return;
    case Qt::Key_Backspace:
        m_modifiers = Qt::NoModifier;
        m_key = Qt::Key_unknown;
        setText(QStringLiteral("无"));
        return;
    default:
        showCombo();
    }
}

void HotKeyEdit::focusOutEvent(QFocusEvent*) {
    if (m_key == Qt::Key_unknown || m_key == Qt::Key_Alt || m_key == Qt::Key_Shift ||
        m_key == Qt::Key_Control || m_modifiers == Qt::NoModifier) {
        setText(QStringLiteral("无"));
        m_key = Qt::Key_unknown;
    }
    setEnabled(false);
}

bool HotKeyEdit::eventFilter(QObject* watched, QEvent* event) {
    // No text may be composed into the field.
    if (event->type() == QEvent::InputMethod || event->type() == QEvent::InputMethodQuery)
        return event->type() == QEvent::InputMethod;
    return QTextEdit::eventFilter(watched, event);
}
