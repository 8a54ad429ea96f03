#include "diagram/SpearItem.h"

#include <QPersistentModelIndex>

#include "diagram/QuorModel.h"
#include "diagram/TreeItem.h"

struct SpearItem::Private {
    QString text;
    // Persistent, so row moves and removals in the model keep it right or invalid.
    QPersistentModelIndex index;
};

SpearItem::SpearItem(QGraphicsItem* parent) : QGraphicsLineItem(parent), d(std::make_unique<Private>()) {}
SpearItem::~SpearItem() = default;

QString SpearItem::text() const { return d->text; }
void SpearItem::setText(const QString& text) { d->text = text; }
QModelIndex SpearItem::modelIndex() const { return d->index; }
void SpearItem::setModelIndex(const QModelIndex& index) { d->index = index; }

void SpearItem::updateMovableFlag()
{
    const auto* model = qobject_cast<const QuorModel*>(d->index.model());
    if (const TreeItem* node = model ? model->getTreeItem(d->index) : nullptr)
        setFlag(QGraphicsItem::ItemIsMovable, node->spearItemIsMovable());
}
