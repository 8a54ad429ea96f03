#pragma once
// A directory of the views: a department, the company (kind 3), the external-contacts folder or
// an invisible root. Keeps its children sorted by sort key; never owns them.

#include "contacts/Im_NamedItem.h"

#include <QStringList>
#include <QVector>

class Im_UserDirItemWidget;

class Im_DirItem : public Im_NamedItem {
public:
    Im_DirItem(const QString& id, const QString& name, int level, bool expanded);
    ~Im_DirItem() override;

    int row(int view) const override;
    QString sortKey() const override { return QStringLiteral("2") + namePinyin(); }

    int childCount() const { return m_children.size(); }
    Im_Item* childAt(int index) const;
    const QVector<Im_Item*>& children() const { return m_children; }
    // Before the first child with a greater key; rows of `view` renumbered from there.
    int insertChildSorted(Im_Item* item, int view);
    // Matches by id; -1 when absent. The item's own parent and row stay.
    int removeChild(Im_Item* item, int view);
    // Where insertChildSorted would put the item; the row of the child with the item's id.
    int sortedPosition(const Im_Item* item) const;
    int indexOfChild(const Im_Item* item) const;
    bool containsChild(const Im_Item* item) const { return m_children.contains(const_cast<Im_Item*>(item)); }
    // User ids below, sub-directories included, each once.
    void collectUserIds(QStringList& ids) const;

    int memberCount() const { return m_memberCount; }
    void setMemberCount(int v) { m_memberCount = v; }
    int onlineCount() const { return m_onlineCount; }
    void setOnlineCount(int v) { m_onlineCount = v; }
    int level() const { return m_level; }
    void setLevel(int v) { m_level = v; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool v) { m_expanded = v; }

    QString countText() const;
    QString listLabel() const;

    Im_UserDirItemWidget* itemWidget() const { return m_widget; }
    void setItemWidget(Im_UserDirItemWidget* widget) { m_widget = widget; }
    Im_UserDirItemWidget* createItemWidget();
    void refreshItemWidget();

private:
    Im_UserDirItemWidget* m_widget = nullptr;
    QVector<Im_Item*> m_children;
    int m_memberCount = 0;
    int m_onlineCount = 0;
    int m_level = 0;
    bool m_expanded = false;
};

// Counter walks: from `dir` up through slot-0 parents, stopping after the company (kind 3).
class Im_UserItem;
void countMemberIn(Im_DirItem* dir, Im_UserItem* user);
void countMemberOut(Im_DirItem* dir, Im_UserItem* user);
// Start at dir's parent, adding or subtracting dir's own two counters.
void addSubtreeCounts(Im_DirItem* dir);
void subtractSubtreeCounts(Im_DirItem* dir);
// Refreshes every row widget on the way except the company's.
void addOnlineDelta(Im_DirItem* dir, int delta);
