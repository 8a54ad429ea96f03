/*
 * Derives a member's sort key and copies user data into member records.
 */
#include "im/chatwin/MsgChatRecords.h"

QString memberSortKey(const MsgGroupMemberInfo& member) {
    return memberSortKey(member.role, member.onlineState, member.pinyin);
}

// Overwrites onlineState and pinyin, which feed memberSortKey(), so a key taken earlier may no
// longer match.
void copyUserIntoMember(const MsgChatUserInfo& user, MsgGroupMemberInfo& member) {
    member.name = user.name;
    member.pinyin = user.pinyin;
    member.userId = user.userId;
    member.headImage = user.headImage;
    member.phoneOnline = user.phoneOnline;
    member.signature = user.signature;
    member.ordinal = user.ordinal;
    member.onlineState = user.onlineState;
    member.deviceType = user.deviceType;
}
