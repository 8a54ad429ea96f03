#pragma once
// A finished entry of a token editor. Keys and presses never change its text: Delete asks the
// box to remove it, Left and Right move on, a press gives it the focus.

#include <QLineEdit>

class TokenDisp : public QLineEdit {
    Q_OBJECT
public:
    // The entry's user id or contact uuid; empty for typed text.
    virtual QString tokenId() const = 0;

signals:
    void deleteDisp(QWidget* widget);
    void focusLeft(QWidget* widget);
    void focusRight(QWidget* widget);

protected:
    TokenDisp(const QString& text, QWidget* parent);

    bool event(QEvent* e) override;
};
