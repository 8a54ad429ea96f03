#include "mainwindow/MainIM.h"

#include "app/CommonUtils.h"
#include "mainwindow/MainWindowHooks.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

MainIM::MainIM(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainIM"));
    resize(134, 446);
    setWindowOpacity(1.0);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_latelyLayout = new QVBoxLayout;
    m_latelyLayout->setObjectName(QStringLiteral("latelyLayout"));
    outer->addLayout(m_latelyLayout);
    m_prompt = new QFrame(this);
    m_prompt->setObjectName(QStringLiteral("latelypromptframe"));
    m_prompt->setFrameShape(QFrame::NoFrame);
    m_prompt->setFrameShadow(QFrame::Raised);
    auto* promptLayout = new QVBoxLayout(m_prompt);
    m_promptText = new QLabel(m_prompt);
    m_promptText->setAlignment(Qt::AlignCenter);
    promptLayout->addWidget(m_promptText);
    m_latelyLayout->addWidget(m_prompt);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
}

MainIM::~MainIM() = default;

void MainIM::initUserList()
{
    const MainWindowHooks& hooks = MainWindowHooks::instance();
    if (!m_list && hooks.latelyListView && (m_list = hooks.latelyListView()))
        m_latelyLayout->addWidget(m_list);
    if (hooks.isDataLoaded && hooks.isDataLoaded()) {
        slotLatelyTreeSuccess();
    } else {
        m_promptText->setText(QStringLiteral("加载中，请稍候......"));
        m_prompt->show();
    }
    if (hooks.onInitFinish)
        hooks.onInitFinish(this, [this] { slotLatelyTreeSuccess(); });
}

void MainIM::slotLatelyTreeSuccess()
{
    m_prompt->hide();
    if (m_list)
        m_list->show();
}

void MainIM::paintEvent(QPaintEvent* event)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    QWidget::paintEvent(event);
}
