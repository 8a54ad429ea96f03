#include "task/selectors/SuggestionPopup.h"

#include "ui/frame/PopupPlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

template <class View> PopupList<View>::PopupList(QWidget* parent) : View(parent) {
    this->setWindowFlags(Qt::Popup);
    this->setMouseTracking(true);
    this->setEditTriggers(QAbstractItemView::NoEditTriggers);
    this->setSelectionBehavior(QAbstractItemView::SelectRows);
    this->setFrameStyle(QFrame::Box | QFrame::Plain);
}

template <class View> int PopupList<View>::textWidth(const QString& text) const {
    // Each keystroke lists mostly the texts of the one before; shaping them again would cost
    // more than the whole fill.
    auto known = m_widths.constFind(text);
    if (known != m_widths.constEnd())
        return *known;
    if (m_widths.size() >= kMaxKnownWidths)
        m_widths.clear();
    const int w = QFontMetrics(this->font()).horizontalAdvance(text);
    m_widths.insert(text, w);
    return w;
}

template <class View> int PopupList<View>::fittingWidth() const {
    const QFontMetrics fm(this->font());
    const int widest = widestRowText();
    const QStyle* style = this->style();
    const int margins = 2 * this->frameWidth() +
                        2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) +
                        style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + fm.averageCharWidth();
    return widest + margins;
}

template <class View> int PopupList<View>::rowsShown() const {
    const QAbstractItemModel* m = this->model();
    return m ? m->rowCount(this->rootIndex()) : 0;
}

template <class View> void PopupList<View>::startFill(QWidget* edit) {
    this->setFocusProxy(edit);
    this->setUpdatesEnabled(false);
}

template <class View> int PopupList<View>::heightForRows(int maxRows) const {
    return this->sizeHintForRow(0) * qMin(rowsShown(), maxRows) + 3;
}

template <class View> void PopupList<View>::endFill(int height, const std::function<QRect()>& field) {
    if (rowsShown() == 0) {
        this->setUpdatesEnabled(true);
        this->hide();
        return;
    }
    this->setCurrentIndex(this->model()->index(0, 0, this->rootIndex()));
    this->scrollToTop(); // row 0 may have been current already, with the list scrolled
    this->setUpdatesEnabled(true);
    const QRect around = field();
    this->setGeometry(
        popupUnderField(around, QSize(fittingWidth(), height), popupScreenArea(around.center())));
    this->setFocus(Qt::OtherFocusReason);
    this->show();
}

template <class View> void PopupList<View>::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        m_widths.clear();
        ++m_metricsGeneration;
    }
    View::changeEvent(e);
}

namespace {

// The press that closed a list goes on to what lies beneath it. The list's grab gives it every
// press while it is open, and its release too; Qt hands that release to the widget that took
// the press, so a button pressed while the list is open is clicked by that one press.
void pressBeneath(const QMouseEvent& press) {
    QWidget* target = QApplication::widgetAt(press.globalPos());
    if (!target)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != target->window())
        return;
    QWindow* window = target->window()->windowHandle();
    if (!window)
        return;
    const QPointF local = window->mapFromGlobal(press.globalPos());
    QMouseEvent again(QEvent::MouseButtonPress, local, local, press.screenPos(), press.button(),
                      press.buttons(), press.modifiers());
    QCoreApplication::sendEvent(window, &again);
}

} // namespace

template <class View> bool PopupList<View>::event(QEvent* e) {
    QWidget* proxy = this->focusProxy();
    if (e->type() == QEvent::MouseButtonPress) {
        // Presses on rows reach the viewport; one on the list itself lies outside the rows, and
        // one outside the list is meant for what is there.
        const auto* press = static_cast<QMouseEvent*>(e);
        const bool outside = !this->rect().contains(press->pos());
        this->hide();
        if (proxy)
            proxy->setFocus(Qt::OtherFocusReason);
        if (outside)
            pressBeneath(*press);
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return View::event(e);
    switch (static_cast<QKeyEvent*>(e)->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return View::event(e);
    case Qt::Key_Escape:
        if (proxy)
            proxy->setFocus(Qt::OtherFocusReason);
        this->hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pickCurrent();
        return true;
    default:
        this->hide();
        if (proxy) {
            proxy->setFocus(Qt::OtherFocusReason);
            static_cast<QObject*>(proxy)->event(e);
        }
        return false;
    }
}

template class PopupList<QListWidget>;
template class PopupList<QListView>;

SuggestionPopup::SuggestionPopup(QWidget* parent) : PopupList<QListWidget>(parent) {}

void SuggestionPopup::beginFill(QWidget* edit, bool keepRows) {
    startFill(edit);
    if (!keepRows)
        clear();
}

int SuggestionPopup::widestRowText() const {
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, textWidth(item(i)->text()));
    return widest;
}
