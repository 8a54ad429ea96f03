/*
 * Draws one of two pictures, depending on whether the pointer is over the card, and tells a
 * release on the close mark from one elsewhere. The close mark stores a setting, closes the card
 * and signals it; the rest of the card asks the public signal hub for system management.
 */
#include "task/pages/AddEmployeeWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"

AddEmployeeWidget::AddEmployeeWidget(QWidget* parent)
    : QWidget(parent), m_normal(QStringLiteral(":/task/add_employee_nomal.png")),
      m_hover(QStringLiteral(":/task/add_employee_press.png")) {
    // The close mark's area is fixed in widget pixels: the card keeps its size whatever the
    // artwork's, which is drawn into it.
    resize(117, 90);
    // Without tracking, Qt reports moves only while a button is held, and the cursor would not
    // follow the close mark.
    setMouseTracking(true);
}

bool AddEmployeeWidget::isInCloseArea(const QPoint& pos) {
    // Both edges count, so the area is 7 by 7 pixels: x = 99 is a hit, x = 100 is not.
    return pos.x() >= 93 && pos.x() <= 99 && pos.y() >= 23 && pos.y() <= 29;
}

void AddEmployeeWidget::enterEvent(QEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AddEmployeeWidget::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AddEmployeeWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QImage& img = m_hovered ? m_hover : m_normal;
    if (!img.isNull())
        p.drawImage(rect(), img, img.rect());
    setCursor(m_hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::paintEvent(event);
}

void AddEmployeeWidget::mouseMoveEvent(QMouseEvent* event) {
    setCursor(isInCloseArea(event->localPos().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void AddEmployeeWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->localPos().toPoint();
    // The card keeps the mouse from press to release, so a release can lie outside it; dragging
    // off the card thus cancels the click.
    if (!rect().contains(pos))
        return;
    if (isInCloseArea(pos)) {
        QSettings ini(userFilePath(1), QSettings::IniFormat);
        // Stored before the signal goes out, so a receiver that reads the setting already finds
        // false.
        ini.setValue(QStringLiteral("is_show_addemployeewidget"), false);
        close();
        emit sigCloseBtnClick();
    } else if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        emit hub->sigSetOperPanelItemSelected(CheckSystemManage);
    }
    QWidget::mouseReleaseEvent(event);
}
