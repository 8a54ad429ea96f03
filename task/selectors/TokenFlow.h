#pragma once
// Layout chores the two token editors share: disposing of a taken-out item, the typing field that
// ends each visual row, and scrolling a field into view.

#include <QList>

class QLayout;
class QLayoutItem;
class QScrollArea;
class QWidget;

namespace TokenFlow {

// The widget may be the sender of the signal being handled: hidden now, deleted later.
void disposeItem(QLayoutItem* item);
// The last field of each visual row, top to bottom (fields at even indexes, tokens at odd ones).
QList<QWidget*> rowEndEdits(const QLayout* layout);
// Lets the layout place the widget first, then scrolls its top into view.
void scrollToWidget(QScrollArea* area, QWidget* w);

} // namespace TokenFlow
