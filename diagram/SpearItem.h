#pragma once
// The graphics item that draws one diagram node. So far it carries what the node hands it:
// the title text, the node's model index and the node's movable flag.
#include <QGraphicsLineItem>
#include <memory>

#include "diagram/qquorcore_export.h"

class QModelIndex;
class QString;

class QQUORCORE_EXPORT SpearItem : public QGraphicsLineItem {
public:
    explicit SpearItem(QGraphicsItem* parent = nullptr);
    ~SpearItem() override;

    QString text() const;
    void setText(const QString& text);
    QModelIndex modelIndex() const;
    void setModelIndex(const QModelIndex& index);
    // Takes the node's movable flag as the item's own.
    void updateMovableFlag();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
