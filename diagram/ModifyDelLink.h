#pragma once
// Removes a node's link (a null link, so the file leaves it out).
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT ModifyDelLink : public UndoCommand {
    Q_OBJECT
public:
    ModifyDelLink(QAbstractItemModel* model, const QModelIndex& index);
    ~ModifyDelLink() override;

    void undo() override;
    void redo() override;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_uuid;
    QString m_oldUrl;
};
