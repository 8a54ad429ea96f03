/*
 * Holds a record's place in the tree and creates its entry widget along with it.
 */
#include "pages/FunctionTreeItem.h"

#include "pages/IndexWidgetItem.h"

FunctionTreeItem::FunctionTreeItem(const QString& name, CheckType type, FunctionTreeItem* parent, int level)
    : m_name(name), m_type(type), m_level(level), m_parent(parent) {
    m_widget = new IndexWidgetItem(this, nullptr);
}

FunctionTreeItem::~FunctionTreeItem() {
    // Null when the view has already deleted the widget.
    if (m_widget)
        m_widget->deleteLater();
    qDeleteAll(m_children);
}

QList<NavigationRecord*> FunctionTreeItem::children() const {
    QList<NavigationRecord*> out;
    for (FunctionTreeItem* c : m_children)
        out << c;
    return out;
}

int FunctionTreeItem::row() const {
    // A root gives 0; a record not yet appended to its parent gives -1.
    return m_parent ? m_parent->m_children.indexOf(const_cast<FunctionTreeItem*>(this)) : 0;
}
