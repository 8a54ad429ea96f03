#pragma once
// Shared pieces of the page tests: a recording header, a session on a local test server, and a
// watcher that answers every modal box and counts them.

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatwin/page/ChatPageHead.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeChatPageOps.h"
#include "tests/support/http/HttpTestServer.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

class ChatPageTestHead : public ChatPageHead {
public:
    void setSignText(const QString& t) override { sign = t; }
    void setChatName(const QString& n) override { name = n; }
    void setOnlineState(int s, int) override { state = s; }
    int onlineState() const override { return state; }
    void setHeadImagePath(const QString& p) override { head = p; }
    void updateHeadImage(const QString& p) override { head = p; }
    QString sign, name, head;
    int state = 1;
};

// Closes every modal box as soon as it runs, remembering its window title.
class ChatPageBoxWatcher : public QObject {
    Q_OBJECT
public:
    ChatPageBoxWatcher() {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                titles << w->windowTitle();
                w->close();
            }
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
};

inline bool waitForPageLoad(MsgChatBaseControl& page) {
    if (page.isContentLoaded())
        return true;
    QSignalSpy spy(page.contentWidget(), &MsgContentWidget::sigMsgContentWebLoaded);
    return spy.wait(15000) && page.isContentLoaded();
}
