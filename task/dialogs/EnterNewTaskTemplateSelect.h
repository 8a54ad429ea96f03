#pragma once
// The template panel a diagram page embeds: the diagram templates annual or quarterly plan,
// project plan, multi-person collaboration and, optionally, the empty template. It marks the
// chosen tile; hiding it is its owner's answer to the hide button.

#include "task/dialogs/QuorTargetType.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class Templates;
namespace Ui {
class EnterNewTaskTemplateSelect;
}

class EnterNewTaskTemplateSelect : public QWidget {
    Q_OBJECT
public:
    explicit EnterNewTaskTemplateSelect(QWidget* parent = nullptr);
    ~EnterNewTaskTemplateSelect() override;

    // orientation 0 vertical (with a title row and its hide button), 1 horizontal; once.
    void setupLayout(int orientation, bool withEmptyTemplate);
    // In the order 5, 3, 4, 7.
    const QList<Templates*>& tiles() const { return m_tiles; }

signals:
    void sigTemplateSelected(QUOR_TARGET_TYPE type);
    void sigHideTemplateSelectWid();

public slots:
    void slotTemplateSelected(QUOR_TARGET_TYPE type);

private:
    QHBoxLayout* createTitleRow();

    Ui::EnterNewTaskTemplateSelect* m_ui;
    QList<Templates*> m_tiles;
};
