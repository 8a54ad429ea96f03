#include "ui/frame/WinStyleTitleBarWidget.h"

#include "ui/frame/ComWinTitleBar.h"
#include "ui/frame/TitleStripOps.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QToolButton>

WinStyleTitleBarWidget::WinStyleTitleBarWidget(TitleStripOps* ops, QWidget* parent)
    : QWidget(parent), m_ops(ops) {
    setObjectName(QStringLiteral("WinStyleTitleBarWidget"));
    m_dashBoardButton = new QToolButton(this);
    m_dashBoardButton->setObjectName(QStringLiteral("m_pDashBoardTBtn"));
    m_dashBoardButton->setFixedSize(30, 30);
    // "border: none" hands the whole button to the style sheet; without it the native style
    // paints the panel in the transparent colour, which clears it to black over the strip.
    m_dashBoardButton->setStyleSheet(
        QStringLiteral("QToolButton#m_pDashBoardTBtn{background:transparent; border: none; image: "
                       "url(://public/dashBoard.png);}"
                       "QToolButton#m_pDashBoardTBtn:hover{background:transparent; border: none; image: "
                       "url(://public/dashBoardHover.png);}"));
    connect(m_dashBoardButton, &QToolButton::clicked, this,
            &WinStyleTitleBarWidget::slotClickedDashBoardPBtn);

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    m_promptLabel = new QLabel(this);
    m_promptLabel->setObjectName(QStringLiteral("promptinfolabel"));

    m_headFrame = new QFrame(this);
    m_headLayout = new QHBoxLayout(m_headFrame);
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    m_headLayout->setSpacing(0);
    m_searchFrame = new QFrame(this);
    m_searchLayout = new QHBoxLayout(m_searchFrame);
    m_searchLayout->setContentsMargins(0, 0, 0, 0);
    m_searchLayout->setSpacing(0);

    m_mainLayout->addSpacing(20);
    m_mainLayout->addWidget(m_dashBoardButton);
    m_mainLayout->addSpacing(20);
    m_mainLayout->addWidget(m_searchFrame);
    m_mainLayout->addStretch();
    m_mainLayout->addWidget(m_promptLabel);
    m_mainLayout->addStretch();
    m_mainLayout->addWidget(m_headFrame);
    m_mainLayout->addSpacing(15);

    setFixedHeight(50);
    setStyleSheet(QStringLiteral(
        "QWidget#WinStyleTitleBarWidget{border-image: url(:/public/winStyleTitleBarBg.png);}"));
    setFocusPolicy(Qt::ClickFocus);
    m_promptLabel->setStyleSheet(
        QStringLiteral("QLabel#promptinfolabel{color: rgb(255, 255, 255);font: 16px \"微软雅黑\";}"));
}

WinStyleTitleBarWidget::~WinStyleTitleBarWidget() {
    if (m_head)
        m_head->deleteLater();
    if (m_searchBox)
        m_searchBox->deleteLater();
    m_dashBoardButton->deleteLater();
}

void WinStyleTitleBarWidget::setPromptText(const QString& text) { m_promptLabel->setText(text); }
QString WinStyleTitleBarWidget::promptText() const { return m_promptLabel->text(); }

void WinStyleTitleBarWidget::showSearchAndHead() {
    if (!m_ops)
        return;
    if (!m_searchBox) {
        m_searchBox = m_ops->makeSearchBox(this);
        if (m_searchBox) {
            m_searchBox->setFixedHeight(39);
            m_searchLayout->addWidget(m_searchBox, 1);
            m_searchFrame->setFixedWidth(260 - m_dashBoardButton->width());
        }
    }
    if (!m_head) {
        m_head = m_ops->makeHead(this);
        if (m_head) {
            m_headLayout->addWidget(m_head, 0, Qt::AlignRight);
            m_headFrame->setFixedWidth(285);
        }
    }
}

void WinStyleTitleBarWidget::refreshHead(const QString& name, const QString& second,
                                         const QString& headImage) {
    if (m_head && m_ops)
        m_ops->refreshHead(m_head, name, second, headImage);
}

void WinStyleTitleBarWidget::slotClickedDashBoardPBtn() {
    if (m_ops)
        m_ops->openDashBoard();
}

void WinStyleTitleBarWidget::paintEvent(QPaintEvent* event) {
    paintStyledBackground(this);
    event->accept();
}
