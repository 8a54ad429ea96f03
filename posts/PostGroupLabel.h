#pragma once
// What the participants chooser uses of the group label: a label showing one group that holds
// the group's id, name, member ids, kind (0 self-built, 1 chat group) and an editable flag, and
// hands them over on a left click.

#include <QObject>
#include <QStringList>

class QWidget;

class PostGroupLabel : public QObject {
    Q_OBJECT
public:
    enum Kind { SelfBuilt = 0, ChatGroup = 1 };
    using QObject::QObject;
    ~PostGroupLabel() override = default;

    virtual QWidget* widget() const = 0;
    virtual void setGroup(const QString& id, const QString& name, const QStringList& memberIds) = 0;
    virtual QString groupId() const = 0;
    virtual QString groupName() const = 0;
    virtual QStringList memberIds() const = 0;
    virtual void setEditable(bool editable) = 0;
    virtual void setGroupType(int kind) = 0;
    virtual int groupType() const = 0;

signals:
    void clicked(const QString& id, const QString& name, const QStringList& memberIds, int kind, bool editable);
};
