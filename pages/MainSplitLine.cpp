#include "pages/MainSplitLine.h"

#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

MainSplitLine::MainSplitLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainSplitLine"));
    setWindowTitle(QStringLiteral("Form"));
    resize(239, 377);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

void MainSplitLine::paintEvent(QPaintEvent* event) {
    const int h = height();
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(QStringLiteral("#cfd3db")), 1));
        p.drawLine(0, 0, 0, h - 49);
        p.drawLine(0, h - 19, 0, h);
        p.setPen(QPen(QColor(QStringLiteral("#dce3ec")), 1));
        p.drawLine(0, h - 49, 0, h - 19);
        // Style-sheet rules naming the widget still paint over the line's background.
        QStyleOption opt;
        opt.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    }
    QWidget::paintEvent(event);
}
