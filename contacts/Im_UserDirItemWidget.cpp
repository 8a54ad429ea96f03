#include "contacts/Im_UserDirItemWidget.h"
#include "contacts/Im_Item.h"

#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserOrgTreeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

Im_UserDirItemWidget::Im_UserDirItemWidget(Im_DirItem* dir, QWidget* parent) : QWidget(parent), m_dir(dir) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Im_UserDirItemWidget"));
    resize(260, 32);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(14, 0, 0, 0);
    m_expand = new QPushButton(this);
    m_expand->setObjectName(QStringLiteral("expand"));
    m_expand->setMinimumSize(20, 20);
    m_expand->setMaximumSize(20, 20);
    m_expand->setCheckable(true);
    layout->addWidget(m_expand);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("name"));
    layout->addWidget(m_name);
    QMetaObject::connectSlotsByName(this);
    // The row takes its look from the directory view's sheet once it sits in the view: a sheet
    // of its own would be parsed and kept once for each of a large company's departments.
    refreshLabel();
}

Im_UserDirItemWidget::~Im_UserDirItemWidget() {
    if (m_dir && m_dir->itemWidget() == this)
        m_dir->setItemWidget(nullptr);
}

void Im_UserDirItemWidget::setView(Im_UserOrgTreeView* view) { m_view = view; }

Im_UserOrgTreeView* Im_UserDirItemWidget::view() const { return m_view; }

QString Im_UserDirItemWidget::labelText() const { return m_name->text(); }

void Im_UserDirItemWidget::refreshLabel() { m_name->setText(m_dir ? m_dir->listLabel() : QString()); }

void Im_UserDirItemWidget::expand() {
    if (!m_dir)
        return;
    m_expand->setChecked(true);
    m_dir->setExpanded(true);
    if (m_view)
        m_view->expandItem(m_dir);
}

void Im_UserDirItemWidget::collapse() {
    if (!m_dir)
        return;
    m_expand->setChecked(false);
    m_dir->setExpanded(false);
    if (m_view)
        m_view->collapseItem(m_dir);
}

void Im_UserDirItemWidget::on_expand_clicked() {
    if (!m_dir)
        return;
    if (m_view && m_view->isItemExpanded(m_dir)) {
        collapse();
        return;
    }
    expand();
    if (m_dir->kind() == IM_KIND_DIR)
        expandSubDepartments(m_dir, m_view);
}

void Im_UserDirItemWidget::expandSubDepartments(Im_DirItem* dir, Im_UserOrgTreeView* view) {
    for (Im_Item* child : dir->children()) {
        if (child->kind() != IM_KIND_DIR)
            continue;
        auto* sub = static_cast<Im_DirItem*>(child);
        if (sub->itemWidget()) {
            sub->itemWidget()->expand();
        } else {
            // Its row is not shown yet: it opens, with its widget, once its parent does.
            sub->setExpanded(true);
            if (view)
                view->expandItem(sub);
        }
        expandSubDepartments(sub, view);
    }
}

void Im_UserDirItemWidget::toggleFromDoubleClick() {
    if (!m_dir)
        return;
    if (m_view && m_view->isItemExpanded(m_dir)) {
        m_expand->setChecked(false);
        m_dir->setExpanded(false);
        if (m_dir->childCount() == 0 && m_view)
            m_view->collapseItem(m_dir);
        return;
    }
    m_expand->setChecked(true);
    m_dir->setExpanded(true);
    if (m_dir->childCount() == 0) {
        if (m_view)
            m_view->expandItem(m_dir);
    } else if (m_dir->kind() == IM_KIND_DIR) {
        expandSubDepartments(m_dir, m_view);
    }
}
