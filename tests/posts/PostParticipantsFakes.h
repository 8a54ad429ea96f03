#pragma once
// Fakes of the windows the participants chooser opens: the staff tree, the person search, the
// self-built group editor and the group label, each logging what it is asked; and a chat-group
// manager window that stays open until the test ends it.

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

#include "contacts/GroupOperateWindow.h"
#include "posts/PostGroupEditor.h"
#include "posts/PostGroupLabel.h"
#include "posts/PostPersonSearch.h"
#include "posts/PostStaffTree.h"

// Logs every call; its tree shows the groups it was given under "我的群组".
class PostFakeStaffTree : public PostStaffTree {
public:
    explicit PostFakeStaffTree(QStringList* log, QWidget* parent) : m_log(log), m_widget(new QTreeWidget(parent))
    {
        m_widget->setHeaderHidden(true);
        m_groups = new QTreeWidgetItem(m_widget, {QStringLiteral("我的群组")});
    }
    QWidget* widget() const override { return m_widget; }
    void addGroup(const QString& name, const QString& id, const QStringList& m) override
    {
        auto* row = new QTreeWidgetItem(m_groups, {name});
        row->setCheckState(0, Qt::Unchecked);
        for (const QString& member : m)
            new QTreeWidgetItem(row, {member});
        m_groups->setExpanded(true);
        line("add", name, id, m);
    }
    // A department row with its people, for a picture.
    void addDepartment(const QString& name, const QStringList& people)
    {
        auto* dept = new QTreeWidgetItem(m_widget, {name});
        dept->setCheckState(0, Qt::Unchecked);
        for (const QString& p : people)
            (new QTreeWidgetItem(dept, {p}))->setCheckState(0, Qt::Unchecked);
        dept->setExpanded(true);
    }
    void updateGroup(const QString& name, const QString& id, const QStringList& m) override { line("update", name, id, m); }
    void removeGroup(const QString& id) override { *m_log << QStringLiteral("remove ") + id; }
    void expandToUser(const QString& id) override { *m_log << QStringLiteral("tick ") + id; }
    QStringList checkedIds() const override { return checked; }
    QStringList checked;

private:
    void line(const char* what, const QString& name, const QString& id, const QStringList& m)
    {
        *m_log << QStringLiteral("%1 %2 %3 [%4]").arg(QLatin1String(what), name, id, m.join(QLatin1Char(',')));
    }
    QStringList* m_log;
    QTreeWidget* m_widget;
    QTreeWidgetItem* m_groups;
};

class PostFakePersonSearch : public PostPersonSearch {
public:
    explicit PostFakePersonSearch(QStringList* log, QWidget* parent) : m_log(log), m_box(new QLineEdit(parent)) {}
    QWidget* widget() const override { return m_box; }
    void setItemHeight(int h) override { *m_log << QStringLiteral("height %1").arg(h); }
    void setSingleUser(bool s) override { *m_log << QStringLiteral("single %1").arg(int(s)); }
    void useDirectory() override { *m_log << QStringLiteral("directory"); }
    void removeUserIds(const QStringList& ids) override { *m_log << QStringLiteral("untoken ") + ids.join(','); }
    void focusLastEdit() override { *m_log << QStringLiteral("focus"); }
    void pick(const QString& id) { emit personChosen(QStringLiteral("名字"), QStringLiteral("x@y"), id); }

private:
    QStringList* m_log;
    QLineEdit* m_box;
};

class PostFakeGroupEditor : public PostGroupEditor {
public:
    PostFakeGroupEditor(int m, const QString& i) : mode(m), id(i) {}
    QWidget* window() const override { return nullptr; }
    void setGroupName(const QString& n) override { name = n; }
    void setMemberIds(const QStringList& ids) override { members = ids; }
    void exec() override
    {
        ++shown;
        if (onExec)
            onExec(this);
    }
    void open() override { ++shown; }
    void save(const QString& n, const QStringList& ids)
    {
        emit finished(id, n, ids);
        emit released();
    }
    void remove()
    {
        emit deleted(id);
        emit released();
    }
    int mode;
    QString id;
    QString name;
    QStringList members;
    int shown = 0;
    std::function<void(PostFakeGroupEditor*)> onExec;
};

class PostFakeGroupLabel : public PostGroupLabel {
public:
    explicit PostFakeGroupLabel(QWidget* parent) : m_label(new QLabel(parent)) {}
    QWidget* widget() const override { return m_label; }
    void setGroup(const QString& id, const QString& name, const QStringList& ids) override
    {
        m_id = id;
        m_name = name;
        m_ids = ids;
        m_label->setText(name);
    }
    QString groupId() const override { return m_id; }
    QString groupName() const override { return m_name; }
    QStringList memberIds() const override { return m_ids; }
    void setEditable(bool e) override { m_editable = e; }
    void setGroupType(int k) override { m_kind = k; }
    int groupType() const override { return m_kind; }
    void click() { emit clicked(m_id, m_name, m_ids, m_kind, m_editable); }

private:
    QLabel* m_label;
    QString m_id;
    QString m_name;
    QStringList m_ids;
    bool m_editable = false;
    int m_kind = 0;
};

// A manager window that stays open until the test ends it.
class PostHeldGroupWindow : public GroupOperateWindow {
public:
    QString nameText() const override { return QString(); }
    QStringList chosenIds() const override { return {}; }
    void showWindow() override {}
    void hideWindow() override {}
    QWidget* widget() override { return nullptr; }
    void releaseLater() override { delete this; }
    void cancel() { reportCanceled(); }
};
