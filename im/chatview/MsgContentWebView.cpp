#include "im/chatview/MsgContentWebView.h"

#include "app/ChatBodyRest.h"
#include "app/ChatMessageHtml.h"
#include "app/CommonUtils.h"
#include "app/DirectoryLookup.h"
#include "app/FileLogger.h"
#include "app/ImageTagScanner.h"
#include "app/MediaCache.h"
#include "app/MsgRecords.h"
#include "app/SafeHtml.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgHtmlBlocks.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatview/MsgLongBody.h"
#include "im/chatview/MsgPageNetworkAccess.h"
#include "im/chatview/MsgScriptNotifyManager.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegExp>
#include <QWebElementCollection>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWheelEvent>

namespace {

// An id inside a double-quoted CSS attribute selector.
QString cssString(const QString& id) {
    // Backslashes are doubled first; done last, this would double the ones just put before quotes
    // and let a quote end the string. The space after the newline escape ends its hex digits, so a
    // following letter such as "b" is not read as part of it.
    QString out = id;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('\n'), QLatin1String("\\a "));
    return out;
}

// The stand-in of a block not drawn yet carries its number in this attribute.
constexpr char kLazyAttribute[] = "lazyblock";
// A picture waiting for its download carries the address of its cache file in this attribute.
constexpr char kCacheAttribute[] = "cachefile";
const QLatin1String kLoadingPicture("qrc:/public/loading.gif");
const QLatin1String kErrorPicture("qrc:/public/imgerror.jpg");

// A block whose first font family is not installed gets the default family throughout.
QString withInstalledFont(const QString& html) {
    QString content = html;
    static const QRegExp familyDecl(QStringLiteral("font-family:[^;]*;"));
    // A QRegExp keeps its last match inside itself, so the search runs on a copy and the shared
    // constant stays unchanged.
    QRegExp re = familyDecl;
    // Without a declaration the whole text is searched for a family name, which does not alter the
    // result: the replace below then finds nothing to change.
    const QString first = re.indexIn(content) >= 0 ? re.cap(0) : content;
    for (const QString& family : QFontDatabase().families()) {
        if (first.contains(family))
            return content;
    }
    content.replace(familyDecl, QStringLiteral("font-family:微软雅黑;"));
    return content;
}

// Start tags of an HTML text: what a part of a body costs the engine beyond its text.
int startTagCount(const QString& html) {
    // A "<" followed by a letter counts, so closing tags, comments and a "<" at the very end do
    // not: a bold word followed by a line break gives 2.
    int count = 0;
    for (int i = html.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < html.size();
         i = html.indexOf(QLatin1Char('<'), i + 1))
        count += html.at(i + 1).isLetter() ? 1 : 0;
    return count;
}

// Writes nothing when no logger is to be had. The text goes in as an argument of "%s", so a
// percent sign in it is not read as a format.
void logLine(const char* text) {
    if (FileLogger* log =
            LoggerRegistry::instance()->getLogger(QStringLiteral("infoLog"), QString(), 5, false))
        log->print(3, "%s", text);
}

} // namespace

MsgContentWebView::MsgContentWebView(const ChatViewContext& context, QWidget* parent)
    : QWebView(parent), m_directory(context.directory) {
    setObjectName(QStringLiteral("MsgContentWebView"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    setAcceptDrops(false);
    // The widget's own menu is off: right clicks come in through the bridge, and m_contentMenu
    // opens the menu.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The network manager must be in place before the first load.
    m_network = new MsgPageNetworkAccess(this);
    page()->setNetworkAccessManager(m_network);
    // Links call the bridge from their handlers; the page itself never navigates away.
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    QWebSettings* s = settings();
    // Scripts have to run, since the prompts below call jsobject from their onclick handlers.
    s->setAttribute(QWebSettings::JavascriptEnabled, true);
    s->setAttribute(QWebSettings::PluginsEnabled, false);
    s->setAttribute(QWebSettings::JavaEnabled, false);
    s->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebSettings::LocalStorageEnabled, false);
    s->setFontFamily(QWebSettings::StandardFont, QStringLiteral("Microsoft YaHei"));

    m_jsObject = new MsgScriptNotifyManager(context.webViews, context.pictures.downloads(), context.stores,
                                            context.menuOps);
    connect(m_jsObject, &MsgScriptNotifyManager::sigResendFailMsg, this,
            &MsgContentWebView::sigResendFailMsg);
    connect(m_jsObject, &MsgScriptNotifyManager::sigLoadMoreMsg, this, &MsgContentWebView::sigLoadMoreMsg);
    connect(m_jsObject, &MsgScriptNotifyManager::sigOpenMsgMngr, this, &MsgContentWebView::sigOpenMsgMngr);
    connect(m_jsObject, &MsgScriptNotifyManager::sigShowRestOfMessage, this,
            &MsgContentWebView::showRestOfMessage);
    m_contentMenu =
        new MsgContentMenu(this, context.directory, context.pictures, context.stores, context.menuOps);
    // All of this lives on the GUI thread, so these three connections are direct: the menu has
    // recorded the image and the message by the time the last signal opens it.
    connect(m_jsObject, &MsgScriptNotifyManager::sigRightClickedOnImage, m_contentMenu,
            &MsgContentMenu::slotRightClickedOnImage);
    connect(m_jsObject, &MsgScriptNotifyManager::sigRightClickedOnMsg, m_contentMenu,
            &MsgContentMenu::slotRightClickedOnMsg);
    connect(m_jsObject, &MsgScriptNotifyManager::sigRightClicked, m_contentMenu,
            &MsgContentMenu::slotRightClicked);
    connect(m_contentMenu, &MsgContentMenu::sigDeleteOneMsg, this, &MsgContentWebView::sigDeleteOneMsg);

    QWebFrame* frame = page()->mainFrame();
    connect(frame, &QWebFrame::loadFinished, this, &MsgContentWebView::slotMsgContentWebViewLoadFinished);
    connect(frame, &QWebFrame::contentsSizeChanged, this, &MsgContentWebView::slotWebContentsSizeChanged);
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this,
            &MsgContentWebView::slotAddJavaScriptObject);
    installEventFilter(this);
    // A single shot of 0 ms fires when the event loop next comes round, so input is handled
    // between two batches of blocks.
    m_lazyTimer.setSingleShot(true);
    m_lazyTimer.setInterval(0);
    connect(&m_lazyTimer, &QTimer::timeout, this, &MsgContentWebView::drawLazyBlocks);
    // Just the local path is used: showFetchedPicture looks for the file itself to tell a picture
    // from a failure. With this as context the connection ends with the view.
    connect(&context.pictures, &MsgImageDownloadQueue::sigPictureDone, this,
            [this](const QString&, const QString& localPath, bool) { showFetchedPicture(localPath); });
    load(QUrl(QStringLiteral("qrc:/msgtemplate/msghtmltemplate/template.html")));
}

// The bridge is not given the view as parent, so the view deletes it here.
MsgContentWebView::~MsgContentWebView() { delete m_jsObject; }

// The engine clears the script window object for each new document, and the bridge with it, so it
// is added again each time. The name must stay the one used by the handlers in the page's markup.
void MsgContentWebView::slotAddJavaScriptObject() {
    page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("jsobject"), m_jsObject);
}

void MsgContentWebView::slotMsgContentWebViewLoadFinished(bool flag) {
    // Set whatever the outcome, which the flag passes on. Until then callJsFunction runs nothing.
    m_loaded = true;
    emit sigMsgContentWebLoaded(flag);
}

// The new height is known when the layout reports it, not when a block is inserted, so following
// the bottom happens here. It also catches growth after the append, as when a picture arrives.
void MsgContentWebView::slotWebContentsSizeChanged(QSize size) {
    m_contentsSize = size;
    if (m_followBottom) {
        QWebFrame* frame = page()->mainFrame();
        frame->setScrollPosition(QPoint(0, frame->scrollBarMaximum(Qt::Vertical)));
    }
}

QWebElement MsgContentWebView::body() const {
    return page()->mainFrame()->documentElement().findFirst(QStringLiteral("body"));
}

// The quoted attribute form takes ids that start with a digit or hold punctuation, which "#id"
// would need escaped. The result is a null element when no such div is in the page, and callers
// test for that.
QWebElement MsgContentWebView::block(const QString& id) const {
    return page()->mainFrame()->documentElement().findFirst(QStringLiteral("div[id=\"") + cssString(id) +
                                                            QStringLiteral("\"]"));
}

// Must run before the block is placed, while the scroll position still tells whether the reader
// was at the bottom. Kinds 1 and 2 follow regardless; 0 and 3 follow if the view is at the end: at
// 500 of 500 yes, at 480 no. A page too short to scroll stands at 0 of 0 and follows. Other kinds
// leave the earlier choice in force.
void MsgContentWebView::followBottomFor(const MsgAppendOption& option) {
    QWebFrame* frame = page()->mainFrame();
    if (option.placementKind == 1 || option.placementKind == 2)
        m_followBottom = true;
    else if (option.placementKind == 0 || option.placementKind == 3)
        m_followBottom = frame->scrollPosition().y() == frame->scrollBarMaximum(Qt::Vertical);
}

void MsgContentWebView::placeBlock(const QString& content, const MsgAppendOption& option) {
    if (!option.replacedId.isEmpty()) {
        QWebElement old = block(option.replacedId);
        if (!old.isNull()) {
            forgetLazyBlock(old);
            old.removeFromDocument();
        }
    }
    const bool anchored = !option.anchorId.isEmpty();
    QWebElement anchor = anchored ? block(option.anchorId) : QWebElement();
    // A named anchor that is not in the page places nothing; the block does not fall back to the
    // end of the body.
    if (anchored && anchor.isNull())
        return;
    // Mode 1 puts the block after the anchor or last in the body, 2 before the anchor or first in
    // the body, and 3 in place of the anchor, or last without one. Other values place nothing.
    switch (option.insertMode) {
    case 1:
        if (anchored)
            anchor.appendOutside(content);
        else
            body().appendInside(content);
        break;
    case 2:
        if (anchored)
            anchor.prependOutside(content);
        else
            body().prependInside(content);
        break;
    case 3:
        if (anchored) {
            // The new block goes in first, because the old one marks the spot and has no place
            // once removed. The handle still means the old element even if both carry the same id
            // for a moment.
            anchor.appendOutside(content);
            forgetLazyBlock(anchor);
            anchor.removeFromDocument();
        } else {
            body().appendInside(content);
        }
        break;
    default:
        break;
    }
}

void MsgContentWebView::appendMsgContentToWebView(const QString& html, const MsgAppendOption& option) {
    logLine("[im] appendMsgContentToWebView");
    followBottomFor(option);
    placeBlock(withInstalledFont(html), option);
}

void MsgContentWebView::appendBlock(const QString& id, std::function<QString()> build,
                                    const MsgAppendOption& option) {
    if (m_lazyDepth == 0) {
        appendMsgContentToWebView(build(), option);
        return;
    }
    logLine("[im] appendMsgContentToWebView");
    followBottomFor(option);
    if (option.insertMode < 1 || option.insertMode > 3) {
        placeBlock(QString(), option);
        return;
    }
    // The stand-in carries the block's id, so that later blocks find their anchor in it.
    const int serial = ++m_lazySerial;
    // Keyed by serial and not by message id, so two blocks with one id keep a builder each.
    m_lazyBlocks.insert(serial, std::move(build));
    // Every block ends with a line break, as the stand-in does: the block then takes the place of
    // the stand-in's element alone, and the page ends exactly as if it had been drawn at once.
    placeBlock(QLatin1String("<div id=\"") + escapeHtml(id) + QLatin1String("\" ") +
                   QLatin1String(kLazyAttribute) + QLatin1String("=\"") + QString::number(serial) +
                   QLatin1String("\"></div>\n"),
               option);
}

void MsgContentWebView::forgetLazyBlock(const QWebElement& e) {
    if (!m_lazyBlocks.isEmpty() && e.hasAttribute(QLatin1String(kLazyAttribute)))
        m_lazyBlocks.remove(e.attribute(QLatin1String(kLazyAttribute)).toInt());
}

// Sections nest: with two begins, the first end lowers the depth to 1 and draws nothing, the
// second starts the drawing. An end without a begin is ignored.
void MsgContentWebView::beginLazyBlocks() { ++m_lazyDepth; }

void MsgContentWebView::endLazyBlocks() {
    if (m_lazyDepth == 0)
        return;
    if (--m_lazyDepth == 0)
        drawLazyBlocks();
}

// Draws one batch and starts the timer if blocks remain. The first batch runs straight from
// endLazyBlocks, so the newest messages are there when it returns.
void MsgContentWebView::drawLazyBlocks() {
    // The timer may fire while a new section is open; the end of that section then does the
    // drawing.
    if (m_lazyDepth > 0 || m_lazyBlocks.isEmpty())
        return;
    QElapsedTimer batch;
    batch.start();
    QWebFrame* frame = page()->mainFrame();
    // Blocks drawn above the view would push what the reader sees down: keep its distance from
    // the bottom (at the bottom, the newest message stays in sight).
    const int fromBottom = frame->scrollBarMaximum(Qt::Vertical) - frame->scrollPosition().y();
    const QWebElementCollection standIns =
        frame->findAllElements(QLatin1String("div[") + QLatin1String(kLazyAttribute) + QLatin1Char(']'));
    // The collection is in document order, so counting down draws the lowest blocks, those nearest
    // the newest message, first.
    int i = standIns.count() - 1;
    // At least one block is drawn per batch, however slow, so the work always moves on. With a
    // limit of 20 ms and blocks of 8 ms three are drawn: the clock reads 8, 16, then 24 and stops
    // the loop.
    for (bool drawn = false; i >= 0 && !(drawn && batch.elapsed() >= m_lazyBatchMs); --i) {
        QWebElement standIn = standIns.at(i);
        const auto it = m_lazyBlocks.find(standIn.attribute(QLatin1String(kLazyAttribute)).toInt());
        if (it == m_lazyBlocks.end()) {
            standIn.removeFromDocument();
            continue;
        }
        // Copied out and erased before it runs, so the iterator is not used after code that could
        // change the map.
        const std::function<QString()> build = it.value();
        m_lazyBlocks.erase(it);
        QString html = withInstalledFont(build());
        if (html.endsWith(QLatin1Char('\n')))
            html.chop(1);
        // Read before the replacement: afterwards the handle no longer stands for the block in the
        // page, which is why it is looked up again by id.
        const QString id = standIn.attribute(QStringLiteral("id"));
        standIn.setOuterXml(html);
        if (!m_lateHeads.isEmpty() && m_lateHeads.contains(id))
            setHeadAddress(block(id), m_lateHeads.take(id));
        drawn = true;
        // Laid out here rather than at the next paint, so that the batch's time holds its layout.
        frame->evaluateJavaScript(QStringLiteral("document.body.offsetHeight"));
    }
    // Builders whose stand-in left the page some other way are never drawn.
    if (i < 0)
        m_lazyBlocks.clear();
    // With a maximum of 1000 and the view at 700, fromBottom is 300. If the batch adds 400 above,
    // the maximum becomes 1400 and the view goes to 1100, on the same text as before.
    frame->setScrollPosition(QPoint(0, frame->scrollBarMaximum(Qt::Vertical) - fromBottom));
    if (!m_lazyBlocks.isEmpty())
        m_lazyTimer.start();
}

// Kept tails, late heads and builders belong to blocks in the page, so they go with them. An open
// lazy section stays open.
void MsgContentWebView::clearContent() {
    m_rests.clear();
    m_lateHeads.clear();
    m_lazyBlocks.clear();
    m_lazyTimer.stop();
    QWebElement b = body();
    // The first child is asked for anew each round, since a removed element no longer leads to its
    // next sibling.
    for (QWebElement child = b.firstChild(); !child.isNull(); child = b.firstChild())
        child.removeFromDocument();
}

void MsgContentWebView::showMessageHead(const MsgInformation& msg) {
    if (msg.msgId.isEmpty())
        return;
    const QWebElement e = block(msg.msgId);
    if (e.isNull())
        return;
    const QString address = MsgHtmlBlocks::headAddress(msg);
    if (e.hasAttribute(QLatin1String(kLazyAttribute)))
        m_lateHeads.insert(msg.msgId, address);
    else
        setHeadAddress(e, address);
}

// The head is the first picture with an mntag attribute. A null block or one without such a
// picture is left alone, as findFirst then gives a null element.
void MsgContentWebView::setHeadAddress(const QWebElement& block, const QString& address) {
    QWebElement head = block.findFirst(QStringLiteral("img[mntag]"));
    if (!head.isNull())
        head.setAttribute(QStringLiteral("src"), address);
}

void MsgContentWebView::removeMsgBlock(const QString& id) {
    if (id.isEmpty())
        return;
    // Dropped even if no block is found, so that nothing kept for this id is left for a later
    // block that reuses it.
    m_rests.remove(id);
    m_lateHeads.remove(id);
    QWebElement e = block(id);
    if (!e.isNull()) {
        forgetLazyBlock(e);
        e.removeFromDocument();
    }
}

// The old prompt goes first, so there is one at most. A type outside 1 to 3, such as 0, therefore
// just clears it. The title attribute doubles as the prompt's state: promptType reads it back, so
// the two must change together.
void MsgContentWebView::showPrompt(int type) {
    QWebElement old = page()->mainFrame()->documentElement().findFirst(QStringLiteral("div[class=prompt]"));
    if (!old.isNull())
        old.removeFromDocument();
    QString prompt;
    switch (type) {
    case 1:
        prompt = QStringLiteral("<div class=prompt title=\"more\">"
                                "<span onclick=\"jsobject.loadMoreMsg()\" style=\"display:block; "
                                "text-align:center; font-size:12px;\">"
                                "<img src=\"qrc:/im/history_rec.png\" style=\"vertical-align:middle;\">"
                                "<a href=\"javascript:void(0);\" title=\"查看更多消息记录\" "
                                "style=\"margin-left:4px; color:#4EA9E9; "
                                "font-family:微软雅黑;\">查看更多消息</a>"
                                "</span></div>");
        break;
    case 2:
        prompt = QStringLiteral(
            "<div class=prompt title=\"loading\">"
            "<span style=\"display:block; text-align:center; font-size:12px;\">请稍候...</span></div>");
        break;
    case 3:
        prompt = QStringLiteral(
            "<div class=prompt title=\"open mngr\"><span style=\"font-family:微软雅黑;\">"
            "更多消息请在聊天记录中查阅，<a href=\"javascript:void(0);\" onclick=\"jsobject.openMsgMngr()\" "
            "style=\"color:#4EA9E9;\">打开消息记录</a></span></div>");
        break;
    default:
        return;
    }
    body().prependInside(prompt);
}

// The state is kept in the page alone, so it cannot differ from what is shown. The result is 0
// without a prompt or with an unknown title.
int MsgContentWebView::promptType() {
    const QWebElement e =
        page()->mainFrame()->documentElement().findFirst(QStringLiteral("div[class=prompt]"));
    if (e.isNull())
        return 0;
    const QString title = e.attribute(QStringLiteral("title"));
    if (title == QLatin1String("more"))
        return 1;
    if (title == QLatin1String("loading"))
        return 2;
    if (title == QLatin1String("open mngr"))
        return 3;
    return 0;
}

// Showing it again moves it: the old line is removed and a new one goes to the end of the body,
// below blocks added since.
void MsgContentWebView::showSmsPrompt(bool show) {
    QWebElement old =
        page()->mainFrame()->documentElement().findFirst(QStringLiteral("div[class='smsprompt']"));
    if (!old.isNull())
        old.removeFromDocument();
    if (!show)
        return;
    body().appendInside(
        QStringLiteral("<div class='smsprompt' style=\"padding-bottom:3px;\">"
                       "<span style=\"width:280px; margin:0 auto; background-color:#e6e6e6; "
                       "border-radius:12px; display:block; "
                       "text-align:center; font-size:12px; padding:2px 0;\">"
                       "<span style=\"vertical-align: middle;\">有急事？免费短信通知对方 </span>"
                       "<img src=\"qrc:/im/send_sms.png\" onclick=\"jsobject.openSmsHelpWin()\" "
                       "style=\"vertical-align: middle; "
                       "cursor:pointer;\"></span></div>"));
}

bool MsgContentWebView::hasVerticalScrollBar() const { return verticalScrollMaximum() > 0; }

int MsgContentWebView::verticalScrollMaximum() const {
    return page()->mainFrame()->scrollBarMaximum(Qt::Vertical);
}

void MsgContentWebView::setVerticalScrollPosition(int y) {
    page()->mainFrame()->setScrollPosition(QPoint(0, y));
}

// The name must be one plain identifier: "a.b" or "f();g" is refused with an empty result, as is
// any call before the page has loaded. An empty argument calls the function with none, so the
// script sees undefined and not an empty string.
QVariant MsgContentWebView::callJsFunction(const QString& name, const QString& arg) {
    static const QRegExp identifier(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*"));
    if (!m_loaded || !identifier.exactMatch(name))
        return QVariant();
    // Text from the first null character on is dropped. If the argument starts with one, the call
    // is made without an argument.
    QString value = arg;
    const int nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    // The argument is a text literal of the script, never script of its own.
    const QString script = value.isEmpty()
                               ? name + QStringLiteral("();")
                               : name + QStringLiteral("('") + jsEscape(value) + QStringLiteral("');");
    return page()->mainFrame()->evaluateJavaScript(script);
}

// The view filters its own events, so these keys are caught before the engine's handling of them.
bool MsgContentWebView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+A left to the engine selects nothing in the transcript; the select-all action does.
        if (key->matches(QKeySequence::SelectAll)) {
            page()->triggerAction(QWebPage::SelectAll);
            return true;
        }
        // The modifiers must be Ctrl alone; Ctrl+Shift+C passes on. The key is consumed even
        // without a selection, so the engine's own copy does not run.
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            if (!selectedHtml().isEmpty())
                m_contentMenu->slotMenuRichTextCopy();
            return true;
        }
    }
    return QWebView::eventFilter(watched, event);
}

void MsgContentWebView::wheelEvent(QWheelEvent* event) {
    QWebFrame* frame = page()->mainFrame();
    const bool up = event->pixelDelta().y() > 0 || event->angleDelta().y() > 0;
    // Asks for older messages when the wheel turns up at the very top and the "more" prompt is
    // there. While it reads "loading", promptType gives 2 and further turns ask for nothing. A
    // page too short to scroll does not ask either.
    if (frame->scrollBarMaximum(Qt::Vertical) > 0 && frame->scrollBarValue(Qt::Vertical) == 0 && up &&
        promptType() == 1)
        emit sigScrollForMoreMsg();
    QWebView::wheelEvent(event);
}

// Works on a copy while the block is being built, so a lazy block gets the sender's picture and
// the cache files as they are when it is drawn, not when it was appended.
MsgInformation MsgContentWebView::drawable(const MsgInformation& msg) {
    MsgInformation m = msg;
    // A record made before its sender's picture was known (kept for a page not made yet, or read
    // early) would show a text head beside the picture of newer ones.
    DirectoryItem sender;
    if (m.chatType != APP_CHAT_WIDGET && !m.senderId.isEmpty() && m_directory.getUser(m.senderId, &sender) &&
        !sender.headImage.isEmpty() && !isDefaultPersonHeadImage(sender.headImage))
        m.headImage = sender.headImage;
    // A voice message skips the filter, the cut and the picture pass.
    if (m.msgType == MSG_VOICE)
        return m;
    if (m_bodyFilter)
        m.displayHtml = m_bodyFilter(m.displayHtml);
    const LongBody::Parts parts = MsgLongBody::prepare(m.displayHtml);
    m.displayHtml = withCachedPictures(parts.shown);
    // There can be two remainders: markup cut off just now, and body text kept back earlier and
    // not decorated yet. With neither, an entry from an earlier drawing of the same message has to
    // go.
    if (parts.rest.isEmpty() && !m.bodyRest) {
        m_rests.remove(m.msgId);
    } else {
        m.displayHtml += MsgLongBody::control(m.msgId);
        m_rests.insert(m.msgId, HiddenRest{parts.rest, m.bodyRest, 0});
    }
    // The block is built from what it shows: the rest stays with the view.
    m.bodyRest.reset();
    return m;
}

// Pictures with an http address get the address of their cache file if it exists, else the loading
// picture and the cachefile mark by which showFetchedPicture finds them. Other sources stay as
// they are. The text between addresses is copied unchanged.
QString MsgContentWebView::withCachedPictures(const QString& html) {
    ImageTagScanner tags(html);
    QString out;
    int copied = 0; // what comes before is in out
    for (int from = 0; tags.next(from); from = tags.position() + tags.length()) {
        const QString src = tags.source();
        if (!src.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
            continue;
        const QString cache = imageCachePath(src);
        const QString file = escapeHtml(localFileUrl(cache));
        const int at = tags.position();
        const int srcAt = tags.sourcePosition();
        out += html.midRef(copied, at - copied);
        if (QFileInfo::exists(cache)) {
            out += html.midRef(at, srcAt - at);
            out += file;
        } else {
            // After "<img": the file the download writes, then the rest up to the address.
            out += html.midRef(at, 4);
            out += QLatin1Char(' ') + QLatin1String(kCacheAttribute) + QLatin1String("=\"") + file +
                   QLatin1String("\" ");
            out += html.midRef(at + 4, srcAt - at - 4);
            out += kLoadingPicture;
        }
        // Copying resumes behind the old address, so src must be exactly the text found at srcAt,
        // or the cut would be off.
        copied = srcAt + src.size();
    }
    // An address cannot start at position 0, so 0 means that nothing was replaced.
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

// The address is built as in withCachedPictures, or the selector would not match. Each waiting
// copy of the picture is changed in one go. Blocks still to be drawn need nothing here, since they
// look in the cache when built.
void MsgContentWebView::showFetchedPicture(const QString& localPath) {
    const QString address = localFileUrl(localPath);
    const QWebElementCollection waiting = page()->mainFrame()->findAllElements(
        QLatin1String("img[") + QLatin1String(kCacheAttribute) + QLatin1String("=\"") + cssString(address) +
        QLatin1String("\"]"));
    if (waiting.count() == 0)
        return;
    const QString shown = QFileInfo::exists(localPath) ? address : QString(kErrorPicture);
    for (QWebElement picture : waiting) {
        picture.removeAttribute(QLatin1String(kCacheAttribute));
        picture.setAttribute(QStringLiteral("src"), shown);
    }
}

// Runs once per click on the control at the end of a long message, and adds one more share of it.
// Without a kept rest or a control in the page it does nothing.
void MsgContentWebView::showRestOfMessage(const QString& msgId) {
    const auto it = m_rests.find(msgId);
    if (it == m_rests.end())
        return;
    QWebElement control = block(msgId).findFirst(QStringLiteral("span.msg_showrest"));
    if (control.isNull())
        return;
    HiddenRest& rest = it.value();
    // Where the control stands the shown part has closed every tag: the rest opens its own.
    QString part;
    // Markup left from the last click comes first, as it stands before the undecorated text. The
    // swap leaves the field empty until it is refilled below.
    part.swap(rest.decorated);
    // The body's kept cut is decorated a piece at a time, until the click's share of text or
    // of tags: the markup of a piece of task numbers is some thirty times the piece.
    int tags = startTagCount(part);
    // Stops at whichever comes first: the body's end, the share of tags, or the share of text. If
    // the share were 8000 characters and a piece 1000, eight pieces would be the most for one
    // click.
    for (int piece = 0; rest.body && rest.at < rest.body->size() && tags < MsgLongBody::kMoreTags &&
                        piece < MsgLongBody::kMoreChars / MsgLongBody::kMorePieceChars;
         ++piece) {
        bool ignored = false;
        // The tag allowance handed over is at least 1, because the loop ends once tags reaches
        // kMoreTags.
        QString html = cutPageToDisplayHtml(
            rest.body->take(rest.at, MsgLongBody::kMorePieceChars, MsgLongBody::kMoreTags - tags), ignored);
        if (m_bodyFilter)
            html = m_bodyFilter(html);
        tags += startTagCount(html);
        part += html;
    }
    const LongBody::Parts more = MsgLongBody::prepareMore(part);
    QString html = withCachedPictures(more.shown);
    // What prepareMore cuts off again is kept and opens the next click's part, so the text stays
    // in order.
    rest.decorated = more.rest;
    // The entry goes when both remainders are used up. rest refers into it and must not be touched
    // after this.
    if (rest.decorated.isEmpty() && (!rest.body || rest.at >= rest.body->size()))
        m_rests.erase(it);
    else
        html += MsgLongBody::control(msgId);
    // Each part is a block of its own after the parts before it: the engine lays out the new
    // block alone. Lines added to a block it has laid out cost it the square of their number
    // (12 500 line breaks 0.35 s), and the whole body laid out anew at each click, the square of
    // the clicks (a megabyte of lines, 81 clicks, 48 s). A part starts a line, so the line break
    // it starts with is the block's.
    if (html.startsWith(QLatin1String("<br>")))
        html.remove(0, 4);
    const QString block = QLatin1String("<div class=\"msg_part\">") + html + QLatin1String("</div>");
    // Taken before the control is removed, after which it has no parent.
    QWebElement holder = control.parent();
    control.removeFromDocument();
    // On the first click the control sits in the message itself and the part goes inside; later it
    // sits in the previous part and the new one goes after that, so parts stay siblings and do not
    // nest.
    if (holder.hasClass(QStringLiteral("msg_part")))
        holder.appendOutside(block);
    else
        holder.appendInside(block);
}

// Like the other message methods it captures copies, since a lazy builder runs after the caller's
// msg and option may be gone. The captured this holds, as the builders are kept in the view
// itself.
void MsgContentWebView::appendOwnBubbleMsg(const MsgInformation& msg, const MsgAppendOption& option) {
    const QDateTime previous = option.previousTime;
    const auto build = [this, msg, previous] { return MsgHtmlBlocks::ownBubble(drawable(msg), previous); };
    appendBlock(msg.msgId, build, option);
}

void MsgContentWebView::appendPeerBubbleMsg(const MsgInformation& msg, const MsgAppendOption& option) {
    const QDateTime previous = option.previousTime;
    const auto build = [this, msg, previous] { return MsgHtmlBlocks::peerBubble(drawable(msg), previous); };
    appendBlock(msg.msgId, build, option);
}

// As for the bubbles, with timeMode in place of the previous message's time.
void MsgContentWebView::appendOwnPlainMsg(const MsgInformation& msg, int timeMode,
                                          const MsgAppendOption& option) {
    const auto build = [this, msg, timeMode] { return MsgHtmlBlocks::ownPlain(drawable(msg), timeMode); };
    appendBlock(msg.msgId, build, option);
}

void MsgContentWebView::appendPeerPlainMsg(const MsgInformation& msg, int timeMode,
                                           const MsgAppendOption& option) {
    const auto build = [this, msg, timeMode] { return MsgHtmlBlocks::peerPlain(drawable(msg), timeMode); };
    appendBlock(msg.msgId, build, option);
}

// Tips and notices skip drawable: no body filter, no cut, no picture pass.
void MsgContentWebView::appendSysTip(const MsgInformation& msg, const MsgAppendOption& option) {
    appendBlock(
        msg.msgId, [msg] { return MsgHtmlBlocks::sysTip(msg); }, option);
}

void MsgContentWebView::appendSysNotice(const MsgInformation& msg, const MsgAppendOption& option) {
    const QString html = MsgHtmlBlocks::sysNotice(msg);
    if (!html.isEmpty())
        appendBlock(
            msg.msgId, [html] { return html; }, option);
}

void MsgContentWebView::appendCenterNotice(const MsgInformation& msg, const MsgAppendOption& option) {
    appendBlock(
        msg.msgId, [msg] { return MsgHtmlBlocks::centerNotice(msg); }, option);
}

void MsgContentWebView::appendTipLine(const QString& text, const MsgAppendOption& option) {
    appendMsgContentToWebView(MsgHtmlBlocks::tipLine(text), option);
}
