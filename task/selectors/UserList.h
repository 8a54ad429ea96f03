#pragma once
// The suggestion popup of the person editor. Rows read "name<short id>" with the user id in
// their what's-this.

#include "task/selectors/TokenSuggestionList.h"

class UserList : public TokenSuggestionList {
    Q_OBJECT
public:
    explicit UserList(QWidget* parent = nullptr);
};
