#pragma once
// Small helpers of the chat windows, the chat manager and the contacts lists: the manager check of
// a discussion group, the member check value of a department message, tooltip wrapping and the
// sorts of chat records and recent conversations by time. Main thread only.

#include <QList>
#include <QString>

#include <algorithm>

class DirectoryLookup;
struct ActRecordInfo;
struct MsgSendInfo;

// One entry of a group's member list: role 0 creator, 1 manager, 2 member.
struct GroupMemberRole {
    QString memberId;
    qint32 role = 2;
};

// The first entry of the user decides: true for role 0 or 1.
bool isGroupManagerInList(const QString& userId, const QList<GroupMemberRole>& members);

// MD5 (lower-case hex) of the department id followed by the ids of all its users in byte order,
// each once, as `directory` knows them; empty for a department it does not know.
QString deptMemberCheck(DirectoryLookup& directory, const QString& deptId);

// Sets the tooltip font (9 pt "Microsoft YaHei") and breaks the text where a line reaches the
// width of `widthChars` letters "A".
QString wrapToolTipText(const QString& text, int widthChars);

// Oldest first.
void sortChatItems(QList<ActRecordInfo>& records);
void sortStoredRecordsByTime(QList<MsgSendInfo>& records);

// Newest first, by the row's `time` (milliseconds).
template <typename ContactRow> void sortRecentContactsByTime(QList<ContactRow>& rows) {
    if (rows.size() < 2)
        return;
    std::sort(rows.begin(), rows.end(),
              [](const ContactRow& a, const ContactRow& b) { return a.time > b.time; });
}
