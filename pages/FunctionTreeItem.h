#pragma once
// One navigation entry of the operate panel's lists, or a list's invisible root. It owns its
// children and the entry widget that draws it.

#include <QList>
#include <QPointer>
#include <QString>

#include "app/CommonTypes.h"
#include "pages/IndexWidgetItem.h"
#include "pages/NavigationRecord.h"

class FunctionTreeItem : public NavigationRecord {
public:
    // Does not add itself to the parent's children: the creator appends it.
    FunctionTreeItem(const QString& name, CheckType type, FunctionTreeItem* parent, int level);
    ~FunctionTreeItem() override;

    QString name() const override { return m_name; }
    int checkType() const override { return int(m_type); }
    int level() const override { return m_level; }
    QList<NavigationRecord*> children() const override;
    IndexWidgetItem* itemWidget() const override { return m_widget.data(); }

    CheckType type() const { return m_type; }
    FunctionTreeItem* parent() const { return m_parent; }
    void setParent(FunctionTreeItem* parent) { m_parent = parent; }
    QList<FunctionTreeItem*>& childItems() { return m_children; }
    const QList<FunctionTreeItem*>& childItems() const { return m_children; }
    int row() const;

private:
    QString m_name;
    CheckType m_type;
    QList<FunctionTreeItem*> m_children;
    int m_level;
    FunctionTreeItem* m_parent;
    // The view owns the widget once it lies on the view; the view may go first.
    QPointer<IndexWidgetItem> m_widget;
};
