#pragma once
// What the edit commands share: finding nodes again by uuid, removing a node with its spear,
// and giving spears to new nodes. Not exported.
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QString>

class QAbstractItemModel;
class QJsonObject;
class QuorModel;
class TreeItem;

namespace QuorEdit {
// "-1" when the index has no node.
QString uuidOfIndex(const QModelIndex& index);
// Exact, case-sensitive, depth first in row order; "" and "-1" name no node.
QModelIndex indexByUuid(const QAbstractItemModel* model, const QString& uuid, int column = 0);
TreeItem* nodeOf(const QModelIndex& index);
QuorModel* quorModel(QAbstractItemModel* model);
// Clears the spear links of a whole subtree (the spears themselves are left alone).
void detachSpears(TreeItem* node);
// Removes the node and its subtree from the model, deleting its spear first. The head spear
// of a diagram is left to its editor, which clears its scene when its root goes.
void removeItemRow(QAbstractItemModel* model, const QModelIndex& index);
// Spears for every node under root that has none, each a child of its parent node's spear.
void createMissingSpears(QAbstractItemModel* model, const QModelIndex& root);
// Inserts an empty node at row under parent and names it uuid, made at the first call and kept
// across redos so later commands still find the node. Its index; invalid when the model
// refused the row.
QModelIndex insertNewNode(QAbstractItemModel* model, const QModelIndex& parent, int row, QString& uuid);
// Inserts an empty sibling offset rows after the node refUuid names (0: before it), with its
// spear. A diagram's head gets none: a sibling would be another diagram.
void insertSibling(QAbstractItemModel* model, const QString& refUuid, int offset, QString& uuid);
// Orders a spear's child spears as the rows of their nodes.
void restackChildSpears(TreeItem* parent);
// Fresh uuids for a subtree, each node's pid its parent's uuid (the top node's: pid).
void renewUuids(TreeItem* top, const QString& pid);
// Gives fresh uuids to the nodes of top's subtree whose uuid is empty, "-1" or already in `seen`
// (in the depth-first row order the uuid search uses, so the node found first keeps its own); a
// renamed node's children take its new uuid as their pid. Every uuid kept joins `seen`.
void makeUuidsDistinct(TreeItem* top, QSet<QString>& seen);
// Equal texts, telling an empty text from none: the writer keeps an empty link, drops a missing one.
bool sameText(const QString& a, const QString& b);
// Adds the uuids of top's subtree to `seen`.
void collectUuids(const TreeItem* top, QSet<QString>& seen);
// The node form's "uuid" test, without adding a key to a stored object.
bool isNodeForm(const QJsonObject& object);
// The nodes of a set: the object itself in node form, else the objects of its children.
QList<QJsonObject> nodeObjects(const QJsonObject& set);
} // namespace QuorEdit
