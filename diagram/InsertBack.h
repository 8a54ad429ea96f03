/*
 * Declares an undoable command that remembers nodes by uuid, because a plain QModelIndex may not
 * be used after the model's rows have changed.
 */
#pragma once
// Inserts a new sibling after a node.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT InsertBack : public UndoCommand {
    Q_OBJECT
public:
    InsertBack(QAbstractItemModel* model, const QModelIndex& index);
    ~InsertBack() override;

    void undo() override;
    void redo() override;
    QString insertedUuid() const;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_refUuid;
    QString m_uuid;
};
