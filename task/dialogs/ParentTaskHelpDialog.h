#pragma once
// "什么是父任务？": four paragraphs and three diagrams on parent and child tasks.

#include "ui/frame/ComWinDialog.h"

class ResultPbStyle;
namespace Ui {
class ParentTaskHelpDialog;
}

class ParentTaskHelpDialog : public ComDialog {
    Q_OBJECT
public:
    explicit ParentTaskHelpDialog(QWidget* parent = nullptr);
    ~ParentTaskHelpDialog() override;

private slots:
    void on_pthd_close_pushButton_clicked();

private:
    Ui::ParentTaskHelpDialog* m_ui;
    ResultPbStyle* m_buttonStyle;
};
