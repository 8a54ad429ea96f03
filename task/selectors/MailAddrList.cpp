/*
 * Passes the parent to TokenSuggestionList and adds no behaviour itself.
 */
#include "task/selectors/MailAddrList.h"

MailAddrList::MailAddrList(QWidget* parent) : TokenSuggestionList(parent) {}
