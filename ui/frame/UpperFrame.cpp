/*
 * Passes left-button presses, moves and releases to the drag helper, which gets the top-level
 * window to move. The mouse handlers ignore their events afterwards, so the parent widget sees
 * them too.
 */
#include "ui/frame/UpperFrame.h"

#include "app/CommonUtils.h"
#include "platform/ScreenGeometry.h"
#include "ui_UpperFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

UpperFrame::UpperFrame(QWidget* parent) : QFrame(parent), ui(new Ui::UpperFrame) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    // With tracking on, moves arrive even when no button is down; mouseMoveEvent() therefore asks
    // the helper whether a drag is on.
    setMouseTracking(true);
}

UpperFrame::~UpperFrame() { delete ui; }

void UpperFrame::setTitle(const QString& title) { ui->mb_title->setText(title); }
QString UpperFrame::title() const { return ui->mb_title->text(); }

void UpperFrame::setIcon(const QIcon& icon) {
    m_icon = icon;
    ui->mb_titleicon->setPixmap(icon.pixmap(20, 20));
}

QPushButton* UpperFrame::closeButton() const { return ui->hmb_close; }

void UpperFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_drag.press(event->screenPos().toPoint());
    event->ignore();
}

void UpperFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_drag.release();
    event->ignore();
}

void UpperFrame::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag.dragging())
        m_drag.move(event->screenPos().toPoint(), window(), ScreenGeometry::instance());
    event->ignore();
}

void UpperFrame::paintEvent(QPaintEvent* event) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    // This override replaces the painting of QFrame, so the style sheet's background has to be
    // drawn explicitly.
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    event->ignore();
}
