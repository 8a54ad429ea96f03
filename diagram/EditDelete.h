#pragma once
// Deletes nodes named by a node set (one node object, or several under "children").
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT EditDelete : public UndoCommand {
    Q_OBJECT
public:
    EditDelete(QuorModel* model, const QModelIndex& index);
    EditDelete(QuorModel* model, const QJsonObject& object);
    ~EditDelete() override;

    void undo() override;
    void redo() override;
    void init(QuorModel* model, const QJsonObject& object);
    QList<int> removedRows() const;

private:
    QPointer<QuorModel> m_model;
    QJsonObject m_object;
    QList<int> m_rows;
    QStringList m_parents; // uuid of each removed node's parent at redo
};
