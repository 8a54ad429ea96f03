/*
 * Stateless helpers for the chat and contact views: a role test, a digest over a department's
 * members, tooltip wrapping and in-place sorts by time. They do not call one another. Only the
 * digest queries the directory, and only the wrapping changes state outside its arguments: the
 * tooltip font, set even for an empty text.
 */
#include "app/ChatListHelpers.h"

#include "app/DirectoryLookup.h"
#include "app/MsgRecords.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontMetrics>
#include <QToolTip>

#include <set>

bool isGroupManagerInList(const QString& userId, const QList<GroupMemberRole>& members) {
    for (const GroupMemberRole& m : members) {
        if (m.memberId == userId)
            return m.role == 0 || m.role == 1;
    }
    return false;
}

QString deptMemberCheck(DirectoryLookup& hub, const QString& deptId) {
    if (!hub.findDept(deptId, nullptr))
        return QString();
    // UTF-8 byte order can differ from QString's UTF-16 order outside the basic plane, so sorting
    // the ids as strings could change the digest.
    std::set<QByteArray> ids; // byte-wise order, duplicates once
    for (const QString& id : hub.deptUserIds(deptId))
        ids.insert(id.toUtf8());
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(deptId.toUtf8());
    for (const QByteArray& id : ids)
        md5.addData(id);
    return QString::fromLatin1(md5.result().toHex());
}

QString wrapToolTipText(const QString& text, int widthChars) {
    const QFont font(QStringLiteral("Microsoft YaHei"), 9);
    QToolTip::setFont(font);
    if (text.isEmpty())
        return text;
    const QFontMetrics fm(font);
    const int target = widthChars * fm.horizontalAdvance(QLatin1Char('A'));
    QList<int> breaks;
    int start = 0;
    // Looks one character ahead and breaks after the last one that fits. With widthChars 10, 25
    // letters "A" break after indexes 9 and 19: lines of 10, 10 and 5.
    for (int i = 0; i < text.size(); ++i) {
        const int w1 = fm.horizontalAdvance(text.mid(start, i - start + 1));
        const int w2 = fm.horizontalAdvance(text.mid(start, i - start + 2));
        if (w1 == target || (w1 < target && target < w2)) {
            breaks << i;
            start = i + 1;
        }
    }
    QString out = text;
    // Back to front, so that an inserted break does not shift the positions still to be used.
    for (int k = breaks.size() - 1; k >= 0; --k)
        out.insert(breaks.at(k) + 1, QLatin1Char('\n'));
    return out;
}

void sortChatItems(QList<ActRecordInfo>& records) {
    if (records.size() < 2)
        return;
    std::sort(records.begin(), records.end(),
              [](const ActRecordInfo& a, const ActRecordInfo& b) { return a.recordTime < b.recordTime; });
}

void sortStoredRecordsByTime(QList<MsgSendInfo>& records) {
    if (records.size() < 2)
        return;
    std::sort(records.begin(), records.end(),
              [](const MsgSendInfo& a, const MsgSendInfo& b) { return a.recordTime < b.recordTime; });
}
