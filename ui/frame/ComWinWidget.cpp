#include "ui/frame/ComWinWidget.h"

#include "platform/ScreenGeometry.h"
#include "ui/frame/ComWinTitleBar.h"
#include "ui/frame/FrameGeometry.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FrameGeometry;

ComWinWidget::ComWinWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    m_titleBar = new ComWinTitleBar(ComWinTitleBar::OwnerWindow, this);
    connect(m_titleBar, &ComWinTitleBar::sig_close, this, &QWidget::close);
    connect(m_titleBar, &ComWinTitleBar::sig_setMinWin, this, &QWidget::showMinimized);
    connect(m_titleBar, &ComWinTitleBar::sig_setMaxOrNormalWin, this, &ComWinWidget::setToWindowMaxWin);
    m_titleHeight = m_titleBar->height();

    m_toolBar = new ComWinToolBar(this);
    m_central = new QWidget(this);
    m_central->setCursor(Qt::ArrowCursor);
    m_central->setAutoFillBackground(true);
    m_central->installEventFilter(this);
    m_statusBar = new ComWinStatusBar(this);

    m_titleBar->setDropdownVisible(false);
    m_toolBar->hide();
    m_statusBar->hide();

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->addWidget(m_titleBar);
    m_mainLayout->addWidget(m_toolBar);
    m_mainLayout->addWidget(m_central);
    m_mainLayout->addWidget(m_statusBar);
    m_mainLayout->setSpacing(0);

    setObjectName(QStringLiteral("comWinWindow"));
    setMouseTracking(true);
    setPalette(QPalette(QColor(208, 208, 208)));
    m_mainLayout->setContentsMargins(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
}

ComWinWidget::~ComWinWidget() {
    delete m_titleBar;
    delete m_toolBar;
    delete m_central;
    delete m_statusBar;
    delete m_mainLayout;
}

void ComWinWidget::setWinTitle(const QString& title) {
    m_titleBar->setTitle(title);
    setWindowTitle(title);
}

void ComWinWidget::setTitleButtonVisible(int index, bool visible) {
    m_titleBar->setButtonVisible(index, visible);
}
void ComWinWidget::setDropdownButtonVisible(bool visible) { m_titleBar->setDropdownVisible(visible); }
void ComWinWidget::setMinButtonVisible(bool visible) { m_titleBar->setMinVisible(visible); }
void ComWinWidget::setMaxButtonVisible(bool visible) { m_titleBar->setMaxVisible(visible); }
void ComWinWidget::setResizeLocked(int lock) { m_resizeLock = lock; }

void ComWinWidget::setTitleBarHeight(int h) {
    m_titleBar->setFixedHeight(h);
    m_titleHeight = h;
}

void ComWinWidget::setLayoutMargins(int left, int top, int right, int bottom) {
    m_mainLayout->setContentsMargins(left, top, right, bottom);
}

void ComWinWidget::hideTitleBar() { m_titleBar->hide(); }
int ComWinWidget::horizontalFrameExtent() const { return m_marginLeft + m_marginRight; }
int ComWinWidget::verticalFrameExtent() const { return m_marginTop + m_marginBottom + m_titleHeight; }

QSize ComWinWidget::clampToScreen(int w, int h) const {
    return FrameGeometry::clampToScreen(w, h, ScreenGeometry::instance()->availableGeometry());
}

void ComWinWidget::setEdge(int edge) {
    m_edge = edge;
    setCursor(edgeCursorShape(edge));
}

void ComWinWidget::setToWindowMaxWin() {
    if (m_maximized) {
        m_maximized = false;
        setGeometry(m_normalGeometry);
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowmax")));
    } else {
        m_maximized = true;
        m_normalGeometry = geometry();
        setGeometry(ScreenGeometry::instance()->availableGeometry());
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
    }
}

void ComWinWidget::on_windowMove(const QPoint& pos) { move(pos); }

void ComWinWidget::showMaximized() {
    show();
    m_normalGeometry = geometry();
    m_maximized = true;
    setGeometry(ScreenGeometry::instance()->availableGeometry());
    m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
}

void ComWinWidget::showNormal() {
    setWindowState(Qt::WindowNoState);
    show();
    if (m_maximized) {
        setGeometry(ScreenGeometry::instance()->availableGeometry());
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
        return;
    }
    if (m_normalGeometry.isValid())
        setGeometry(m_normalGeometry);
    m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowmax")));
}

void ComWinWidget::showWinMinimized() { QWidget::showMinimized(); }

bool ComWinWidget::eventFilter(QObject* watched, QEvent* event) {
    // The central area tracks no moves, so an edge taken on the border would otherwise still be
    // in force for a press inside it.
    if (watched == m_central && event->type() == QEvent::Enter && !m_maximized && m_resizeLock == 0)
        setEdge(EdgeNone);
    return QWidget::eventFilter(watched, event);
}

void ComWinWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void ComWinWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_resizeStarted = false;
        if (m_resizeLock == 0)
            setEdge(EdgeNone);
    }
    QWidget::mouseReleaseEvent(event);
}

void ComWinWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->localPos().toPoint().y() <= m_titleHeight &&
        m_resizeLock == 0)
        setToWindowMaxWin();
    QWidget::mouseDoubleClickEvent(event);
}

void ComWinWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->localPos().toPoint();
    if (!m_pressed) {
        if (!m_maximized && m_resizeLock == 0)
            setEdge(edgeRegion(pos, size(), kWindowBand));
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!m_resizeStarted) {
        const QPoint offset = grabOffset(pos, size(), kWindowBand);
        m_grabX = offset.x();
        m_grabY = offset.y();
        m_resizeStarted = true;
    }
    const QPoint global = event->screenPos().toPoint();
    if (m_edge != EdgeNone)
        setGeometry(resizeByEdge(geometry(), m_edge, global, QPoint(m_grabX, m_grabY), minimumSize()));

    if (m_maximized && pos.y() < m_titleHeight && m_resizeLock == 0) {
        const QRect available = ScreenGeometry::instance()->availableGeometry();
        const int left = restoredLeft(global.x(), m_normalGeometry.width(), available.width());
        setGeometry(left, 0, m_normalGeometry.width(), m_normalGeometry.height());
        m_maximized = false;
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowmax")));
    }
    QWidget::mouseMoveEvent(event);
}

void ComWinWidget::paintEvent(QPaintEvent* event) {
    m_titleBar->updateElidedTitle();
    QWidget::paintEvent(event);
}

ComWidget::ComWidget(QWidget* parent) : ComWinWidget(parent) {}

void ComWidget::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit sigWinClosed();
}
