#pragma once
// The diagram model with drag and drop of rows. Drag data names nodes by id together with a
// random token of the model that made it: data from another model, another program, a cut or
// a stale drag names no node of this one.
#include "diagram/QuorModel.h"

class QMimeData;

class QQUORCORE_EXPORT DragDropModel : public QuorModel {
    Q_OBJECT
public:
    explicit DragDropModel(QObject* parent = nullptr);
    ~DragDropModel() override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The indexes that drag data names, in order, for the nodes still in this model; empty for
    // anything this model did not make.
    QModelIndexList indexList(const QMimeData* data) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
