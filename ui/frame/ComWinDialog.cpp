#include "ui/frame/ComWinDialog.h"

#include "ui/frame/ComWinTitleBar.h"

#include <QKeyEvent>
#include <QVBoxLayout>

static bool isEscapePress(QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

ComWinDialog::ComWinDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    m_titleBar = new ComWinTitleBar(ComWinTitleBar::OwnerDialog, this);
    connect(m_titleBar, &ComWinTitleBar::sig_close, this, &QWidget::close);
    m_titleHeight = m_titleBar->height();

    m_toolBar = new ComWinToolBar(this);
    m_central = new QDialog();
    m_statusBar = new ComWinStatusBar(this);

    m_titleBar->setDropdownVisible(false);
    m_titleBar->setMinVisible(false);
    m_titleBar->setMaxVisible(false);

    m_central->setCursor(Qt::ArrowCursor);
    m_central->setAutoFillBackground(true);
    m_central->installEventFilter(this);
    m_toolBar->hide();
    m_statusBar->hide();

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->addWidget(m_titleBar);
    m_mainLayout->addWidget(m_toolBar);
    m_mainLayout->addWidget(m_central);
    m_mainLayout->addWidget(m_statusBar);
    m_mainLayout->setSpacing(0);
    setMouseTracking(true);
    setPalette(QPalette(QColor(208, 208, 208)));
    m_mainLayout->setContentsMargins(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
}

ComWinDialog::~ComWinDialog() {
    delete m_titleBar;
    delete m_toolBar;
    delete m_central;
    delete m_statusBar;
    delete m_mainLayout;
}

void ComWinDialog::setWinTitle(const QString& title) {
    m_titleBar->setTitle(title);
    setWindowTitle(title);
}

void ComWinDialog::setMinVisible(bool visible) { m_titleBar->setMinVisible(visible); }
void ComWinDialog::setMaxVisible(bool visible) { m_titleBar->setMaxVisible(visible); }
void ComWinDialog::setDropdownVisible(bool visible) { m_titleBar->setDropdownVisible(visible); }
void ComWinDialog::setTitleButtonVisible(int index, bool visible) {
    m_titleBar->setButtonVisible(index, visible);
}
int ComWinDialog::horizontalFrameExtent() const { return m_marginLeft + m_marginRight; }
int ComWinDialog::verticalFrameExtent() const { return m_marginTop + m_marginBottom + m_titleHeight; }

void ComWinDialog::setLayoutMargins(int left, int top, int right, int bottom) {
    m_mainLayout->setContentsMargins(left, top, right, bottom);
}

void ComWinDialog::setTitleBarHeight(int h) {
    m_titleBar->setFixedHeight(h);
    m_titleHeight = h;
}

bool ComWinDialog::eventFilter(QObject* watched, QEvent* event) {
    // Dialogs here end only by their own buttons; Escape must not reject them.
    if (isEscapePress(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void ComWinDialog::paintEvent(QPaintEvent* event) {
    m_titleBar->updateElidedTitle();
    QWidget::paintEvent(event);
}

ComMacWidget::ComMacWidget(QWidget* parent) : QWidget(parent) {
    m_central = new QWidget(this);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_central);
    setWindowFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
}

ComMacWidget::~ComMacWidget() {
    delete m_central;
    delete m_mainLayout;
}

ComMacDialog::ComMacDialog(QWidget* parent) : QDialog(parent) {
    m_central = new QDialog();
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_central);
    m_central->installEventFilter(this);
}

ComMacDialog::~ComMacDialog() {
    delete m_central;
    delete m_mainLayout;
}

bool ComMacDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isEscapePress(event))
        return true;
    return QDialog::eventFilter(watched, event);
}
