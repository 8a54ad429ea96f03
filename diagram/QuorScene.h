#pragma once
// The scene of one diagram editor: its spears, and the view and editor that show it.
#include <QGraphicsScene>
#include <QPointer>

#include "diagram/qquorcore_export.h"

class QGraphicsView;
class QuorEditor;

class QQUORCORE_EXPORT QuorScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit QuorScene(QObject* parent = nullptr);
    ~QuorScene() override;

    // The first view that shows the scene; null when there is none.
    QGraphicsView* currentGraphicsView() const;
    // That of a QuorScene, else the first view of any scene; null for none.
    static QGraphicsView* viewOf(const QGraphicsScene* scene);
    QGraphicsItem* currentItem() const;
    QuorEditor* editor() const;
    void setEditor(QuorEditor* editor);

public slots:
    // Drops one item of a multiple selection per call.
    void handleSelectionChanged();

private:
    QGraphicsItem* m_currentItem = nullptr;
    QPointer<QuorEditor> m_editor;
};
