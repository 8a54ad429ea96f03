#pragma once
// The collapsed form of the operate panel: a 50-pixel column of module buttons above the recent
// chats, kept in step with the expanded panel's selection, visibility and order.

#include <QWidget>

#include "app/CommonTypes.h"

class CollapsePromptWidget;
class DragDropWidget;
class QFrame;
class QVBoxLayout;

class CollapseOperatePanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit CollapseOperatePanelWidget(QWidget* parent = nullptr);
    ~CollapseOperatePanelWidget() override;

    static CollapseOperatePanelWidget* instance();

    void initDragDropWidget();
    void setItemVisible(CheckType type, bool visible);
    void setSelectItem(CheckType type);
    void moveItem(CheckType from, CheckType to);

    DragDropWidget* dragDropWidget() const { return m_dragDrop; }
    CollapsePromptWidget* promptWidget() const { return m_prompt; }

public slots:
    void slotShowPromptWidget();
    void slotHidePromptWidget();

private:
    QFrame* m_styleFrame;
    QVBoxLayout* m_mainLayout;
    DragDropWidget* m_dragDrop = nullptr;
    QWidget* m_chatView = nullptr;
    CollapsePromptWidget* m_prompt = nullptr;
};
