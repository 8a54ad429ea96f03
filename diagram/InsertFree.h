#pragma once
// Appends a new free topic at the top level; run once, never undone.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT InsertFree : public UndoCommand {
    Q_OBJECT
public:
    explicit InsertFree(QAbstractItemModel* model);
    ~InsertFree() override;

    void undo() override;
    void redo() override;
    QString insertedUuid() const;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_uuid;
};
