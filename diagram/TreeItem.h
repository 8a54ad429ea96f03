#pragma once
// One node of a task diagram: a task or a free topic with its fields and ordered sub-nodes.
// A node owns its children and its own style; it neither unlinks itself from its parent nor
// touches its spear when destroyed.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "diagram/qquorcore_export.h"

class QJsonArray;
class QJsonObject;
class QModelIndex;
class QStringList;
class SpearItem;
class SpearStyle;

class QQUORCORE_EXPORT TreeItem {
public:
    TreeItem();
    TreeItem(QString title, QString uuid, QString showid, QString pid, int type, TreeItem* parent);
    // Reads the fields of a node object; "children" is left to the tree readers.
    TreeItem(const QJsonObject& object, TreeItem* parent);
    ~TreeItem();
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    void initData();

    TreeItem* parent() const;
    void setParent(TreeItem* parent);
    QList<TreeItem*> children() const;
    TreeItem* childAtIndex(int row) const;
    int childCount() const;
    int columnCount() const;
    // Position in the parent's list: 0 without parent, -1 when the parent does not list it.
    int index() const;
    bool isTopVaildItem() const;
    bool isHaveParentTask() const;

    void appendChild(TreeItem* child, int position = -1);
    bool insertChildAtPosition(int position, TreeItem* child);
    bool insertChildren(int position, int count, QString pid);
    bool moveChildren(int position, int count, TreeItem* destination, int destinationPosition);
    TreeItem* takeAt(int row);
    bool removeChildren(int position, int count);

    QString title() const;
    void setTitle(const QString& title);
    QString uuid() const;
    void setUuid(const QString& uuid);
    QString showid() const;
    void setShowid(const QString& showid);
    QString pid() const;
    void setPid(const QString& pid);
    QString detail() const;
    void setDetail(const QString& detail);
    int type() const;
    void setType(int type);
    int status() const;
    void setStatus(int status);
    int progress() const;
    void setProgress(int progress);
    int priority() const;
    void setPriority(int priority);
    QString url() const;
    void setUrl(const QString& url);
    QString managerName() const;
    void setManagerName(const QString& name);
    QString managerId() const;
    void setManagerId(const QString& id);
    QString creatorName() const;
    void setCreatorName(const QString& name);
    QString creatorId() const;
    void setCreatorId(const QString& id);
    QStringList followers() const;
    void setFollowers(const QStringList& followers);
    // Appends every element, as text.
    void setFollowers(const QJsonArray& followers);
    void addFollower(const QString& id);
    long long createDate() const;
    void setCreateDate(long long msecs);
    long long planEndDate() const;
    void setPlanEndDate(long long msecs);
    bool spearItemIsMovable() const;
    void setSpearItemIsMovable(bool movable);
    bool isEditModified() const;
    void setEditModified(bool modified);

    SpearItem* spear() const;
    void setSpear(SpearItem* spear, const QModelIndex& index);
    SpearStyle* spearStyle() const;
    // An empty object leaves the node without a style of its own.
    void setSpearStyle(const QJsonObject& style);
    // Edits the node's style in the style dialog: its own one in place, or else a copy of the
    // global style that becomes its own when the dialog is accepted.
    void setSpearStyle();
    void delSpearStyle();

    QVariant data(int column) const;
    bool setData(int column, const QVariant& value);
    QString toolTipString() const;

    // Names the node in drag data: unique within the process, never reused, unlike an address.
    quint64 dragId() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
