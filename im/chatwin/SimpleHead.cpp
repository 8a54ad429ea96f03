#include "im/chatwin/SimpleHead.h"

#include "app/Qv_PublicSignal.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/UserMenus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

SimpleHead::SimpleHead(QWidget* parent) : QWidget(parent) {
    m_head = new RoundImageWidget(38, 38, getUserHeadIco(), getUserName(), this);
    m_head->setCursor(Qt::PointingHandCursor);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("m_status"));
    m_status->setFixedSize(11, 11);
    m_status->setCursor(Qt::PointingHandCursor);
    m_head->installEventFilter(this);
    m_status->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    auto* headRow = new QHBoxLayout;
    headRow->addWidget(m_head, 0, Qt::AlignHCenter);
    auto* dotRow = new QHBoxLayout;
    dotRow->addWidget(m_status, 0, Qt::AlignHCenter);
    column->addLayout(headRow);
    column->addLayout(dotRow);

    slotUserStatusChange(getUserStatus());
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigUserStatusChange, this, &SimpleHead::slotUserStatusChange);
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &SimpleHead::slotUserInfoUpdate);
    }
}

SimpleHead::~SimpleHead() {
    if (m_statusMenu)
        m_statusMenu->deleteLater();
}

void SimpleHead::slotUserStatusChange(UserStatus stat) {
    if (stat == OFFLINE) {
        m_head->setOpacity(0.5);
        m_status->setStyleSheet(QStringLiteral("QLabel#m_status{image: url(:/public/Offline12.png);}"));
        return;
    }
    m_head->setOpacity(1.0);
    if (stat == ONLINE)
        m_status->setStyleSheet(QStringLiteral("QLabel#m_status{image: url(:/public/Online12.png);}"));
    else if (stat == BUSY)
        m_status->setStyleSheet(QStringLiteral("QLabel#m_status{image: url(:/public/Busy12.png);}"));
    else if (stat == LEAVE)
        m_status->setStyleSheet(QStringLiteral("QLabel#m_status{image: url(:/public/Leave12.png);}"));
}

void SimpleHead::slotUserInfoUpdate(QString uid) {
    if (uid == getUserId())
        m_head->setImage(getUserHeadIco(), getUserName());
}

bool SimpleHead::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_head) {
            emit sigOwnHeadPressed();
        } else if (watched == m_status) {
            if (!m_statusMenu)
                m_statusMenu = new UserStatusMenu;
            const QPoint corner(m_status->geometry().right() + 1, m_status->geometry().bottom() + 1);
            m_statusMenu->menu()->exec(mapToGlobal(corner));
        }
    }
    return QWidget::eventFilter(watched, event);
}
