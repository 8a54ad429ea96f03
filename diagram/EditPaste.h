#pragma once
// Pastes copies of a node set under a node. The copies get fresh uuids, so undo removes them and not their
// originals.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT EditPaste : public UndoCommand {
    Q_OBJECT
public:
    EditPaste(QuorModel* model, const QModelIndex& target, const QJsonObject& object);
    ~EditPaste() override;

    void undo() override;
    void redo() override;
    QStringList pastedUuids() const;

private:
    QPointer<QuorModel> m_model;
    QString m_targetUuid;
    QJsonObject m_object;
    QStringList m_pasted;
    bool m_renewed = false;
};
