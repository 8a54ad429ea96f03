#include "task/selectors/UserEdit.h"

UserEdit::UserEdit(const QString& text, int height, QWidget* parent) : TokenEdit(text, height, parent) {
    fitWidth();
    connect(this, &QLineEdit::returnPressed, this, &UserEdit::returnPressedHandle);
}

int UserEdit::widthFor(const QString& shown) { return fontMetrics().horizontalAdvance(shown) + 5; }

void UserEdit::returnPressedHandle() {}
