#include "im/chatwin/MsgChatRecords.h"

QString memberSortKey(const MsgGroupMemberInfo& member)
{
    QString key;
    switch (member.role) {
    case 0:
        key = QStringLiteral("0");
        break;
    case 1:
        key = QStringLiteral("1");
        break;
    case 2:
        key = QStringLiteral("2");
        break;
    default:
        key = QStringLiteral("3");
        break;
    }
    key += member.onlineState != 0 ? QStringLiteral("0") : QStringLiteral("1");
    return key + member.pinyin;
}

void copyUserIntoMember(const MsgChatUserInfo& user, MsgGroupMemberInfo& member)
{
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
