#pragma once
// What the participants chooser uses of the staff check tree: the organisation with a first row
// of groups, every row with a check box. The tree loads the organisation and the self-built
// groups by itself; the chooser adds and keeps current the chat groups.

#include <QObject>
#include <QStringList>

class QWidget;

class PostStaffTree : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PostStaffTree() override = default;

    virtual QWidget* widget() const = 0;
    // An unticked row for a group, last under the groups row, with one row per member.
    virtual void addGroup(const QString& name, const QString& id, const QStringList& memberIds) = 0;
    // Renames the group's row and replaces its members; nothing when there is no such row.
    virtual void updateGroup(const QString& name, const QString& id, const QStringList& memberIds) = 0;
    virtual void removeGroup(const QString& id) = 0;
    // Ticks the person's first row, selects it, scrolls to it and opens its top-level row.
    virtual void expandToUser(const QString& userId) = 0;
    // Every ticked person, and the members of every ticked group row that has no member rows.
    virtual QStringList checkedIds() const = 0;
};
