#pragma once
// The template window "新建任务-选择模版": four kinds of task in a two-by-two grid; it reports the
// choice and closes. It stays where it was shown: no dragging, edge resizing or maximising.

#include "task/dialogs/QuorTargetType.h"
#include "ui/frame/ComWinWidget.h"

#include <QList>

class TemplatesV1;
namespace Ui {
class TaskTemplateBridge;
}

class TaskTemplateBridge : public ComWidget {
    Q_OBJECT
public:
    explicit TaskTemplateBridge(QWidget* parent = nullptr);
    ~TaskTemplateBridge() override;

    const QList<TemplatesV1*>& tiles() const { return m_tiles; }

signals:
    void sigTemplateSelected(QUOR_TARGET_TYPE type);

public slots:
    void slotTemplateSelected(QUOR_TARGET_TYPE type);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createTiles();

    Ui::TaskTemplateBridge* m_ui;
    QList<TemplatesV1*> m_tiles;
};
