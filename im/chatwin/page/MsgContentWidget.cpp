#include "im/chatwin/page/MsgContentWidget.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/page/FontSettingWidget.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <vector>

namespace {
bool sortsBefore(const MsgInformation& a, const MsgInformation& b) {
    if (a.version != b.version)
        return a.version < b.version;
    return a.time < b.time;
}

bool sameId(const MsgInformation& a, const MsgInformation& b) {
    return (!a.msgId.isEmpty() && (a.msgId == b.msgId || a.msgId == b.tempId)) ||
           (!a.tempId.isEmpty() && (a.tempId == b.tempId || a.tempId == b.msgId));
}
} // namespace

MsgContentWidget::MsgContentWidget(const ChatViewContext& context, QWidget* parent)
    : QWidget(parent), m_stores(context.stores) {
    setObjectName(QStringLiteral("MsgContentWidget"));
    resize(361, 49);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QFrame(this);
    root->setObjectName(QStringLiteral("msgcontframeroot"));
    root->setFrameShape(QFrame::NoFrame);
    root->setFrameShadow(QFrame::Raised);
    root->setStyleSheet(QStringLiteral("#msgcontframeroot{background:#FDFFFC;}"));
    outer->addWidget(root, 0, 0);
    auto* rootGrid = new QGridLayout(root);
    rootGrid->setObjectName(QStringLiteral("gridLayout_3"));
    rootGrid->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    rootGrid->addLayout(m_grid, 0, 0);

    m_tipBar = new QWidget(root);
    m_tipBar->setObjectName(QStringLiteral("offlineTipWidget"));
    auto* tipGrid = new QGridLayout(m_tipBar);
    tipGrid->setObjectName(QStringLiteral("gridLayout_4"));
    tipGrid->setContentsMargins(3, 0, 3, 0);
    auto* tipIcon = new QLabel(m_tipBar);
    tipIcon->setObjectName(QStringLiteral("mcw_label"));
    tipIcon->setFixedSize(12, 12);
    tipIcon->setPixmap(QPixmap(QStringLiteral(":/im/systip.png")));
    m_tipLabel = new QLabel(m_tipBar);
    m_tipLabel->setObjectName(QStringLiteral("tiplabel"));
    m_tipLabel->setFixedHeight(12);
    m_tipLabel->setStyleSheet(QStringLiteral("font-family:\"Microsoft YaHei\";font-size:9pt;color:#3996dc;"));
    auto* closeTip = new QPushButton(m_tipBar);
    closeTip->setObjectName(QStringLiteral("closeTipPushButton"));
    closeTip->setFixedSize(12, 12);
    closeTip->setCursor(Qt::PointingHandCursor);
    closeTip->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/im/systip_cancel.png);}"
                                           "QPushButton:hover{border-image:url(:/im/systip_fail.png);}"));
    tipGrid->addWidget(tipIcon, 0, 0);
    tipGrid->addWidget(m_tipLabel, 0, 1);
    tipGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    tipGrid->addWidget(closeTip, 0, 3);
    m_grid->addWidget(m_tipBar, 0, 0);

    m_moreBar = new QWidget(root);
    m_moreBar->setObjectName(QStringLiteral("moreMsgWidget"));
    auto* moreGrid = new QGridLayout(m_moreBar);
    moreGrid->setObjectName(QStringLiteral("gridLayout_5"));
    moreGrid->setHorizontalSpacing(9);
    moreGrid->setVerticalSpacing(0);
    moreGrid->setContentsMargins(0, 0, 0, 0);
    moreGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    auto* historyIcon = new QLabel(m_moreBar);
    historyIcon->setObjectName(QStringLiteral("mcw_historyrec_label"));
    historyIcon->setFixedSize(12, 12);
    historyIcon->setPixmap(QPixmap(QStringLiteral(":/im/history_rec.png")));
    auto* viewMore = new QPushButton(QStringLiteral("查看更多消息记录"), m_moreBar);
    viewMore->setObjectName(QStringLiteral("viewMoreBtn"));
    viewMore->setCursor(Qt::PointingHandCursor);
    viewMore->setStyleSheet(QStringLiteral(
        "font-family:\"Microsoft YaHei\";text-decoration:underline;color:#4ea9e9;border:none;"));
    moreGrid->addWidget(historyIcon, 0, 1);
    moreGrid->addWidget(viewMore, 0, 3);
    moreGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    m_grid->addWidget(m_moreBar, 1, 0);

    connect(closeTip, &QPushButton::clicked, this, &MsgContentWidget::on_closeTipPushButton_clicked);
    connect(viewMore, &QPushButton::clicked, this, &MsgContentWidget::on_viewMoreBtn_clicked);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    m_webView = new MsgContentWebView(context, nullptr);
    m_webView->setBodyFilter(&MsgContentWidget::protectSpaces);
    connect(m_webView, &MsgContentWebView::sigResendFailMsg, this, &MsgContentWidget::sigResendFailMsg);
    connect(m_webView, &MsgContentWebView::sigMsgContentWebLoaded, this,
            &MsgContentWidget::sigMsgContentWebLoaded);
    connect(m_webView, &MsgContentWebView::sigLoadMoreMsg, this, &MsgContentWidget::sigLoadMoreMsg);
    connect(m_webView, &MsgContentWebView::sigOpenMsgMngr, this, &MsgContentWidget::sigOpenMsgMngr);
    connect(m_webView, &MsgContentWebView::sigScrollForMoreMsg, this, &MsgContentWidget::sigScrollForMoreMsg);
    connect(m_webView, &MsgContentWebView::sigDeleteOneMsg, this,
            &MsgContentWidget::slotDeleteMsgFromMsgList);
    m_grid->addWidget(m_webView, 2, 0);
    m_moreBar->hide();
    showTip(false, QString());
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    m_bubbleMode = settings.value(QStringLiteral("coversationmodel"), true).toBool();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigChatModelChange, this, &MsgContentWidget::slotChatModelChange);
}

MsgContentWidget::~MsgContentWidget() {
    delete m_fontPanel;
    delete m_webView;
}

void MsgContentWidget::showTip(bool show, const QString& text) {
    if (show) {
        m_tipLabel->setText(text);
        m_tipBar->show();
    } else {
        m_tipBar->hide();
    }
}

bool MsgContentWidget::isTipShown() const { return !m_tipBar->isHidden(); }

QString MsgContentWidget::tipText() const { return m_tipLabel->text(); }

void MsgContentWidget::showFontPanel(bool show, const MsgFontStyle& style) {
    if (show) {
        if (m_fontPanel)
            return;
        m_fontPanel = new FontSettingWidget(style, this);
        connect(m_fontPanel, &FontSettingWidget::fontSizeChanged, this, &MsgContentWidget::fontSizeChanged);
        connect(m_fontPanel, &FontSettingWidget::fontFamliyChanged, this,
                &MsgContentWidget::fontFamliyChanged);
        connect(m_fontPanel, &FontSettingWidget::fontBoldBtnClicked, this,
                &MsgContentWidget::fontBoldBtnClicked);
        connect(m_fontPanel, &FontSettingWidget::fontItalicBtnClicked, this,
                &MsgContentWidget::fontItalicBtnClicked);
        connect(m_fontPanel, &FontSettingWidget::fontUnderlineBtnClicked, this,
                &MsgContentWidget::fontUnderlineBtnClicked);
        connect(m_fontPanel, &FontSettingWidget::fontColorBtnClicked, this,
                &MsgContentWidget::fontColorBtnClicked);
        m_grid->addWidget(m_fontPanel, 3, 0, Qt::AlignBottom);
    } else if (m_fontPanel) {
        m_grid->removeWidget(m_fontPanel);
        delete m_fontPanel;
        m_fontPanel = nullptr;
    }
}

void MsgContentWidget::noteIds(const MsgInformation& msg) {
    if (!msg.msgId.isEmpty())
        ++m_listedIds[msg.msgId];
    if (!msg.tempId.isEmpty())
        ++m_listedIds[msg.tempId];
}

void MsgContentWidget::forgetIds(const MsgInformation& msg) {
    for (const QString& id : {msg.msgId, msg.tempId}) {
        if (id.isEmpty())
            continue;
        const auto it = m_listedIds.find(id);
        if (it != m_listedIds.end() && --it.value() <= 0)
            m_listedIds.erase(it);
    }
}

int MsgContentWidget::indexOfSame(const MsgInformation& msg) const {
    const bool listed = (!msg.msgId.isEmpty() && m_listedIds.contains(msg.msgId)) ||
                        (!msg.tempId.isEmpty() && m_listedIds.contains(msg.tempId));
    if (!listed)
        return -1;
    for (int i = 0; i < m_msgList.size(); ++i) {
        if (sameId(msg, m_msgList.at(i)))
            return i;
    }
    return -1;
}

MsgAppendOption MsgContentWidget::placeRecord(const MsgInformation& msg, int mode) {
    MsgAppendOption pos;
    pos.placementKind = mode;
    pos.insertMode = 0;
    switch (mode) {
    case 0: {
        if (m_msgList.isEmpty()) {
            pos.insertMode = 1;
            m_msgList.append(msg);
            noteIds(msg);
            break;
        }
        if (indexOfSame(msg) >= 0)
            break;
        if (sortsBefore(msg, m_msgList.first())) {
            pos.insertMode = 2;
            pos.anchorId = m_msgList.first().msgId;
            m_msgList.prepend(msg);
            noteIds(msg);
            break;
        }
        if (sortsBefore(m_msgList.last(), msg)) {
            pos.insertMode = 1;
            pos.previousTime = m_msgList.last().time;
            m_msgList.append(msg);
            noteIds(msg);
            break;
        }
        int low = 0;
        int high = m_msgList.size() - 1;
        int mid = high / 2;
        while (high - low >= 3) {
            if (sortsBefore(msg, m_msgList.at(mid))) {
                high = mid;
                mid = (mid + low) / 2;
            } else {
                low = mid;
                mid = (mid + high) / 2;
            }
        }
        // The narrowed window decides by its middle record; step to the exact place so that
        // a record equal in version and time to listed ones goes after them.
        int idx = sortsBefore(msg, m_msgList.at(mid)) ? mid : mid + 1;
        while (idx < m_msgList.size() && !sortsBefore(msg, m_msgList.at(idx)))
            ++idx;
        while (idx > 1 && sortsBefore(msg, m_msgList.at(idx - 1)))
            --idx;
        pos.insertMode = 1;
        pos.anchorId = m_msgList.at(idx - 1).msgId;
        pos.previousTime = m_msgList.at(idx - 1).time;
        m_msgList.insert(idx, msg);
        noteIds(msg);
        break;
    }
    case 1:
        pos.insertMode = 1;
        if (!m_msgList.isEmpty())
            pos.previousTime = m_msgList.last().time;
        m_msgList.append(msg);
        noteIds(msg);
        break;
    case 2:
    case 3: {
        const int i = indexOfSame(msg);
        if (i >= 0) {
            const MsgInformation taken = m_msgList.takeAt(i);
            forgetIds(taken);
            pos.replacedId = taken.msgId;
        }
        pos.insertMode = 1;
        if (!m_msgList.isEmpty())
            pos.previousTime = m_msgList.last().time;
        m_msgList.append(msg);
        noteIds(msg);
        break;
    }
    case 4: {
        const int i = indexOfSame(msg);
        if (i < 0)
            break;
        pos.insertMode = 3;
        pos.anchorId = m_msgList.at(i).msgId;
        if (i > 0)
            pos.previousTime = m_msgList.at(i - 1).time;
        forgetIds(m_msgList.at(i));
        m_msgList[i] = msg;
        noteIds(msg);
        break;
    }
    default:
        break;
    }
    return pos;
}

QString MsgContentWidget::protectSpaces(const QString& html) {
    // A space or tab is text unless the next angle bracket after it closes a tag. One pass from
    // the end knows that bracket for every position; a look-ahead per space would scan to the end
    // of the body each time.
    const int n = html.size();
    std::vector<bool> inText(size_t(n), false);
    bool nextIsClose = false;
    for (int i = n - 1; i >= 0; --i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('>'))
            nextIsClose = true;
        else if (c == QLatin1Char('<'))
            nextIsClose = false;
        else
            inText[size_t(i)] = !nextIsClose;
    }
    QString out;
    out.reserve(n + n / 4);
    for (int i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char(' ') && inText[size_t(i)])
            out += QLatin1String("&nbsp;");
        else if (c == QLatin1Char('\t') && inText[size_t(i)])
            out += QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;");
        else
            out += c;
    }
    return out;
}

void MsgContentWidget::drawMessage(const MsgInformation& msg, const MsgAppendOption& pos, bool own,
                                   Layout layout, int plainOption) {
    if (pos.insertMode == 0)
        return;
    // The view keeps the spaces of the body (protectSpaces) when it builds the block.
    if (layout == Layout::Bubble) {
        if (own)
            m_webView->appendOwnBubbleMsg(msg, pos);
        else
            m_webView->appendPeerBubbleMsg(msg, pos);
    } else if (own) {
        m_webView->appendOwnPlainMsg(msg, plainOption, pos);
    } else {
        m_webView->appendPeerPlainMsg(msg, plainOption, pos);
    }
}

void MsgContentWidget::showOwnRecord(const MsgInformation& msg, int plainOption) {
    MsgAppendOption pos = placeRecord(msg, 0);
    // Her newest message, however it reached the page (forwarded, a file sent, from another of
    // her devices), is shown as one she typed is, wherever she was reading.
    if (pos.insertMode == 1 && !m_msgList.isEmpty() && sameId(msg, m_msgList.last()))
        pos.placementKind = 1;
    const bool bubble = m_bubbleMode || msg.chatType == APP_CHAT_WIDGET;
    drawMessage(msg, pos, true, bubble ? Layout::Bubble : Layout::Plain, plainOption);
}

void MsgContentWidget::showPeerRecord(const MsgInformation& msg, int plainOption) {
    const MsgAppendOption pos = placeRecord(msg, 0);
    const bool bubble = m_bubbleMode || msg.chatType == APP_CHAT_WIDGET;
    drawMessage(msg, pos, false, bubble ? Layout::Bubble : Layout::Plain, plainOption);
}

void MsgContentWidget::addOwnMessage(const MsgInformation& msg, int plainOption, int mode) {
    const MsgAppendOption pos = placeRecord(msg, mode);
    drawMessage(msg, pos, true, m_bubbleMode ? Layout::Bubble : Layout::Plain, plainOption);
}

void MsgContentWidget::addSysTip(const MsgInformation& msg) {
    const MsgAppendOption pos = placeRecord(msg, 0);
    if (pos.insertMode != 0)
        m_webView->appendSysTip(msg, pos);
}

void MsgContentWidget::addSysNotice(const MsgInformation& msg) {
    const MsgAppendOption pos = placeRecord(msg, 0);
    if (pos.insertMode != 0)
        m_webView->appendSysNotice(msg, pos);
}

void MsgContentWidget::addCenterNotice(const MsgInformation& msg) {
    const MsgAppendOption pos = placeRecord(msg, 0);
    if (pos.insertMode != 0)
        m_webView->appendCenterNotice(msg, pos);
}

void MsgContentWidget::applyUnreadNums(int plainOption) {
    const QString own = getUserId();
    QStringList ids;
    for (const MsgInformation& m : m_msgList) {
        if (m.senderId == own)
            ids << m.msgId;
    }
    if (ids.isEmpty())
        return;
    QMap<QString, int> nums;
    DBChatRecord* store = m_stores.chatRecordDb();
    if (!store || !store->getUnreadNums(ids, nums) || nums.isEmpty())
        return;
    // Redrawing replaces list entries in place, so walk by index over a snapshot of the ids.
    for (int i = 0; i < m_msgList.size(); ++i) {
        MsgInformation& m = m_msgList[i];
        if (m.senderId != own || !nums.contains(m.msgId) || nums.value(m.msgId) == m.unreadNum)
            continue;
        m.unreadNum = nums.value(m.msgId);
        const MsgInformation copy = m;
        addOwnMessage(copy, plainOption, 4);
    }
}

void MsgContentWidget::applySenderHead(const QString& headImage, const QString& senderId) {
    if (senderId.isEmpty())
        return;
    for (MsgInformation& m : m_msgList) {
        if (m.senderId != senderId || m.chatType == APP_CHAT_WIDGET || m.headImage == headImage)
            continue;
        m.headImage = headImage;
        m_webView->showMessageHead(m);
    }
}

bool MsgContentWidget::hasUnreadOwnMessage() const {
    const QString own = getUserId();
    for (const MsgInformation& m : m_msgList) {
        if (m.senderId == own && m.unreadNum > 0)
            return true;
    }
    return false;
}

qint64 MsgContentWidget::firstRecordVersion() const {
    return m_msgList.isEmpty() ? 0 : m_msgList.first().version;
}

QString MsgContentWidget::firstRecordId() const {
    return m_msgList.isEmpty() ? QString() : m_msgList.first().msgId;
}

void MsgContentWidget::clearTranscript() {
    m_msgList.clear();
    m_listedIds.clear();
    m_webView->clearContent();
}

void MsgContentWidget::beginPageOfRecords() { m_webView->beginLazyBlocks(); }

void MsgContentWidget::endPageOfRecords() { m_webView->endLazyBlocks(); }

void MsgContentWidget::showPrompt(int kind) { m_webView->showPrompt(kind); }

void MsgContentWidget::showSmsPrompt(bool show) { m_webView->showSmsPrompt(show); }

void MsgContentWidget::soundPlayStart(const QString& msgId) {
    m_webView->callJsFunction(QStringLiteral("soundPlayStart"), msgId);
}

void MsgContentWidget::soundPlayEnd(const QString& msgId) {
    m_webView->callJsFunction(QStringLiteral("soundPlayEnd"), msgId);
}

bool MsgContentWidget::hasVerticalScrollBar() const { return m_webView->hasVerticalScrollBar(); }

int MsgContentWidget::verticalScrollMaximum() const { return m_webView->verticalScrollMaximum(); }

void MsgContentWidget::setVerticalScrollPosition(int y) { m_webView->setVerticalScrollPosition(y); }

void MsgContentWidget::slotChatModelChange(ChatModelType type) {
    if (type == CHAT_MODEL_CONVERSATION)
        m_bubbleMode = true;
    else if (type == CHAT_MODEL_STANDARD)
        m_bubbleMode = false;
}

void MsgContentWidget::slotDeleteMsgFromMsgList(QString chatObjId, QString msgId,
                                                UserChatWidgetType winType) {
    for (int i = 0; i < m_msgList.size(); ++i) {
        const MsgInformation& m = m_msgList.at(i);
        if (m.msgId == msgId && m.chatObjId == chatObjId && m.chatType == winType) {
            forgetIds(m);
            m_msgList.removeAt(i);
            return;
        }
    }
}

void MsgContentWidget::on_closeTipPushButton_clicked() { m_tipBar->hide(); }

void MsgContentWidget::on_viewMoreBtn_clicked() { emit sigRecordBtnClicked(); }
