#include "pages/OperatePanelSplitLines.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOption>

OperatePanelSplitLines::OperatePanelSplitLines(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OperatePanelSplitLines"));
    setWindowTitle(QStringLiteral("Form"));
    resize(413, 68);
}

void OperatePanelSplitLines::paintEvent(QPaintEvent* event) {
    const int w = width();
    const int h = height();
    const int q = w / 4;
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(QStringLiteral("#647092")), 1));
        QPolygon line;
        line << QPoint(15, h - 1) << QPoint(q + 15, h - 1) << QPoint(q + 19, h - 5) << QPoint(q + 23, h - 1)
             << QPoint(w - 15, h - 1);
        p.drawPolyline(line);
        QStyleOption opt;
        opt.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    }
    QWidget::paintEvent(event);
}
