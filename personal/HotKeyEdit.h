#pragma once
// The field in which the user presses a new screenshot key combination. Every key press is
// taken; a plain key gets Control + Alt; Backspace clears the combination ("无").

#include <QTextEdit>

class HotKeyEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

    void setHotKey(Qt::KeyboardModifiers modifiers, int key);
    bool isChanged() const;
    Qt::KeyboardModifiers currentModifiers() const { return m_modifiers; }
    int currentKey() const { return m_key; }
    uint currentVirtualKey() const { return m_virtualKey; }
    // The text shown for a combination.
    static QString comboText(Qt::KeyboardModifiers modifiers, int key);

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCombo();

    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    int m_key = Qt::Key_unknown;
    uint m_virtualKey = 0;
    Qt::KeyboardModifiers m_initialModifiers = Qt::NoModifier;
    int m_initialKey = Qt::Key_unknown;
};
