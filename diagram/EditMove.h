#pragma once
// Moves the nodes of a node set under a destination node, from a row on.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT EditMove : public UndoCommand {
    Q_OBJECT
public:
    EditMove(QuorModel* model, const QModelIndex& destination, int row, const QJsonObject& object);
    ~EditMove() override;

    void undo() override;
    void redo() override;
    QList<int> sourceRows() const;

private:
    QPointer<QuorModel> m_model;
    QString m_destinationUuid;
    int m_row = 0;
    QJsonObject m_object;
    QList<int> m_rows;
    QStringList m_oldParents; // uuid of each moved node's parent at redo
    QStringList m_oldPids;    // and its own pid then, which a move rewrites
};
