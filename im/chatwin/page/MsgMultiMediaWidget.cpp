#include "im/chatwin/page/MsgMultiMediaWidget.h"

#include "im/chatwin/page/MsgContentWidget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

MsgMultiMediaWidget::MsgMultiMediaWidget(const MsgOAChatInfo& info, ChatPageHead* head, ChatPageOps& ops,
                                         const ChatViewContext& context, QWidget* parent)
    : MsgChatBaseControl(head, ops, context, parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MsgMultiMediaWidget"));
    resize(618, 469);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mmmw_border_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(frame);
    auto* main = new QVBoxLayout(frame);
    main->setObjectName(QStringLiteral("mmmw_mainLayout"));
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    setChatObjId(info.id);
    setChatType(UserChatWidgetType(info.chatType));
    auto* line = new QLabel(frame);
    line->setObjectName(QStringLiteral("mmmw_uplinelabel"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#e1e1e1;"));
    main->addWidget(line);
    main->addWidget(m_content);
    main->setContentsMargins(0, 0, 0, 5);
}

MsgMultiMediaWidget::~MsgMultiMediaWidget() = default;
