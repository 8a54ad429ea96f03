/*
 * Keeps the first pane at the remembered width m_leftSize, which a drag, setLeftSize() or a
 * positive current size updates, and gives the second pane whatever width a resize leaves.
 */
#include "task/pages/customSplitter.h"

#include <QResizeEvent>

customSplitter::customSplitter(QWidget* parent) : QSplitter(parent) {
    connect(this, &QSplitter::splitterMoved, this, &customSplitter::resetLeftSize);
}

void customSplitter::setLeftSize(int pos) {
    m_leftSize = pos;
    moveSplitter(pos, 1);
}

void customSplitter::resetLeftSize(int pos, int index) {
    if (index == 1)
        m_leftSize = pos;
}

void customSplitter::resizeEvent(QResizeEvent* event) {
    const QList<int> current = sizes();
    if (!current.isEmpty() && current.first() > 0)
        m_leftSize = current.first();
    setSizes({m_leftSize, qMax(0, event->size().width() - m_leftSize)});
    moveSplitter(m_leftSize, 1);
}
