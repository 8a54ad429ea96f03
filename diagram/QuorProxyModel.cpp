/*
 * Extends the base filter with a recursive search of the source model, so a row's acceptance
 * depends on its subtree.
 */
#include "diagram/QuorProxyModel.h"

QuorProxyModel::QuorProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

bool QuorProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // Having no parent marks a diagram head, kept without searching its rows.
    if (!index.isValid() || !index.parent().isValid())
        return true;
    const int rows = sourceModel()->rowCount(index);
    for (int r = 0; r < rows; ++r)
        if (filterAcceptsRow(r, index))
            return true;
    return false;
}
