#pragma once
// The transcript of one conversation: a web view that loads the built-in template once and then
// receives every message, tip and notice as a block inserted into the page by message id. The
// page reaches native code only through its "jsobject" (MsgScriptNotifyManager) and loads only
// what MsgPageNetworkAccess lets through. GUI thread only.
//
// A page of records (a conversation opening, "more") may be drawn lazily: between
// beginLazyBlocks() and endLazyBlocks() each message takes its place at once as an empty
// stand-in that carries its id, and the blocks are built and drawn later, the lowest (newest)
// first, a batch of about kBatchMs per turn of the event loop. A page of costly blocks laid out
// in one go held the GUI thread for seconds.

#include "app/CommonTypes.h"
#include "im/chatview/ChatViewContext.h"
#include "im/chatview/MsgAppendOption.h"

#include <QHash>
#include <QSize>
#include <QTimer>
#include <QVariant>
#include <QWebElement>
#include <QWebView>

#include <functional>
#include <memory>

struct MsgInformation;
class ChatBodyRest;
class DirectoryLookup;
class MsgContentMenu;
class MsgScriptNotifyManager;
class MsgPageNetworkAccess;

class MsgContentWebView : public QWebView {
    Q_OBJECT
public:
    // Its bridge's windows are given the context's web views; the menu's copies and saves read the
    // records' names from its directory. Its pictures (saved ones and opened ones alike) are
    // fetched through its picture queue, and the menu and the bridge hand what goes above them to
    // its menu steps.
    explicit MsgContentWebView(const ChatViewContext& context, QWidget* parent = nullptr);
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

    // What every message body goes through before it is drawn (the conversation page keeps its
    // spaces); run when the block is built, so a lazy block pays for it only when it is drawn.
    void setBodyFilter(std::function<QString(const QString&)> filter) { m_bodyFilter = std::move(filter); }
    // Nested pairs; the newest blocks of the page are drawn when the outermost pair ends.
    void beginLazyBlocks();
    void endLazyBlocks();
    // Stand-ins whose block is not drawn yet.
    int lazyBlockCount() const { return m_lazyBlocks.size(); }
    // Time one batch of lazy blocks may take; the batch ends after the block that reaches it, so
    // that every batch draws at least one.
    static constexpr int kBatchMs = 50;
    void setLazyBatchMs(int ms) { m_lazyBatchMs = ms; }

    bool isLoaded() const { return m_loaded; }
    bool followsBottom() const { return m_followBottom; }
    MsgScriptNotifyManager* jsObject() const { return m_jsObject; }
    MsgPageNetworkAccess* networkAccess() const { return m_network; }
    MsgContentMenu* contentMenu() const { return m_contentMenu; }
    // Puts the rest of a long message's cut body in place of its control.
    void showRestOfMessage(const QString& msgId);
    // Shows the head image `msg` carries on its drawn block (a block not drawn yet takes it when
    // it is); a block without a head image is left alone.
    void showMessageHead(const MsgInformation& msg);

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
    // Steps of every append: whether the view follows the bottom, then the block in its place.
    void followBottomFor(const MsgAppendOption& option);
    void placeBlock(const QString& content, const MsgAppendOption& option);
    // Inserts the block `build` makes at once, or its stand-in while lazy blocks are collected.
    void appendBlock(const QString& id, std::function<QString()> build, const MsgAppendOption& option);
    // Draws lazy blocks from the bottom of the page up for kBatchMs, then waits for the next turn.
    void drawLazyBlocks();
    // Drops the block a stand-in waits for, when `e` is one.
    void forgetLazyBlock(const QWebElement& e);
    QWebElement block(const QString& id) const;
    // The head image of the bubble layouts carries mntag; only its address changes.
    static void setHeadAddress(const QWebElement& block, const QString& address);
    QWebElement body() const;
    // The message with its body filtered and, when long, cut (the rest waits in m_rests, by
    // message id), and with the head picture its sender has now.
    MsgInformation drawable(const MsgInformation& msg);
    // What a long message shows at the next click: the decorated part cut off its last shown
    // part, then its body's kept cut from `at` on, decorated a part at a time.
    struct HiddenRest {
        QString decorated;
        std::shared_ptr<const ChatBodyRest> body;
        int at = 0;
    };
    QHash<QString, HiddenRest> m_rests;
    // HTML about to enter the page with each web picture pointed at its copy in the image cache:
    // the page may load local media only. A picture not cached yet shows the loading picture and
    // names its cache file in kCacheAttribute until its download ends.
    static QString withCachedPictures(const QString& html);
    // A picture's download ended: the drawn pictures waiting for its cache file show it (or the
    // error picture when there is none).
    void showFetchedPicture(const QString& localPath);
    // Where the senders' present head pictures are read when a block is built.
    DirectoryLookup& m_directory;
    // Head addresses for stand-ins whose block was built before the head changed, by message id.
    QHash<QString, QString> m_lateHeads;
    std::function<QString(const QString&)> m_bodyFilter;
    // The builders of the blocks stand-ins wait for, by the stand-in's number.
    QHash<int, std::function<QString()>> m_lazyBlocks;
    int m_lazyDepth = 0;
    int m_lazySerial = 0;
    int m_lazyBatchMs = kBatchMs;
    QTimer m_lazyTimer;
    bool m_loaded = false;
    QSize m_contentsSize;
    bool m_followBottom = false;
    MsgScriptNotifyManager* m_jsObject = nullptr;
    MsgPageNetworkAccess* m_network = nullptr;
    MsgContentMenu* m_contentMenu = nullptr;
};
