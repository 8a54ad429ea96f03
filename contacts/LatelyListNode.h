/*
 * Holds the state of one entry in the recent-chat list. The id and type have no setters, so the
 * key stays fixed for the node's life, while the unread count and the two display flags can
 * change.
 */
#pragma once
// One recent conversation, keyed by (chat object id, chat type code).

#include "contacts/LatelyListBase.h"

#include <QString>

class LatelyListNode : public LatelyListBase {
public:
    // Passing false to the base marks this as an entry, so code holding a LatelyListBase pointer
    // can tell it from the root.
    LatelyListNode(const QString& chatObjectId, int chatType, int unreadCount)
        : LatelyListBase(false), m_id(chatObjectId), m_type(chatType), m_unread(unreadCount) {}

    QString chatObjectId() const { return m_id; }
    int chatType() const { return m_type; }
    int unreadCount() const { return m_unread; }
    void setUnreadCount(int n) { m_unread = n; }
    bool badgeEnabled() const { return m_badge; }
    void setBadgeEnabled(bool on) { m_badge = on; }
    bool overDeleteIcon() const { return m_overDelete; }
    void setOverDeleteIcon(bool on) { m_overDelete = on; }

private:
    QString m_id;
    int m_type;
    int m_unread;
    bool m_badge = true;
    bool m_overDelete = false;
};
