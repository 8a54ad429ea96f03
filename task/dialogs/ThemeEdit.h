#pragma once
// The one-line holder of a task's subject. The task window keeps it unshown: the subject is the
// first line of the description, and the user sees it in the window title.

#include <QPlainTextEdit>

class ThemeEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ThemeEdit(QWidget* parent = nullptr);
    void setHintText(const QString& text) { m_hintText = text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString m_preeditText;
    QString m_hintText;
};
