/*
 * Holds three independent widget helpers. ResultPbStyle restyles its whole button group on each
 * press; DistinguishClickForTreeView holds a click back on a timer until a double click can no
 * longer claim it; ImSplitter reapplies a remembered first-pane size on each resize.
 */
#include "ui/frame/InteractionHelpers.h"

#include <QPushButton>
#include <QResizeEvent>

#include <cstdarg>

const QString& ResultPbStyle::primaryStyle() {
    static const QString s = QStringLiteral(
        "QPushButton{font: 14px \"Microsoft YaHei\"; color: white; background: #378be0; border: 1px solid "
        "#2f78c2; border-radius: 2px; width: 80px; height: 30px;}QPushButton:hover{background: "
        "#5fa2e6;}QPushButton:disabled {color: black; background: #cdcdcd;}");
    return s;
}

const QString& ResultPbStyle::secondaryStyle() {
    static const QString s = QStringLiteral(
        "QPushButton{font: 14px \"Microsoft YaHei\"; color: black; background: #f5f5f5; border: 1px solid "
        "#c4c4c4; border-radius: 2px; width: 80px; height: 30px;}QPushButton:hover{background: "
        "#ffffff;}QPushButton:disabled {color: black; background: #cdcdcd;}");
    return s;
}

ResultPbStyle::ResultPbStyle(QPushButton* first, ...) {
    // A null first argument is already the terminator, so no further arguments may be read.
    if (!first)
        return;
    addButton(first);
    va_list args;
    va_start(args, first);
    // The closing null must be passed as a pointer; a plain integer 0 may have another size and be
    // misread.
    while (QPushButton* b = va_arg(args, QPushButton*))
        addButton(b);
    va_end(args);
}

ResultPbStyle::ResultPbStyle(const QList<QPushButton*>& buttons) {
    for (QPushButton* b : buttons) {
        if (b)
            addButton(b);
    }
}

void ResultPbStyle::addButton(QPushButton* button) {
    // The list is still empty for the first button, which therefore starts as the blue one.
    button->setStyleSheet(m_buttons.isEmpty() ? primaryStyle() : secondaryStyle());
    connect(button, &QPushButton::pressed, this, &ResultPbStyle::onButtonPressed);
    m_buttons.append(button);
}

void ResultPbStyle::onButtonPressed() {
    auto* sender = qobject_cast<QPushButton*>(QObject::sender());
    // The stored pointers are used on every press, so the buttons must outlive this helper.
    for (QPushButton* b : m_buttons)
        b->setStyleSheet(b == sender ? primaryStyle() : secondaryStyle());
}

DistinguishClickForTreeView::DistinguishClickForTreeView() {
    m_realClock.start();
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &DistinguishClickForTreeView::slotClickTimeOut);
    m_started = now();
}

void DistinguishClickForTreeView::setClock(std::function<qint64()> clock) {
    m_clock = std::move(clock);
    // Readings of two clocks cannot be compared, so the start time is taken again.
    m_started = now();
}

qint64 DistinguishClickForTreeView::now() const { return m_clock ? m_clock() : m_realClock.elapsed(); }

void DistinguishClickForTreeView::slotClicked(QModelIndex index) {
    if (m_doubleHandled) {
        // The view reports a click on the release that ends a handled double click.
        m_doubleHandled = false;
        return;
    }
    m_pending = index;
    m_timer.start();
    m_started = now();
}

void DistinguishClickForTreeView::slotDoubleClicked(QModelIndex index) {
    // A click at 1000 and a double click at 1100 are 100 ms apart: the timer is stopped and the
    // click is dropped. At 1150 or later the double click is ignored and the single click stands.
    if (now() - m_started >= 150)
        return;
    m_timer.stop();
    m_started = now();
    m_doubleHandled = true;
    emit sigDoubleClicked(index);
}

void DistinguishClickForTreeView::slotClickTimeOut() {
    m_doubleHandled = false;
    // The timer repeats by default; without the stop the same click would be reported again every
    // 150 ms.
    m_timer.stop();
    m_started = now();
    emit sigClicked(m_pending);
}

ImSplitter::ImSplitter(int firstPaneSize, QWidget* parent)
    : QSplitter(parent), m_firstPaneSize(firstPaneSize) {
    connect(this, &QSplitter::splitterMoved, this, &ImSplitter::resetLeftSize);
}

// Handle 1 lies between the first two panes; the move emits splitterMoved, so resetLeftSize
// remembers it too.
void ImSplitter::moveFirstHandle(int pos) { moveSplitter(pos, 1); }

void ImSplitter::resetLeftSize(int pos, int index) {
    if (index == 1)
        m_firstPaneSize = pos;
}

void ImSplitter::resizeEvent(QResizeEvent* event) {
    // With 331 remembered and a new height of 600, the panes get 331 and 269. setSizes does not
    // emit splitterMoved, so the remembered size stays as it was.
    setSizes({m_firstPaneSize, event->size().height() - m_firstPaneSize});
}

void ImSplitter::resizeExpandIm() {
    m_firstPaneSize = 331;
    setSizes({331, height() - 331});
}
