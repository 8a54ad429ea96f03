#pragma once
// The outline filter: a row stays while it, or any row below it, matches; diagram heads
// always stay, so a search shows its matches with the path down to them.
#include <QSortFilterProxyModel>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT QuorProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit QuorProxyModel(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
