#pragma once
// The bar under the editor: the send button and the menu that picks the send key, stored for
// the user as "sendkeymodel".

#include "im/chatwin/page/ChatPageTypes.h"

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

class MsgChatBottomWidget : public QWidget {
    Q_OBJECT
public:
    explicit MsgChatBottomWidget(QWidget* parent = nullptr);
    ~MsgChatBottomWidget() override;

    void setSendKeyMode(int mode);
    void updateSendKeyTips(int mode);
    void setSendButtonsVisible(bool visible);
    int sendKeyMode() const { return m_sendKeyMode; }
    QPushButton* sendButton() const { return m_sendBtn; }
    QPushButton* sendModelButton() const { return m_sendModelBtn; }
    QMenu* modeMenu() const { return m_modeMenu; }
    // Builds the mode menu as the first click does, without running it.
    void ensureModeMenu();

signals:
    void sigChatBtmSendBtnClicked();
    void sigChatBtmSendkeyChange(ESendShortcutKeyType keyValue);

public slots:
    void on_sendBtn_clicked();
    void on_sendModelBtn_clicked(bool checked);
    void sendModelTriggered(QAction* action);

private:
    QPushButton* m_sendBtn;
    QPushButton* m_sendModelBtn;
    QMenu* m_modeMenu = nullptr;
    int m_sendKeyMode = 0;
};
