#pragma once
// One of the narrow typing fields between and around the person tokens. Typed text becomes a
// token only through a pick from the suggestion list.

#include "task/selectors/TokenEdit.h"

class UserEdit : public TokenEdit {
    Q_OBJECT
public:
    UserEdit(const QString& text, int height, QWidget* parent = nullptr);

public slots:
    void returnPressedHandle();

protected:
    int widthFor(const QString& shown) override;
};
