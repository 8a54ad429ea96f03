#pragma once
// What a navigation entry widget needs of the operate panel's record and list view, which are
// built with the operate panel: the record's name, module, level and children, and the view's
// expansion of a record's row.

#include <QList>
#include <QPoint>
#include <QString>

class IndexWidgetItem;

class NavigationRecord {
public:
    virtual ~NavigationRecord() = default;
    virtual QString name() const = 0;
    virtual int checkType() const = 0;
    // 0 the invisible root, 1 a module entry, 2 and 3 deeper entries.
    virtual int level() const = 0;
    virtual QList<NavigationRecord*> children() const = 0;
    virtual IndexWidgetItem* itemWidget() const = 0;
};

class NavigationView {
public:
    virtual ~NavigationView() = default;
    virtual bool isItemExpanded(NavigationRecord* record) const = 0;
    virtual void expandItem(NavigationRecord* record) = 0;
    virtual void collapseItem(NavigationRecord* record) = 0;
    // The subordinate selector opens at this global point.
    virtual void showSubordinatesList(const QPoint& globalPos) = 0;
};
