/*
 * Underlines its text while the pointer is over it and reports its group on a left press; other
 * buttons get only QLabel's own handling.
 */
#include "task/dialogs/Gbs_Label.h"

#include <QEvent>
#include <QMouseEvent>

Gbs_Label::Gbs_Label(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    // Asks Qt for the HoverEnter and HoverLeave events that event() uses to switch the underline.
    setAttribute(Qt::WA_Hover);
}

bool Gbs_Label::event(QEvent* e) {
    if (e->type() == QEvent::HoverEnter)
        setStyleSheet(QStringLiteral("QLabel{font: 13px Microsoft YaHei;text-decoration: underline;}"));
    else if (e->type() == QEvent::HoverLeave)
        setStyleSheet(QStringLiteral("QLabel{font: 13px Microsoft YaHei;}"));
    return QLabel::event(e);
}

void Gbs_Label::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // The signal hands out references; copies keep the label's own values safe from a receiver.
        QString id = groupId, name = groupName;
        QList<QString> ids = memberIds;
        emit sig_gbsClicked(id, name, ids, m_type, m_editable);
    }
    QLabel::mousePressEvent(e);
}
