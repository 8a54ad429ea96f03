/*
 * Answers the views from one vector of rows, which setRows replaces whole, announcing either a
 * reset or a data change.
 */
#include "task/selectors/SearchRowModel.h"

int SearchRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant SearchRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.text;
    case Qt::ToolTipRole:
        return r.name;
    case IdRole:
        return r.id;
    case TypeRole:
        return r.type;
    default:
        return QVariant();
    }
}

void SearchRowModel::setRows(QVector<Row> rows) {
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    // The vector has at least one row here: two empty lists compare equal and have returned above,
    // so the last index is valid.
    emit dataChanged(index(0), index(m_rows.size() - 1));
}
