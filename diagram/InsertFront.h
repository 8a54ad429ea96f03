/*
 * Declares the counterpart of InsertBack, with the same state: a guarded model pointer, the
 * reference node's uuid and the uuid of the inserted node.
 */
#pragma once
// Inserts a new sibling before a node.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT InsertFront : public UndoCommand {
    Q_OBJECT
public:
    InsertFront(QAbstractItemModel* model, const QModelIndex& index);
    ~InsertFront() override;

    void undo() override;
    void redo() override;
    QString insertedUuid() const;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_refUuid;
    QString m_uuid;
};
