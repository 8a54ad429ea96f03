#pragma once
// The transcript of one conversation: a web view that loads the built-in template once and then
// receives every message, tip and notice as a block inserted into the page by message id. The
// page reaches native code only through its "jsobject" (MsgScriptNotifyManager) and loads only
// what MsgPageNetworkAccess lets through. GUI thread only.

#include "app/CommonTypes.h"
#include "im/chatview/MsgAppendOption.h"

#include <QHash>
#include <QSize>
#include <QVariant>
#include <QWebElement>
#include <QWebView>

struct MsgInformation;
class MsgContentMenu;
class MsgScriptNotifyManager;
class MsgPageNetworkAccess;

class MsgContentWebView : public QWebView {
    Q_OBJECT
public:
    explicit MsgContentWebView(QWidget* parent = nullptr);
    ~MsgContentWebView() override;

    void appendMsgContentToWebView(const QString& html, const MsgAppendOption& option);
    void clearContent();
    void removeMsgBlock(const QString& id);
    // 1 "more", 2 "loading", 3 "open mngr", anything else removes the prompt.
    void showPrompt(int type);
    int promptType();
    void showSmsPrompt(bool show);
    bool hasVerticalScrollBar() const;
    int verticalScrollMaximum() const;
    void setVerticalScrollPosition(int y);
    // Runs the page function `name` with one text argument, once the page has loaded; an invalid
    // value before, or for a name that is not a plain identifier.
    QVariant callJsFunction(const QString& name, const QString& arg);

    void appendOwnBubbleMsg(const MsgInformation& msg, const MsgAppendOption& option);
    void appendPeerBubbleMsg(const MsgInformation& msg, const MsgAppendOption& option);
    void appendOwnPlainMsg(const MsgInformation& msg, int timeMode, const MsgAppendOption& option);
    void appendPeerPlainMsg(const MsgInformation& msg, int timeMode, const MsgAppendOption& option);
    void appendSysTip(const MsgInformation& msg, const MsgAppendOption& option);
    void appendSysNotice(const MsgInformation& msg, const MsgAppendOption& option);
    void appendCenterNotice(const MsgInformation& msg, const MsgAppendOption& option);
    void appendTipLine(const QString& text, const MsgAppendOption& option);

    bool isLoaded() const { return m_loaded; }
    bool followsBottom() const { return m_followBottom; }
    MsgScriptNotifyManager* jsObject() const { return m_jsObject; }
    MsgPageNetworkAccess* networkAccess() const { return m_network; }
    MsgContentMenu* contentMenu() const { return m_contentMenu; }
    // Puts the rest of a long message's cut body in place of its control.
    void showRestOfMessage(const QString& msgId);

signals:
    void sigMsgContentWebLoaded(bool ok);
    void sigResendFailMsg(QString msgstr);
    void sigLoadMoreMsg();
    void sigOpenMsgMngr();
    void sigScrollForMoreMsg();
    void sigDeleteOneMsg(QString chatObjId, QString msgId, UserChatWidgetType winType);

public slots:
    void slotWebContentsSizeChanged(QSize size);
    void slotMsgContentWebViewLoadFinished(bool flag);
    void slotAddJavaScriptObject();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWebElement block(const QString& id) const;
    QWebElement body() const;
    // The message with its long body cut; the rest waits in m_rests, by message id.
    MsgInformation drawable(const MsgInformation& msg);
    QHash<QString, QString> m_rests;
    bool m_loaded = false;
    QSize m_contentsSize;
    bool m_followBottom = false;
    MsgScriptNotifyManager* m_jsObject = nullptr;
    MsgPageNetworkAccess* m_network = nullptr;
    MsgContentMenu* m_contentMenu = nullptr;
};
