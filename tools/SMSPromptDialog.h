#pragma once
// "免费短信": explains the free text messages and carries the choice not to be reminded again,
// stored as "IsShowSmsPrompt" whenever the dialog closes.

#include "ui/frame/ComWinDialog.h"
#include "ui/frame/StandaloneWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

class SMSPromptDialog : public ComDialog, public StandaloneWindow {
    Q_OBJECT
public:
    explicit SMSPromptDialog(QWidget* parent = nullptr);
    ~SMSPromptDialog() override;
    QCheckBox* promptCheckBox() const { return m_check; }
    QPushButton* promptButton() const { return m_button; }

public slots:
    void slotClickedPromptPBtn();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCheckBox* m_check = nullptr;
    QPushButton* m_button = nullptr;
};
