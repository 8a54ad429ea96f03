#include "task/selectors/TokenFlow.h"

#include <QCoreApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace TokenFlow {

void disposeItem(QLayoutItem* item) {
    if (!item)
        return;
    if (QWidget* w = item->widget()) {
        w->hide();
        w->deleteLater();
    }
    delete item;
}

QList<QWidget*> rowEndEdits(const QLayout* layout) {
    const auto widgetAt = [layout](int i) {
        QLayoutItem* item = layout->itemAt(i);
        return item ? item->widget() : nullptr;
    };
    const int count = layout->count();
    QList<QWidget*> ends;
    for (int i = 3; i <= count; i += 2) {
        if (i == count) {
            ends << widgetAt(i - 1);
            continue;
        }
        QWidget* a = widgetAt(i - 2);
        QWidget* b = widgetAt(i);
        if (a && b && a->y() != b->y())
            ends << widgetAt(i - 1);
    }
    return ends;
}

// Posted events only (the new widgets' deferred shows, the layout's requests): this runs inside
// input handling, such as the focus-out that a press on a button causes, and processing the
// window system's events here would hand that press's release to the button before the press.
void scrollToWidget(QScrollArea* area, QWidget* w) {
    QCoreApplication::sendPostedEvents();
    const int y = w->y();
    QScrollBar* bar = area->verticalScrollBar();
    if (bar->maximum() < y) {
        bar->setMaximum(y);
        QCoreApplication::sendPostedEvents();
    }
    bar->setValue(y);
}

} // namespace TokenFlow
