/*
 * Declares the link command; it stores the node's uuid, the new link and the link found at the
 * latest redo, which undo restores.
 */
#pragma once
// Sets a node's link.
#include "diagram/QuorModel.h"
#include "diagram/UndoCommand.h"
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT ModifyLinkTo : public UndoCommand {
    Q_OBJECT
public:
    ModifyLinkTo(QAbstractItemModel* model, const QModelIndex& index, const QString& url);
    ~ModifyLinkTo() override;

    void undo() override;
    void redo() override;

private:
    QPointer<QAbstractItemModel> m_model;
    QString m_uuid;
    QString m_url;
    QString m_oldUrl;
};
