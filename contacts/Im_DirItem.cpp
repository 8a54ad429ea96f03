/*
 * Keeps a directory's children in sort-key order, together with the online and member counters its
 * row label shows. Placing or removing a child renumbers those behind it, so a child's row follows
 * its index in the list. The free functions at the end change the counters along the chain of
 * directories up to the company and refresh row labels on the way. They climb by slot-0 parents,
 * so those links must be in place when they run.
 */
#include "contacts/Im_DirItem.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_UserItem.h"

#include <QSet>

Im_DirItem::Im_DirItem(const QString& id, const QString& name, int level, bool expanded)
    : Im_NamedItem(IM_KIND_DIR, id, name), m_level(level), m_expanded(expanded) {}

Im_DirItem::~Im_DirItem() {
    if (m_widget)
        m_widget->forgetDir();
}

// The view is ignored: a directory has one row number for all slots.
int Im_DirItem::row(int) const { return m_parent ? m_row : 0; }

Im_Item* Im_DirItem::childAt(int index) const {
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

// Equal keys go behind those already there: among 2a, 2b, 2b a new 2b lands at 3.
int Im_DirItem::sortedPosition(const Im_Item* item) const {
    const QString key = item->sortKey();
    for (int i = 0; i < m_children.size(); ++i)
        if (m_children.at(i)->sortKey() > key)
            return i;
    return m_children.size();
}

int Im_DirItem::indexOfChild(const Im_Item* item) const {
    const QString id = item->id();
    for (int i = 0; i < m_children.size(); ++i)
        if (m_children.at(i)->id() == id)
            return i;
    return -1;
}

int Im_DirItem::insertChildSorted(Im_Item* item, int view) {
    const int at = sortedPosition(item);
    m_children.insert(at, item);
    for (int i = at; i < m_children.size(); ++i)
        m_children.at(i)->setRow(i, view);
    return item->row(view);
}

int Im_DirItem::removeChild(Im_Item* item, int view) {
    const int i = indexOfChild(item);
    if (i < 0)
        return -1;
    m_children.remove(i);
    // Removing row 1 of 4 turns old rows 2 and 3 into 1 and 2.
    for (int j = i; j < m_children.size(); ++j)
        m_children.at(j)->setRow(j, view);
    return i;
}

namespace {
// The walk keeps a set beside the list: a department of thousands checked each id against the
// whole list so far.
void collectUserIdsInto(const Im_DirItem* dir, QStringList& ids, QSet<QString>& seen) {
    for (Im_Item* child : dir->children()) {
        if (child->kind() == IM_KIND_USER) {
            const QString id = child->id();
            if (!seen.contains(id)) {
                seen.insert(id);
                ids.append(id);
            }
        } else if (child->kind() == IM_KIND_DIR) {
            collectUserIdsInto(static_cast<Im_DirItem*>(child), ids, seen);
        }
    }
}
} // namespace

void Im_DirItem::collectUserIds(QStringList& ids) const {
    // Ids already in the caller's list count as seen, so repeated calls can fill one list.
    QSet<QString> seen(ids.cbegin(), ids.cend());
    collectUserIdsInto(this, ids, seen);
}

QString Im_DirItem::countText() const {
    return QStringLiteral("[%1/%2]").arg(m_onlineCount).arg(m_memberCount);
}

QString Im_DirItem::listLabel() const {
    // Level 3 gives two dashes before the name; levels 0 and 1 give none.
    return QStringLiteral("  ") + QString(qMax(0, m_level - 1), QLatin1Char('-')) + name() + countText();
}

Im_UserDirItemWidget* Im_DirItem::createItemWidget() {
    m_widget = new Im_UserDirItemWidget(this, nullptr);
    return m_widget;
}

void Im_DirItem::refreshItemWidget() {
    if (m_widget)
        m_widget->refreshLabel();
}

namespace {
// The walk of the counter functions: dir, then slot-0 parents, ending after the company.
template <typename F> void walkUp(Im_DirItem* dir, F f) {
    Im_Item* at = dir;
    while (at && (at->kind() == IM_KIND_DIR || at->kind() == IM_KIND_COMPANY)) {
        auto* d = static_cast<Im_DirItem*>(at);
        f(d);
        if (d->kind() == IM_KIND_COMPANY)
            break;
        at = d->parentItem(0);
    }
}

// Presence is read at the call, so a user must be counted out in the online state last counted.
// Taking an online user out of [3/12] leaves [2/11].
void countMember(Im_DirItem* dir, Im_UserItem* user, int sign) {
    if (!dir || !user)
        return;
    const bool online = user->presence() != 0;
    walkUp(dir, [&](Im_DirItem* d) {
        if (online)
            d->setOnlineCount(d->onlineCount() + sign);
        d->setMemberCount(d->memberCount() + sign);
        d->refreshItemWidget();
    });
}

void subtreeCounts(Im_DirItem* dir, int sign) {
    if (!dir)
        return;
    Im_Item* parent = dir->parentItem(0);
    if (!parent || (parent->kind() != IM_KIND_DIR && parent->kind() != IM_KIND_COMPANY))
        return;
    // The directory's own counters stay. As the walk starts from its parent, add after linking and
    // subtract before unlinking.
    const int members = dir->memberCount();
    const int online = dir->onlineCount();
    walkUp(static_cast<Im_DirItem*>(parent), [&](Im_DirItem* d) {
        d->setMemberCount(d->memberCount() + sign * members);
        d->setOnlineCount(d->onlineCount() + sign * online);
        d->refreshItemWidget();
    });
}
} // namespace

void countMemberIn(Im_DirItem* dir, Im_UserItem* user) { countMember(dir, user, 1); }

void countMemberOut(Im_DirItem* dir, Im_UserItem* user) { countMember(dir, user, -1); }

void addSubtreeCounts(Im_DirItem* dir) { subtreeCounts(dir, 1); }

void subtractSubtreeCounts(Im_DirItem* dir) { subtreeCounts(dir, -1); }

// For a presence change: +1 turns [3/12] into [4/12], and the member count stays.
void addOnlineDelta(Im_DirItem* dir, int delta) {
    if (!dir)
        return;
    walkUp(dir, [&](Im_DirItem* d) {
        d->setOnlineCount(d->onlineCount() + delta);
        if (d->kind() != IM_KIND_COMPANY)
            d->refreshItemWidget();
    });
}
