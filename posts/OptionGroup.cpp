/*
 * Creates the three widgets of an option row without a parent and passes the button's click on as
 * sigDelete.
 */
#include "posts/OptionGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OptionGroup::OptionGroup(QObject* parent)
    : QObject(parent), m_label(new QLabel), m_edit(new QLineEdit), m_deleteBtn(new QPushButton) {
    m_label->setObjectName(QStringLiteral("optionLabel"));
    m_edit->setObjectName(QStringLiteral("optionEdit"));
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    connect(m_deleteBtn.data(), &QPushButton::clicked, this, &OptionGroup::sigDelete);
}

// Widgets already deleted by their parent read as null and are skipped; the rest go later, from
// the event loop.
OptionGroup::~OptionGroup() {
    for (QWidget* w : {static_cast<QWidget*>(m_label.data()), static_cast<QWidget*>(m_edit.data()),
                       static_cast<QWidget*>(m_deleteBtn.data())})
        if (w)
            w->deleteLater();
}
