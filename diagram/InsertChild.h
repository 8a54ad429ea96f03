#pragma once
// Appends a child to a node: a new one, or a node the caller prepared.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QJsonObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT InsertChild : public UndoCommand {
    Q_OBJECT
public:
    InsertChild(QAbstractItemModel* model, const QModelIndex& parent);
    ~InsertChild() override;

    void undo() override;
    void redo() override;

    // The model takes the node at the first redo; until then it stays the caller's.
    void setTreeItem(TreeItem* item);
    TreeItem* treeItem() const;
    QString insertedUuid() const;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_parentUuid;
    QString m_uuid;
    TreeItem* m_item = nullptr;
    // The supplied node as it went in: undo frees it, a later redo reads it back.
    QJsonObject m_copy;
};
