#include "tools/CationFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CationFrame::CationFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CationFrame"));
    setWindowTitle(QStringLiteral("Frame"));
    resize(421, 28);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setStyleSheet(
        QStringLiteral("QFrame#CationFrame{background: qlineargradient(x1:0, y1:1, x2:0, y2:0, "
                       "stop:0 rgb(216,216,216), stop:1 white); border: none; border-top-left-radius: 5px; "
                       "border-top-right-radius: 5px;}"));
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(5, 0, 0, 0);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("labelicon"));
    m_icon->setFixedSize(22, 22);
    m_icon->setStyleSheet(QStringLiteral("QLabel#labelicon{border-image: url(:/public/QuorVaneIcon.png);}"));
    m_text = new QLabel(QStringLiteral("联系我们"), this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setStyleSheet(QStringLiteral("QLabel#text{font: bold 15px \"微软雅黑\"; border: none;}"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setFixedSize(28, 28);
    m_close->setStyleSheet(
        QStringLiteral("QPushButton#close{border-image: url(:/task/tabbarClose.png); border: none; "
                       "border-left: 1px solid white; "
                       "border-bottom-right-radius: 3px;}QPushButton#close:hover{border-image: "
                       "url(:/task/tabbarCloseHover.png);}"));
    row->addWidget(m_icon);
    row->addWidget(m_text);
    row->addStretch(1);
    row->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &CationFrame::CationFramebutton);
}
