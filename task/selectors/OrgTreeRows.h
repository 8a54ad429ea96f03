#pragma once
// Model rows of the organisation as the contacts hub holds it, and the tick rules of the check
// trees built from them (the custom-list editor and the staff tree).

#include <QStandardItem>

#include <functional>

class Im_DirItem;
class Im_Item;
class QTreeView;

namespace OrgTreeRows {

// The row of a directory (folder true) or a person.
using RowMaker = std::function<QStandardItem*(const Im_Item* item, bool folder)>;

// The first child of the hub's organisation root (the company), or none.
Im_Item* hubCompany();
// Below `row`, in the hub's order and to any depth: a row per directory and person of `dir`;
// other kinds are left out.
void appendChildren(const Im_DirItem* dir, QStandardItem* row, const RowMaker& make);
// The company row with the organisation below it; none without a company.
QStandardItem* companyRow(const RowMaker& make);

// Sets the state on the row and every row below it; checked rows are selected, so that the
// view shows ticks as selection although the user cannot select.
void setBranchState(QTreeView* view, QStandardItem* item, Qt::CheckState state);
// A click: checked becomes unchecked, anything else checked, for the whole branch.
void toggleBranch(QTreeView* view, QStandardItem* item);
// Depth first in row order, the first row without children that `match` accepts.
QStandardItem* findLeaf(QStandardItem* item, const std::function<bool(const QStandardItem*)>& match);
// Checks, selects and shows the row, expanding the way to it.
void revealChecked(QTreeView* view, QStandardItem* item);

} // namespace OrgTreeRows
