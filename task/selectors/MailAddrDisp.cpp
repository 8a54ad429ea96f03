#include "task/selectors/MailAddrDisp.h"

#include "app/CommonUtils.h"
#include "task/selectors/MailAddrText.h"

#include <QPushButton>

MailAddrDisp::MailAddrDisp(const QString& name, const QString& mail, const QString& id, int height,
                           QWidget* parent)
    : TokenDisp(QString(), parent), m_name(name), m_mail(mail), m_id(id) {
    setObjectName(QStringLiteral("MailAddrDisp"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setFrame(false);
    setFixedHeight(height);
    m_close = new QPushButton(this);
    m_close->setIcon(QIcon(QStringLiteral(":/email/close.png")));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("color:white;"));
    m_close->setFlat(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, &MailAddrDisp::slotCloseBtnClicked);
    showValues();
}

void MailAddrDisp::setAddr(const QString& name, const QString& mail, const QString& id) {
    m_name = name;
    m_mail = mail;
    m_id = id;
    showValues();
}

void MailAddrDisp::showValues() {
    setText(MailAddrText::tokenText(m_name, m_mail));
    ensurePolished();
    setFixedWidth(fontMetrics().horizontalAdvance(text()) + 45);
    setCursorPosition(0);
    placeCloseButton();
}

// 10 px from the right edge, also after a rewrite changed the width.
void MailAddrDisp::placeCloseButton() { m_close->setGeometry(width() - 30, (height() - 20) / 2 + 2, 20, 20); }

void MailAddrDisp::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    placeCloseButton();
}

void MailAddrDisp::slotCloseBtnClicked() { emit deleteDisp(this); }
