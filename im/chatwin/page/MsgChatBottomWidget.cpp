#include "im/chatwin/page/MsgChatBottomWidget.h"

#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "ui/frame/MainMenuLook.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

MsgChatBottomWidget::MsgChatBottomWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MsgChatBottomWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(268, 42);
    setMinimumHeight(42);
    setMaximumHeight(42);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mcbbw_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("#mcbbw_style_frame{border:none;background:#FFFFFF;}"));
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout_4"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 6, 10);
    row->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_sendBtn = new QPushButton(QStringLiteral("发送"), frame);
    m_sendBtn->setObjectName(QStringLiteral("sendBtn"));
    m_sendBtn->setFixedSize(62, 26);
    m_sendBtn->setCursor(Qt::PointingHandCursor);
    m_sendBtn->setStyleSheet(QStringLiteral(
        "QPushButton{color:#FFFFFF;background:#378be0;font-family:\"Microsoft YaHei\";border-top:1px solid "
        "#2f78c2;"
        "border-left:1px solid #2f78c2;border-bottom:1px solid #2f78c2;border-right:none;}"
        "QPushButton:hover{background:#5fa2e0;}QPushButton:disabled{color:#000000;background:#cdcdcd;}"));
    m_sendModelBtn = new QPushButton(frame);
    m_sendModelBtn->setObjectName(QStringLiteral("sendModelBtn"));
    m_sendModelBtn->setFixedSize(24, 26);
    m_sendModelBtn->setCursor(Qt::PointingHandCursor);
    m_sendModelBtn->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(:/im/sendSetPBtn.png);}"
                       "QPushButton:hover{border-image:url(:/im/sendSetPBtnHover.png);}"));
    buttons->addWidget(m_sendBtn);
    buttons->addWidget(m_sendModelBtn);
    row->addLayout(buttons);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (fusion) {
        fusion->setParent(this);
        setStyle(fusion);
    }
    connect(m_sendBtn, &QPushButton::clicked, this, &MsgChatBottomWidget::on_sendBtn_clicked);
    connect(m_sendModelBtn, &QPushButton::clicked, this, &MsgChatBottomWidget::on_sendModelBtn_clicked);
}

MsgChatBottomWidget::~MsgChatBottomWidget() { delete m_modeMenu; }

void MsgChatBottomWidget::on_sendBtn_clicked() { emit sigChatBtmSendBtnClicked(); }

void MsgChatBottomWidget::ensureModeMenu() {
    if (m_modeMenu)
        return;
    m_modeMenu = new QMenu;
    takeMainMenuLook(m_modeMenu);
    connect(m_modeMenu, &QMenu::triggered, this, &MsgChatBottomWidget::sendModelTriggered);
    const QIcon mark(QStringLiteral(":/public/DropDownMenuIcon.png"));
    QAction* enter = m_modeMenu->addAction(mark, QStringLiteral("按Enter键发送消息"));
    enter->setObjectName(QStringLiteral("0"));
    QAction* ctrlEnter = m_modeMenu->addAction(mark, QStringLiteral("按Ctrl+Enter键发送消息"));
    ctrlEnter->setObjectName(QStringLiteral("1"));
    m_modeMenu->setActiveAction(enter);
    updateSendKeyTips(m_sendKeyMode);
}

void MsgChatBottomWidget::on_sendModelBtn_clicked(bool) {
    ensureModeMenu();
    m_modeMenu->exec(mapToGlobal(QPoint(width() - 29, height() - 10)));
}

void MsgChatBottomWidget::setSendKeyMode(int mode) {
    m_sendKeyMode = mode;
    updateSendKeyTips(mode);
}

void MsgChatBottomWidget::updateSendKeyTips(int mode) {
    if (mode != 0 && mode != 1)
        return;
    const QIcon mark(QStringLiteral(":/public/DropDownMenuIcon.png"));
    if (m_modeMenu && m_modeMenu->actions().size() >= 2) {
        m_modeMenu->actions().at(0)->setIcon(mode == 0 ? mark : QIcon());
        m_modeMenu->actions().at(1)->setIcon(mode == 1 ? mark : QIcon());
    }
    m_sendBtn->setToolTip(mode == 0 ? QStringLiteral("按Enter键发送消息,按Ctrl+Enter键换行")
                                    : QStringLiteral("按Ctrl+Enter键发送消息,按Enter键换行"));
}

void MsgChatBottomWidget::sendModelTriggered(QAction* action) {
    if (!action)
        return;
    bool ok = false;
    const int mode = action->objectName().toInt(&ok);
    if (!ok)
        return;
    m_sendKeyMode = mode;
    updateSendKeyTips(mode);
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    settings.setValue(QStringLiteral("sendkeymodel"), mode);
    emit sigChatBtmSendkeyChange(ESendShortcutKeyType(mode));
}

void MsgChatBottomWidget::setSendButtonsVisible(bool visible) {
    m_sendBtn->setVisible(visible);
    m_sendModelBtn->setVisible(visible);
}
