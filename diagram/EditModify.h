#pragma once
// Copies a prepared node's fields into a node; run once, never undone.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT EditModify : public UndoCommand {
    Q_OBJECT
public:
    EditModify(QuorModel* model, const QModelIndex& index, TreeItem* item);
    ~EditModify() override;

    void undo() override;
    void redo() override;

private:
    QPointer<QuorModel> m_model;
    QString m_uuid;
    TreeItem* m_item = nullptr;
};
