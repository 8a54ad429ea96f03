/*
 * Declares a command whose undo depends on both uuids: one finds the wrapped node, the other the
 * wrapper that has to be emptied and removed.
 */
#pragma once
// Puts a new node between a node and its parent.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT InsertParent : public UndoCommand {
    Q_OBJECT
public:
    InsertParent(QAbstractItemModel* model, const QModelIndex& index);
    ~InsertParent() override;

    void undo() override;
    void redo() override;
    QString insertedUuid() const;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_refUuid;
    QString m_uuid;
};
