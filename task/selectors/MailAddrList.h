#pragma once
// The suggestion popup of the mail address editor; rows "name<mail>" with the entry's id in the
// what's-this role.

#include "task/selectors/TokenSuggestionList.h"

class MailAddrList : public TokenSuggestionList {
    Q_OBJECT
public:
    explicit MailAddrList(QWidget* parent = nullptr);
};
