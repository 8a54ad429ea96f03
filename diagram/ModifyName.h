/*
 * Declares the rename command; the old name is read at redo rather than at construction, so undo
 * restores what that run replaced.
 */
#pragma once
// Renames a node through the model.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT ModifyName : public UndoCommand {
    Q_OBJECT
public:
    ModifyName(QAbstractItemModel* model, const QModelIndex& index, const QString& name);
    ~ModifyName() override;

    void undo() override;
    void redo() override;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_uuid;
    QString m_name;
    QString m_oldName;
};
