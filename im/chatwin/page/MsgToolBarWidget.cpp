#include "im/chatwin/page/MsgToolBarWidget.h"

#include "app/CommonUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {
QPushButton* iconButton(QWidget* parent, const char* name, const QString& tip) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(20, 20);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(tip);
    return b;
}
} // namespace

MsgToolBarWidget::MsgToolBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MsgToolBarWidget"));
    resize(690, 35);
    setFixedHeight(35);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mtbw_frame"));
    frame->setStyleSheet(QStringLiteral("#mtbw_frame{background:#fafafa;}"));
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(18);
    row->setContentsMargins(14, 0, 6, 0);
    m_pFontSettingBtn = iconButton(frame, "m_pFontSettingBtn", QStringLiteral("字体设置"));
    m_pEmoticonBtn = iconButton(frame, "m_pEmoticonBtn", QStringLiteral("选择表情"));
    m_pShakeBtn = iconButton(frame, "m_pShakeBtn", QStringLiteral("发送闪屏震动"));
    m_pSendFileBtn = iconButton(frame, "m_pSendFileBtn", QStringLiteral("发送文件"));
    m_pSendFolderBtn = iconButton(frame, "m_pSendFolderBtn", QStringLiteral("发送文件夹"));
    m_pCutImageBtn = iconButton(frame, "m_pCutImageBtn", QStringLiteral("截屏工具 Ctrl + Alt + A"));
    m_pSendSmsBtn = iconButton(frame, "m_pSendSmsBtn", QStringLiteral("发送手机短信"));
    m_pCreateChatGroupBtn = iconButton(frame, "m_pCreateChatGroupBtn", QStringLiteral("创建讨论组"));
    m_pSendEmailBtn = iconButton(frame, "m_pSendEmailBtn", QStringLiteral("发送邮件"));
    m_pSendMsgToPhoneBtn =
        iconButton(frame, "m_pSendMsgToPhoneBtn", QStringLiteral("发送免费短信提醒到手机"));
    m_pRecordBtn = iconButton(frame, "m_pRecordBtn", QStringLiteral("消息记录"));
    m_pRecordBtnA = new QPushButton(QStringLiteral("消息记录"), frame);
    m_pRecordBtnA->setObjectName(QStringLiteral("m_pRecordBtnA"));
    m_pRecordBtnA->setToolTip(QStringLiteral("消息记录"));
    m_pRecordBtnA->setCursor(Qt::PointingHandCursor);
    m_pRecordBtnA->setStyleSheet(QStringLiteral("color:#3996dc;border:none;"));
    const QList<QPushButton*> all = buttons();
    for (int i = 0; i < 11; ++i)
        row->addWidget(all.at(i));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* right = new QHBoxLayout;
    right->setObjectName(QStringLiteral("horizontalLayout_3"));
    right->setSpacing(0);
    right->addWidget(m_pRecordBtnA);
    row->addLayout(right);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    m_pFontSettingBtn->setCheckable(true);
    m_pRecordBtnA->hide();

    connect(m_pFontSettingBtn, &QPushButton::clicked, this, &MsgToolBarWidget::fontSettingBtnClicked);
    connect(m_pEmoticonBtn, &QPushButton::clicked, this, &MsgToolBarWidget::emoticonBtnClicked);
    connect(m_pShakeBtn, &QPushButton::clicked, this, &MsgToolBarWidget::shakeBtnClicked);
    connect(m_pSendFileBtn, &QPushButton::clicked, this, &MsgToolBarWidget::sendFileBtnClicked);
    connect(m_pSendFolderBtn, &QPushButton::clicked, this, &MsgToolBarWidget::sendFolderBtnClicked);
    connect(m_pCutImageBtn, &QPushButton::clicked, this, &MsgToolBarWidget::screenshotBtnClicked);
    connect(m_pSendSmsBtn, &QPushButton::clicked, this, &MsgToolBarWidget::sendSmsBtnClicked);
    connect(m_pCreateChatGroupBtn, &QPushButton::clicked, this, &MsgToolBarWidget::createChatGroupBtnClicked);
    connect(m_pSendEmailBtn, &QPushButton::clicked, this, &MsgToolBarWidget::sendEmailBtnClicked);
    connect(m_pSendMsgToPhoneBtn, &QPushButton::clicked, this, &MsgToolBarWidget::sendMsgToPhoneBtnClicked);
    connect(m_pRecordBtn, &QPushButton::clicked, this, &MsgToolBarWidget::recordBtnClicked);
    connect(m_pRecordBtnA, &QPushButton::clicked, this, &MsgToolBarWidget::recordBtnClicked);
}

MsgToolBarWidget::~MsgToolBarWidget() = default;

QList<QPushButton*> MsgToolBarWidget::buttons() const {
    return {m_pFontSettingBtn, m_pEmoticonBtn,       m_pShakeBtn,   m_pSendFileBtn,
            m_pSendFolderBtn,  m_pCutImageBtn,       m_pSendSmsBtn, m_pCreateChatGroupBtn,
            m_pSendEmailBtn,   m_pSendMsgToPhoneBtn, m_pRecordBtn,  m_pRecordBtnA};
}

void MsgToolBarWidget::setPeerButtonsVisible(bool on) {
    m_pShakeBtn->setVisible(on);
    m_pSendMsgToPhoneBtn->setVisible(on);
    m_pSendSmsBtn->hide();
    m_pSendFolderBtn->hide();
}

void MsgToolBarWidget::setCreateGroupVisible(bool on) { m_pCreateChatGroupBtn->setVisible(on); }

void MsgToolBarWidget::hideActionButtons() {
    for (QPushButton* b : {m_pFontSettingBtn, m_pEmoticonBtn, m_pShakeBtn, m_pSendFileBtn, m_pSendFolderBtn,
                           m_pCutImageBtn, m_pCreateChatGroupBtn, m_pSendEmailBtn, m_pSendMsgToPhoneBtn})
        b->hide();
}

void MsgToolBarWidget::showBasicButtons() {
    for (QPushButton* b :
         {m_pFontSettingBtn, m_pEmoticonBtn, m_pCutImageBtn, m_pCreateChatGroupBtn, m_pSendEmailBtn})
        b->show();
}
