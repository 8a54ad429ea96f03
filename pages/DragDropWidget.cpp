/*
 * Fills a column with module buttons and turns their mouse events into clicks, delayed prompts,
 * menus and reordering drags. Presses and moves come in through the event filter on the buttons or
 * this widget's own handlers, and both end in press and moveWithLeft, which remember the source
 * and start the drag. While the drag runs, dragMoveEvent marks the button to land below and
 * dropEvent moves the source there. m_buttons and the layout hold the buttons at the same indexes,
 * which place depends on. initItems must run once before the other calls have buttons to work on.
 */
#include "pages/DragDropWidget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/UserPaths.h"
#include "pages/ItemMenuWidget.h"
#include "pages/OperatePanelWidget.h"
#include "pages/PushButtonItem.h"

namespace {
// The format only marks a drag as one of this kind; its data is empty, since the dragged button is
// kept in m_source.
const char kDragFormat[] = "image/x-puzzle-piece";
// One sheet for the column's buttons, the highlighted one by its property (a sheet on every
// button was parsed and kept apart, and again at every highlight).
const QString kButtonsStyle =
    QStringLiteral("PushButtonItem{ border: none; background: transparent}"
                   "PushButtonItem[highlighted=\"true\"]{ border: none; background: #f3f7fa}"
                   "PushButtonItem QLabel#line{border: none; background: #0aa8e3}");

// The sheet's [highlighted="true"] selector matches this dynamic property, so the property has to
// change before the button is polished again.
void showHighlighted(PushButtonItem* item, bool on) {
    item->setProperty("highlighted", on);
    // The sheet's rules are chosen again only when the button is polished again.
    item->style()->unpolish(item);
    item->style()->polish(item);
    item->update();
}
} // namespace

DragDropWidget::DragDropWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DragDropWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    setAcceptDrops(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("listLayout"));
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(0, 6, 0, 0);
    setStyleSheet(kButtonsStyle);
    // The timer is not single-shot; slotShowTooltipWidget stops it after the first tick.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &DragDropWidget::slotShowTooltipWidget);
    // Looked up once, so the operate panel must exist before the column is built. Otherwise a drop
    // reorders this column alone.
    if (OperatePanelWidget* panel = OperatePanelWidget::instance())
        connect(this, &DragDropWidget::sigItemPositionChange, panel,
                &OperatePanelWidget::slotItemPositionChange);
}

// Makes all the buttons, sorts the modules by the stored order or the default one, then adds and
// connects them. The new-task button is added before the sorting and so stays first.
void DragDropWidget::initItems() {
    auto* newTask = new PushButtonItem(CheckNewTask, this);
    m_layout->addWidget(newTask);
    m_buttons << newTask;

    QList<PushButtonItem*> candidates;
    for (CheckType t : {CheckSystemManage, CheckTask, CheckWorkSummary, CheckExaminationManage,
                        CheckWorkAttendance, CheckDocuCenter, CheckPostBar, CheckEmailBox, CheckProject,
                        CheckReimburse, CheckCRM, CheckContacts}) {
        auto* b = new PushButtonItem(t, this);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        candidates << b;
    }
    // Contacts opens on a click without taking the highlight from the current module.
    m_noHighlight << CheckContacts;

    // The stored order is a list of type numbers separated by spaces.
    const QString stored = QSettings(userFilePath(1), QSettings::IniFormat)
                               .value(QStringLiteral("OperatePanelItemOrder"), QString())
                               .toString();
    QList<PushButtonItem*> ordered;
    if (!stored.isEmpty()) {
        for (const QString& piece : stored.split(QLatin1Char(' '))) {
            const int type = piece.toInt();
            for (int i = 0; i < candidates.size(); ++i)
                if (int(candidates.at(i)->type()) == type) {
                    // Taking the button out of the candidates means a type stored twice is placed
                    // once, and a number that matches no candidate is skipped. The loop must end
                    // here because the list has just shrunk.
                    ordered << candidates.takeAt(i);
                    break;
                }
        }
        // Modules the stored order does not name follow in creation order, so none is lost. If it
        // names only Project and Task, those two come first and the other ten after them.
        ordered << candidates;
    } else {
        // This list must name every type created above, because a candidate missing from it would
        // never reach the layout.
        for (CheckType t : {CheckTask, CheckProject, CheckEmailBox, CheckWorkSummary, CheckExaminationManage,
                            CheckDocuCenter, CheckWorkAttendance, CheckReimburse, CheckPostBar,
                            CheckSystemManage, CheckCRM, CheckContacts})
            for (PushButtonItem* b : candidates)
                if (b->type() == t)
                    ordered << b;
    }
    for (PushButtonItem* b : ordered) {
        m_layout->addWidget(b);
        m_buttons << b;
    }
    for (PushButtonItem* b : m_buttons) {
        // The filter lets this widget watch for drags that begin on a button, while the button
        // still receives its events.
        b->installEventFilter(this);
        connect(b, &PushButtonItem::sigClicked, this, &DragDropWidget::slotSelectItem);
        connect(b, &PushButtonItem::sigTooltipShow, this, &DragDropWidget::slotOpenShowTimer);
        connect(b, &PushButtonItem::sigLeave, this, &DragDropWidget::slotHidePromptWidget);
        connect(b, &QWidget::customContextMenuRequested, this, &DragDropWidget::slotCreateMenu);
    }
    // The stretch stays behind the last button and takes the spare height, so the buttons keep to
    // the top.
    m_layout->addStretch();
}

// Null when the column has no button of this type, which is also the case before initItems.
PushButtonItem* DragDropWidget::button(CheckType type) const {
    for (PushButtonItem* b : m_buttons)
        if (b->type() == type)
            return b;
    return nullptr;
}

QList<CheckType> DragDropWidget::order() const {
    QList<CheckType> out;
    for (PushButtonItem* b : m_buttons)
        out << b->type();
    return out;
}

void DragDropWidget::setItemVisible(CheckType type, bool visible) {
    if (PushButtonItem* b = button(type))
        b->setVisible(visible);
}

// The old button is reset before the new one is set, so at most one is highlighted and choosing
// the same button again leaves it lit. Null only clears, which is what setSelectItem does for a
// type without a button.
void DragDropWidget::setHighlight(PushButtonItem* item) {
    if (m_selected) {
        showHighlighted(m_selected, false);
        m_selected->setItemStyle(1);
    }
    m_selected = item;
    if (item) {
        showHighlighted(item, true);
        item->setItemStyle(0);
    }
}

void DragDropWidget::setSelectItem(CheckType type) { setHighlight(button(type)); }

// The button comes from sender(), not from the argument, so the slot does nothing when called
// directly.
void DragDropWidget::slotSelectItem(CheckType) {
    auto* b = qobject_cast<PushButtonItem*>(sender());
    if (!b)
        return;
    const CheckType t = b->type();
    if (!m_noHighlight.contains(t))
        setHighlight(b);
    OperatePanelWidget* panel = OperatePanelWidget::instance();
    if (!panel)
        return;
    // A new task is a request signal, not a module. The range test relies on the module types
    // lying between CheckTask and CheckContacts in the enum.
    if (t == CheckNewTask)
        emit panel->sigCreateNewTask();
    else if (t >= CheckTask && t <= CheckContacts)
        panel->selectModule(t);
}

void DragDropWidget::slotCreateMenu(QPoint) {
    auto* b = qobject_cast<PushButtonItem*>(sender());
    ItemMenuWidget* menus = ItemMenuWidget::instance();
    if (!b || !menus)
        return;
    // The menu opens 50 pixels right of the button's left edge, and exec returns only once it has
    // closed. A type without a menu is left alone.
    if (QMenu* menu = menus->getMenu(b->type()))
        menu->exec(mapToGlobal(b->pos()) + QPoint(50, 0));
}

// Null during a drag, which makes the collapsed panel show no prompt.
PushButtonItem* DragDropWidget::hoveredItem() const { return m_dragging ? nullptr : m_hovered; }

void DragDropWidget::slotOpenShowTimer() {
    if (m_dragging)
        return;
    // Kept until the timer fires, when the panel asks for it through hoveredItem. Starting a
    // running timer restarts it, so moving on to another button begins the full delay again.
    m_hovered = qobject_cast<PushButtonItem*>(sender());
    m_timer->start(kPromptDelayMs);
}

void DragDropWidget::slotShowTooltipWidget() {
    emit sigShowTooltipWidget();
    m_timer->stop();
}

void DragDropWidget::slotHidePromptWidget() {
    // The prompt was already hidden when the drag began, so leave signals during it need no
    // handling.
    if (m_dragging)
        return;
    m_timer->stop();
    m_hovered = nullptr;
    emit sigHideTooltipWidget();
}

PushButtonItem* DragDropWidget::hitAt(const QPoint& pos) const {
    // Hidden buttons are skipped because they keep their last geometry and could still be hit. A
    // point in the gap between two buttons gives null.
    for (PushButtonItem* b : m_buttons)
        if (!b->isHidden() && b->geometry().contains(pos))
            return b;
    return nullptr;
}

void DragDropWidget::press(const QPoint& pos) {
    PushButtonItem* hit = hitAt(pos);
    // Contacts cannot be dragged. Pressing it, or empty space, clears the source so that an
    // earlier button is not dragged by mistake.
    if (hit && hit->type() != CheckContacts) {
        m_pressPos = pos;
        m_source = hit;
    } else {
        m_source = nullptr;
    }
}

void DragDropWidget::moveWithLeft(const QPoint& pos) {
    // The distance is the horizontal plus the vertical movement. With a drag distance of 10,
    // moving 6 right and 3 down is still a click, and 6 and 4 starts the drag.
    if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Set before startDrag, which blocks until the drag ends, so that hover signals arriving
    // meanwhile are ignored. startDrag clears it again, even when it starts no drag.
    m_dragging = true;
    emit sigHideTooltipWidget();
    startDrag();
}

bool DragDropWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* b = qobject_cast<PushButtonItem*>(watched);
    if (b && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Button coordinates are turned into column coordinates, as press and moveWithLeft compare
        // positions from both sources.
        const QPoint pos = b->mapTo(this, me->pos());
        if (event->type() == QEvent::MouseButtonPress)
            press(pos);
        else if (me->buttons() & Qt::LeftButton)
            moveWithLeft(pos);
    }
    return QWidget::eventFilter(watched, event);
}

void DragDropWidget::mousePressEvent(QMouseEvent* event) {
    press(event->pos());
    QWidget::mousePressEvent(event);
}

void DragDropWidget::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        moveWithLeft(event->pos());
}

void DragDropWidget::startDrag() {
    // The new-task button can be pressed but not dragged; the clean-up below still runs for it.
    if (m_source && m_source->type() != CheckNewTask) {
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(kDragFormat), QByteArray());
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(m_source->pixmap(Qt::ReturnByValue));
        // dropEvent runs inside this call, so m_source and m_indicator may be cleared only after
        // it returns.
        drag->exec(Qt::MoveAction);
    }
    // A drag that was cancelled leaves its line visible, so it is hidden here however the drag
    // ended.
    if (m_indicator)
        m_indicator->line()->hide();
    m_indicator = nullptr;
    m_dragging = false;
    m_source = nullptr;
}

void DragDropWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QLatin1String(kDragFormat)))
        event->accept();
    else
        event->ignore();
}

void DragDropWidget::dragMoveEvent(QDragMoveEvent* event) {
    PushButtonItem* target = hitAt(event->pos());
    // Nothing can be dropped on Contacts, so no button is placed below it by a drag.
    if ((target && target->type() == CheckContacts) ||
        !event->mimeData()->hasFormat(QLatin1String(kDragFormat))) {
        event->ignore();
        return;
    }
    // Over a gap there is no target and the last indicator stays, so a drop there still lands
    // below the marked button.
    if (target && m_source) {
        // Over the dragged button itself or the new-task button the mark is removed, and a drop
        // then moves nothing.
        if (target == m_source || target->type() == CheckNewTask) {
            if (m_indicator)
                m_indicator->line()->hide();
            m_indicator = nullptr;
        } else if (target != m_indicator) {
            target->line()->show();
            if (m_indicator)
                m_indicator->line()->hide();
            // The marked button is the one the source will land below.
            m_indicator = target;
        }
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void DragDropWidget::place(PushButtonItem* item, PushButtonItem* below) {
    const int a = m_buttons.indexOf(item);
    const int b = m_buttons.indexOf(below);
    if (a < 0 || b < 0 || a == b)
        return;
    // The index counts after the item has been taken out. Moving index 3 below index 1 gives 2;
    // moving 1 below 3 gives 3, because the target has by then shifted up to 2.
    const int to = a > b ? b + 1 : b;
    m_layout->removeWidget(item);
    m_layout->insertWidget(to, item);
    // The list repeats the layout's move with the same index, which keeps the two in step.
    m_buttons.move(a, to);
}

void DragDropWidget::dropEvent(QDropEvent* event) {
    // With neither a source nor a mark, the drag did not start in this column.
    if (!m_indicator && !m_source) {
        event->ignore();
        return;
    }
    if (m_indicator && m_source) {
        place(m_source, m_indicator);
        // Carries the moved module and the one it now lies below, so that the expanded panel can
        // follow.
        emit sigItemPositionChange(m_source->type(), m_indicator->type());
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Applies a move made elsewhere. It does not emit sigItemPositionChange, so the move is not sent
// back.
void DragDropWidget::moveItem(CheckType from, CheckType to) {
    PushButtonItem* a = button(from);
    PushButtonItem* b = button(to);
    if (a && b)
        place(a, b);
}

void DragDropWidget::moveEvent(QMoveEvent* event) {
    // The prompt is a separate window and would stay behind when the column moves.
    emit sigHideTooltipWidget();
    QWidget::moveEvent(event);
}
