#pragma once
// How the chat window describes a conversation to the page, header and member list it makes:
// plain records copied by value, and the key that orders the members of a group or department.

#include "im/chatwin/page/ChatPageRecords.h"

#include <QMultiMap>
#include <QString>

// The records themselves are shared with the conversation pages.
using MsgMemberMap = QMultiMap<QString, MsgGroupMemberInfo>;

// Role digit (creator, manager, member, anything else), then online before offline, then pinyin.
QString memberSortKey(const MsgGroupMemberInfo& member);
// The member fields a user record shares, role kept.
void copyUserIntoMember(const MsgChatUserInfo& user, MsgGroupMemberInfo& member);
