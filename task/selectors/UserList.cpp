#include "task/selectors/UserList.h"

UserList::UserList(QWidget* parent) : TokenSuggestionList(parent) {}
