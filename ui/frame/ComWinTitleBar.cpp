#include "ui/frame/ComWinTitleBar.h"

#include "platform/ScreenGeometry.h"
#include "ui/frame/ComWinDialog.h"
#include "ui/frame/ComWinWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

void paintStyledBackground(QWidget* widget) {
    QStyleOption opt;
    opt.initFrom(widget);
    QPainter p(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, widget);
}

QString ComWinTitleBar::buttonStyle(const QString& name) {
    return QStringLiteral("QPushButton {background: transparent;border-image:url(:/public/%1.png)} "
                          "QPushButton:hover {background: transparent;border-image:url(:/public/%1H.png)}")
        .arg(name);
}

ComWinTitleBar::ComWinTitleBar(int ownerKind, QWidget* parent) : QWidget(parent), m_ownerKind(ownerKind) {
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(10, 20);
    m_iconLabel->setStyleSheet(QStringLiteral("border-image: url(:/public/wintitleicon.png)"));

    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(QStringLiteral("font: 12px \"Microsoft YaHei\"; color: black"));
    m_titleLabel->setFixedHeight(21);
    // The shortened title follows the window width; its text must not widen the window instead.
    m_titleLabel->setMinimumWidth(1);

    static const char* const names[4] = {"windowdropdown", "windowmin", "windowmax", "windowclose"};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(this);
        m_buttons[i]->setFixedSize(25, 25);
        m_buttons[i]->setStyleSheet(buttonStyle(QLatin1String(names[i])));
        m_buttons[i]->setCursor(Qt::PointingHandCursor);
        if (i != DropdownButton)
            m_buttons[i]->installEventFilter(this);
    }
    m_iconLabel->setCursor(Qt::ArrowCursor);
    m_titleLabel->setCursor(Qt::ArrowCursor);

    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_iconLabel);
    m_layout->addStretch(1);
    m_layout->addWidget(m_titleLabel);
    m_layout->addStretch(1);
    for (QPushButton* b : m_buttons)
        m_layout->addWidget(b);
    m_layout->setContentsMargins(4, 0, 0, 0);
    m_layout->setSpacing(0);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(25);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QWidget{background-image: url(:/public/gradienticon.png);}"));
}

QPushButton* ComWinTitleBar::button(int index) const {
    return (index >= 0 && index < 4) ? m_buttons[index] : nullptr;
}

void ComWinTitleBar::setTitle(const QString& title) {
    m_title = title;
    updateElidedTitle();
}

void ComWinTitleBar::setButtonVisible(int index, bool visible) {
    if (QPushButton* b = button(index))
        b->setVisible(visible);
    updateElidedTitle();
}

void ComWinTitleBar::setDropdownVisible(bool visible) { setButtonVisible(DropdownButton, visible); }
void ComWinTitleBar::setMinVisible(bool visible) { setButtonVisible(MinButton, visible); }
void ComWinTitleBar::setMaxVisible(bool visible) { setButtonVisible(MaxButton, visible); }

void ComWinTitleBar::setMaxButtonStyle(const QString& styleSheet) {
    m_buttons[MaxButton]->setStyleSheet(styleSheet);
}

int ComWinTitleBar::reservedWidth() const {
    const QMargins margins = m_layout->contentsMargins();
    int width = m_iconLabel->width() + margins.left();
    for (QPushButton* b : m_buttons) {
        if (b->isVisible())
            width += b->width();
    }
    return width + margins.right() + 10;
}

QWidget* ComWinTitleBar::owner() const {
    if (m_ownerKind == OwnerWindow)
        return qobject_cast<ComWinWidget*>(parentWidget());
    if (m_ownerKind == OwnerDialog)
        return qobject_cast<ComWinDialog*>(parentWidget());
    return nullptr;
}

void ComWinTitleBar::updateElidedTitle() {
    QWidget* w = owner();
    const int ownerWidth = w ? w->width() : 0;
    const int room = ownerWidth - reservedWidth();
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, room));
}

bool ComWinTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Acting on the press, not the release, is how the frame's buttons have always felt.
        if (watched == m_buttons[MinButton])
            emit sig_setMinWin();
        else if (watched == m_buttons[MaxButton])
            emit sig_setMaxOrNormalWin();
        else if (watched == m_buttons[CloseButton])
            emit sig_close();
    }
    return QWidget::eventFilter(watched, event);
}

void ComWinTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && FrameGeometry::startsTitleDrag(event->pos(), width()))
        m_drag.press(event->screenPos().toPoint());
    QWidget::mousePressEvent(event);
}

void ComWinTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_drag.release();
    QWidget::mouseReleaseEvent(event);
}

void ComWinTitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag.dragging())
        m_drag.move(event->screenPos().toPoint(), owner(), ScreenGeometry::instance());
    QWidget::mouseMoveEvent(event);
}

void ComWinTitleBar::paintEvent(QPaintEvent*) { paintStyledBackground(this); }

static void setupStrip(QWidget* strip, const QString& text, int minHeight, const QString& sheet) {
    auto* label = new QLabel(text, strip);
    label->move(0, 0);
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    strip->setMinimumHeight(minHeight);
    strip->setStyleSheet(sheet);
    strip->setMouseTracking(true);
}

ComWinToolBar::ComWinToolBar(QWidget* parent) : QWidget(parent) {
    setupStrip(this, QStringLiteral("ToolBar"), 50,
               QStringLiteral("background-color: rgba(56, 56, 56, 100);"));
}

ComWinStatusBar::ComWinStatusBar(QWidget* parent) : QWidget(parent) {
    setupStrip(this, QStringLiteral("StatusBar"), 20,
               QStringLiteral("background-color: rgba(124, 124, 124, 100);"));
}
