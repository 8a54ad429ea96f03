/*
 * Keeps the attachment lines in a flow layout, which is the single record of what the box holds:
 * counting, upload checks and id collection all walk it. Lines enter through addAttachments and
 * leave when their deleted signal reaches itemDeleted.
 */
#include "task/dialogs/AttachBox.h"

#include "app/CommonUtils.h"
#include "task/dialogs/AttachItem.h"
#include "ui/frame/FlowLayout.h"

AttachBox::AttachBox(QWidget* parent) : QWidget(parent), m_layout(new FlowLayout(this, 0, 3, 0)) {
    setObjectName(QStringLiteral("AttachBox"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
}

int AttachBox::count() const { return m_layout->count(); }

QList<AttachItem*> AttachBox::items() const {
    QList<AttachItem*> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* item = qobject_cast<AttachItem*>(m_layout->itemAt(i)->widget()))
            out << item;
    return out;
}

void AttachBox::addAttachments(const QStringList& paths) {
    for (const QString& path : paths) {
        auto* item = new AttachItem(path, this);
        connect(item, &AttachItem::deleted, this, &AttachBox::itemDeleted);
        m_layout->addWidget(item);
    }
    // Sent once for the whole batch, after the last line is in place.
    emit itemCountChanged(m_layout->count());
}

void AttachBox::itemDeleted(AttachItem* item) {
    const int index = m_layout->indexOf(item);
    // A line already taken out may signal again before its deferred deletion runs; it is no longer
    // found and is ignored.
    if (index < 0)
        return;
    // takeAt hands over the layout's wrapper, which is freed here; the widget itself lives on
    // until deleteLater takes effect.
    delete m_layout->takeAt(index);
    // Later: a callback of the cancelled upload may still be on its way to the line.
    item->deleteLater();
    emit itemCountChanged(m_layout->count());
}

bool AttachBox::hasUnfinishedUpload() const {
    for (AttachItem* item : items())
        if (item->state() < AttachItem::Failed)
            return true;
    return false;
}

void AttachBox::uploadedFileIds(QStringList& ids) const {
    for (AttachItem* item : items())
        if (item->state() == AttachItem::Uploaded)
            ids << item->fileId();
}
