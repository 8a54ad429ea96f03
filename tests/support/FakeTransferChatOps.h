#pragma once
// The file transfers' chat side for tests: a filled directory, a window the test gives (none
// unless told), the conversation in view it sets, and every panel call and opened offer asked for.
// A test that lists this header among its sources gets the window's signals.

#include "tests/support/FakeChatDirectory.h"
#include "transfer/TransferChatOps.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// A window with the signals the transfer manager connects to.
class FakeTransferWindow : public QWidget {
    Q_OBJECT
signals:
    void changeNeedShowFileCell(QString peerId);
    void cancelPersonAllFileTranfer();
};

class FakeTransferChatOps : public TransferChatOps {
public:
    const ChatDirectory* directory() const override { return &chats; }
    QWidget* chatWindow() const override { return window.data(); }
    bool currentChat(int& chatType, QString& chatId) const override {
        if (!window || currentId.isEmpty())
            return false;
        chatType = currentType;
        chatId = currentId;
        return true;
    }
    QWidget* transferContainer() const override { return window.data(); }
    void toggleTransferPanel(bool show) override { panelCalls << (show ? "open" : "close"); }
    void setTransferPanelVisible(bool visible) override { panelCalls << (visible ? "show" : "hide"); }
    void openOfferConversation(const QString& userId) override { openedOffers << userId; }

    FakeChatDirectory chats;
    QPointer<QWidget> window;
    int currentType = 10001;
    QString currentId;
    QStringList panelCalls;
    QStringList openedOffers;
};
