/*
 * Listens to clicked() rather than toggled(), so setChecked() from code stays silent, and adds the
 * tag's id and name.
 */
#include "tools/TagExist.h"

TagExist::TagExist(const QString& tagId, const QString& tagName, QWidget* parent)
    : QCheckBox(tagName, parent), m_tagId(tagId), m_tagName(tagName) {
    connect(this, &QCheckBox::clicked, this, &TagExist::slotSelected);
}

void TagExist::slotSelected(bool isSelected) { emit sigSelected(isSelected, m_tagId, m_tagName); }
