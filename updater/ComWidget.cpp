/*
 * Builds a frameless window with its own title bar above a central widget that takes the remaining
 * space. The title bar's buttons stand in for the system's, and an event filter on the bar moves
 * the window while the left button is held. The size helpers add the border and bar to a wanted
 * content size.
 */
#include "updater/ComWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace upd {

namespace {

// Used for both the bar's fixed height and extraHeight(), so the two stay in step.
constexpr int kTitleHeight = 30;

QPushButton* titleButton(QWidget* parent, const char* name, const QString& tip) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(25, 25);
    b->setFlat(true);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

ComWidget::ComWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/public/icon.png")));
    auto* outer = new QVBoxLayout(this);
    // This one-pixel border on each side is the 2 in extraWidth() and extraHeight(); change them
    // together.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("UpperFrame"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setFixedHeight(kTitleHeight);
    m_titleBar->installEventFilter(this);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(8, 0, 2, 0);
    bar->setSpacing(2);
    auto* icon = new QLabel(m_titleBar);
    icon->setPixmap(QPixmap(QStringLiteral(":/public/icon.png"))
                        .scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_title = new QLabel(m_titleBar);
    m_title->setObjectName(QStringLiteral("mb_title"));
    auto* min = titleButton(m_titleBar, "hmb_min", QStringLiteral("最小化"));
    min->setIcon(QIcon(QStringLiteral(":/public/windowmin.png")));
    m_max = titleButton(m_titleBar, "hmb_max", QStringLiteral("最大化"));
    m_max->setIcon(QIcon(QStringLiteral(":/public/windowmax.png")));
    auto* close = titleButton(m_titleBar, "hmb_close", QStringLiteral("关闭"));
    bar->addWidget(icon);
    bar->addWidget(m_title, 1);
    bar->addWidget(min);
    bar->addWidget(m_max);
    bar->addWidget(close);
    connect(min, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_max, &QPushButton::clicked, this, [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("centralWidget"));
    outer->addWidget(m_titleBar);
    outer->addWidget(m_central, 1);
}

void ComWidget::setTitle(const QString& title) {
    m_title->setText(title);
    // The label shows the title inside the window; the window title is what the desktop sees,
    // since no system frame draws it.
    setWindowTitle(title);
}

QString ComWidget::title() const { return m_title->text(); }

void ComWidget::hideMaxButton() { m_max->hide(); }

int ComWidget::extraWidth() const { return 2; }

int ComWidget::extraHeight() const { return 2 + kTitleHeight; }

// A content size of 400 x 300 fixes the window at 402 x 332: two border pixels each way plus the
// 30-pixel bar.
void ComWidget::setFixedContentSize(int w, int h) { setFixedSize(w + extraWidth(), h + extraHeight()); }

bool ComWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_titleBar) {
        // The cast is made before the type is known, so `me` may be read only in the mouse cases
        // below.
        auto* me = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                // Keeps the grip point relative to the window corner. Pressed at (500, 310) with
                // the corner at (400, 300), the offset is (100, 10); moving to (520, 330) puts the
                // corner at (420, 320).
                m_dragOffset = me->globalPos() - frameGeometry().topLeft();
            }
            break;
        case QEvent::MouseMove:
            if (m_dragging && (me->buttons() & Qt::LeftButton))
                move(me->globalPos() - m_dragOffset);
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    // The base filter returns false, so the title bar still receives the events watched here.
    return QWidget::eventFilter(watched, event);
}

} // namespace upd
