/*
 * Draws a narrow strip that turns mouse presses into a signal to collapse or expand its neighbour.
 * The inner frame fills the widget, and an event filter on it handles hover and presses. The
 * widget keeps only the expanded flag and the arrow; whoever receives the signal does the
 * resizing.
 */
#include "im/chatwin/MsgGroupChatStretchWidget.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

MsgGroupChatStretchWidget::MsgGroupChatStretchWidget(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("mgcsw_style_frame"));
    outer->addWidget(m_frame);
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    // This spacer and its equal below the label keep the arrow in the vertical middle.
    column->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout;
    m_label = new QLabel(m_frame);
    m_label->setObjectName(QStringLiteral("mgscw_stretchLabel"));
    m_label->setFixedSize(4, 5);
    row->addWidget(m_label);
    column->addLayout(row);
    column->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_frame->setStyleSheet(QStringLiteral("QFrame#mgcsw_style_frame{background: transparent;}"));
    m_label->setStyleSheet(QStringLiteral("QLabel#mgscw_stretchLabel{image:url(:/im/stretchright.png);}"));
    m_label->hide();
    m_frame->installEventFilter(this);
}

MsgGroupChatStretchWidget::~MsgGroupChatStretchWidget() = default;

void MsgGroupChatStretchWidget::setHoverLook(int look) {
    // Only 0 gives the hover look; any other value gives the plain one.
    if (look == 0) {
        m_frame->setStyleSheet(
            QStringLiteral("QFrame#mgcsw_style_frame{background: qlineargradient(x1: 0, y1: 0, "
                           "x2: 0, y2: 1,stop: 0 #FFFFFF, stop: 0.5 #6CD1FF, stop: 1 #FFFFFF);}"));
        m_label->show();
    } else {
        m_frame->setStyleSheet(QStringLiteral("QFrame#mgcsw_style_frame{background: transparent;}"));
        m_label->hide();
    }
}

bool MsgGroupChatStretchWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Chosen by the state before the flip: the first press finds m_expanded true, sets the
            // left arrow and leaves the flag false.
            m_label->setStyleSheet(
                m_expanded ? QStringLiteral("QLabel#mgscw_stretchLabel{image:url(:/im/stretchleft.png);}")
                           : QStringLiteral("QLabel#mgscw_stretchLabel{image:url(:/im/stretchright.png);}"));
            // Flipped before the signal, so a slot that asks isExpanded() gets the new state.
            m_expanded = !m_expanded;
            emit sigStretchStartUp();
            break;
        case QEvent::Enter:
            setHoverLook(0);
            break;
        case QEvent::Leave:
            setHoverLook(1);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
