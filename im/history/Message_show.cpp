/*
 * Builds one history page, a centred title label above a web transcript, and passes each append on
 * to that transcript with the same placement option. The constructor creates both children, so
 * m_title and m_view are set before any other method can run. An append picks its view call by the
 * side the message came from and by the plain flag. The view's load signal comes back through
 * getContentWebLoaded and leaves as this widget's own signal.
 */
#include "im/history/Message_show.h"

#include "app/CommonUtils.h"
#include "app/MsgRecords.h"
#include "im/chatview/MsgAppendOption.h"
#include "im/chatview/MsgContentWebView.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace {

// The one option shared by messages, notices and tips, so a change of placement here moves them
// all alike.
MsgAppendOption atEnd() {
    MsgAppendOption option;
    option.placementKind = 0;
    option.insertMode = 1;
    return option;
}

} // namespace

Message_show::Message_show(const ChatViewContext& context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Message_show"));
    resize(296, 64);
    setWindowTitle(QStringLiteral("Form"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("messageshow_show_label"));
    m_title->setFixedHeight(34);
    QFont f = m_title->font();
    f.setFamily(QStringLiteral("Microsoft YaHei"));
    m_title->setFont(f);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("messageshow_view_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    column->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("frame_verticalLayout"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // Qt parent ownership deletes the view with the frame and the frame with the page. The context
    // is handed to the view and not kept here.
    m_view = new MsgContentWebView(context, frame);
    frameLayout->addWidget(m_view);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/messagemanager.qss")));
    connect(m_view, &MsgContentWebView::sigMsgContentWebLoaded, this, &Message_show::getContentWebLoaded);
}

void Message_show::getContentWebLoaded(bool value) { emit sigMsgContentWebLoaded(value); }

// Touches the transcript alone; the title keeps its text until setTitleText replaces it.
void Message_show::clearContent() { m_view->clearContent(); }
void Message_show::setTitleText(const QString& text) { m_title->setText(text); }
QString Message_show::titleText() const { return m_title->text(); }

void Message_show::appendOwnMsg(const MsgInformation& msg, bool plain) {
    if (plain)
        m_view->appendOwnPlainMsg(msg, 1, atEnd());
    else
        m_view->appendOwnBubbleMsg(msg, atEnd());
}

void Message_show::appendPeerMsg(const MsgInformation& msg, bool plain) {
    if (plain)
        m_view->appendPeerPlainMsg(msg, 1, atEnd());
    else
        m_view->appendPeerBubbleMsg(msg, atEnd());
}

void Message_show::appendSysNotice(const MsgInformation& msg) { m_view->appendSysNotice(msg, atEnd()); }
void Message_show::appendCenterNotice(const MsgInformation& msg) { m_view->appendCenterNotice(msg, atEnd()); }
void Message_show::appendSysTip(const MsgInformation& msg) { m_view->appendSysTip(msg, atEnd()); }
void Message_show::showNoRecords() { m_view->appendTipLine(tr("暂时无聊天记录"), atEnd()); }
