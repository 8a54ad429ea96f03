#include "ui/frame/WinMainWidget.h"

#include "app/CustomerService.h"
#include "platform/ScreenGeometry.h"
#include "ui/frame/ComWinTitleBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace FrameGeometry;

QString WinTitlebarWidget::unselectedTabStyle(const QString& objectName) {
    return QStringLiteral("QPushButton#%1{color:#b7ffda;background-color:rgb(60, 184,121);font: 16px "
                          "\"微软雅黑\";border: 0px;padding:0px;}")
        .arg(objectName);
}

QString WinTitlebarWidget::selectedTabStyle(const QString& objectName, const QString& image) {
    return QStringLiteral("QPushButton#%1{color:transparent;border-image:url(:/public/%2)}")
        .arg(objectName, image);
}

static QPushButton* makeTab(QWidget* parent, const QString& text, const QString& name) {
    auto* b = new QPushButton(text, parent);
    b->setFixedSize(73, 35);
    b->setCursor(Qt::PointingHandCursor);
    b->setObjectName(name);
    return b;
}

WinTitlebarWidget::WinTitlebarWidget(QWidget* parent) : QWidget(parent) {
    qRegisterMetaType<SelectTitleButton>("SelectTitleButton");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(25);

    m_leftFrame = new QFrame(this);
    m_rightFrame = new QFrame(this);
    for (QFrame* f : {m_leftFrame, m_rightFrame}) {
        f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        f->setFixedSize(250, 30);
        f->setMouseTracking(true);
        f->setFrameShadow(QFrame::Raised);
    }
    m_rightFrame->setLineWidth(0);

    m_leftTitle = new QLabel(m_leftFrame);
    m_leftTitle->setFixedHeight(20);
    m_iconLabel = new QLabel(m_leftFrame);
    m_iconLabel->setFixedSize(10, 18);
    m_iconLabel->setStyleSheet(QStringLiteral("border-image: url(:/public/wintitleicon.png)"));
    m_leftTitle->setMouseTracking(true);
    m_iconLabel->setMouseTracking(true);
    m_leftTitle->setStyleSheet(QStringLiteral("color: black;font: 12px \"微软雅黑\";"));

    m_taskButton = makeTab(m_leftFrame, QStringLiteral("任务"), QStringLiteral("qvmw_task"));
    m_taskButton->setStyleSheet(
        QStringLiteral("QPushButton#qvmw_task{color:transparent;border-image:url(:/public/taskfocus.png)}"));
    m_reportButton = makeTab(m_leftFrame, QStringLiteral("报告"), QStringLiteral("qvmw_report"));
    m_cultureButton = makeTab(m_leftFrame, QStringLiteral("同事圈"), QStringLiteral("qvmw_culture"));
    m_reportButton->setStyleSheet(unselectedTabStyle(m_reportButton->objectName()));
    m_cultureButton->setStyleSheet(unselectedTabStyle(m_cultureButton->objectName()));
    connect(m_taskButton, &QPushButton::clicked, this, &WinTitlebarWidget::slotButtonTask);
    connect(m_reportButton, &QPushButton::clicked, this, &WinTitlebarWidget::slotButtonReport);
    connect(m_cultureButton, &QPushButton::clicked, this, &WinTitlebarWidget::slotButtonCulture);

    m_leftLayout = new QHBoxLayout();
    m_leftLayout->addWidget(m_iconLabel);
    m_leftLayout->addWidget(m_leftTitle);
    m_taskButton->hide();
    m_reportButton->hide();
    m_cultureButton->hide();
    m_leftTitle->hide();
    m_leftFrame->setLayout(m_leftLayout);
    m_leftLayout->setContentsMargins(10, 0, 0, 0);
    m_leftLayout->setSpacing(8);
    m_leftLayout->addStretch();

    auto makeButton = [this]() {
        auto* b = new QPushButton(m_rightFrame);
        b->setFixedSize(25, 25);
        b->installEventFilter(this);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_closeButton = makeButton();
    m_maxButton = makeButton();
    m_minButton = makeButton();
    m_dropdownButton = makeButton();
    m_serviceButton = makeButton();

    m_buttonRow = new QHBoxLayout();
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_serviceButton);
    m_buttonRow->addWidget(m_dropdownButton);
    m_buttonRow->addWidget(m_minButton);
    m_buttonRow->addWidget(m_maxButton);
    m_buttonRow->addWidget(m_closeButton);
    m_buttonRow->setSpacing(0);
    m_rightLayout = new QVBoxLayout();
    m_rightLayout->addLayout(m_buttonRow);
    m_rightLayout->addStretch();
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightFrame->setLayout(m_rightLayout);

    m_minButton->setStyleSheet(ComWinTitleBar::buttonStyle(QStringLiteral("windowmin")));
    m_maxButton->setStyleSheet(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
    m_closeButton->setStyleSheet(ComWinTitleBar::buttonStyle(QStringLiteral("windowclose")));
    m_dropdownButton->setStyleSheet(ComWinTitleBar::buttonStyle(QStringLiteral("windowdropdown")));
    m_serviceButton->setStyleSheet(QStringLiteral(
        "QPushButton {background: transparent;border-image:url(:/customerservice/customerservice.png)} "
        "QPushButton:hover {background: "
        "transparent;border-image:url(:/customerservice/customerserviceH.png)}"));

    m_headLayout = new QVBoxLayout();
    m_headLayout->setContentsMargins(6, 0, 0, 0);
    m_centerTitle = new QLabel(this);
    m_layout = new QHBoxLayout(this);
    m_layout->addWidget(m_leftFrame);
    m_layout->addStretch();
    m_layout->addWidget(m_centerTitle);
    m_layout->addStretch();
    m_layout->addWidget(m_rightFrame);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_centerTitle->setMouseTracking(true);
    m_centerTitle->setAlignment(Qt::AlignCenter);
    m_centerTitle->setStyleSheet(QStringLiteral("color: black;font: 12px \"微软雅黑\";"));

    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QWidget{background-image: url(:/public/gradienticon.png);}"));
}

WinTitlebarWidget::~WinTitlebarWidget() {
    if (m_head)
        m_head->deleteLater();
    // The head layout was never given to a widget, so nothing else frees it.
    delete m_headLayout;
}

QPushButton* WinTitlebarWidget::tabButton(int tab) const {
    switch (tab) {
    case SelectTask:
        return m_taskButton;
    case SelectReport:
        return m_reportButton;
    case SelectCulture:
        return m_cultureButton;
    default:
        return nullptr;
    }
}

void WinTitlebarWidget::clickTab(int tab) {
    if (QPushButton* b = tabButton(tab))
        emit b->clicked(true);
}

void WinTitlebarWidget::setTitleText(const QString& text) { m_centerTitle->setText(text); }
QString WinTitlebarWidget::titleText() const { return m_centerTitle->text(); }
void WinTitlebarWidget::setMaxButtonStyle(const QString& styleSheet) {
    m_maxButton->setStyleSheet(styleSheet);
}
void WinTitlebarWidget::setMinVisible(bool visible) { m_minButton->setVisible(visible); }
void WinTitlebarWidget::setMaxVisible(bool visible) { m_maxButton->setVisible(visible); }
void WinTitlebarWidget::setLeftTitleText(const QString& text) { m_leftTitle->setText(text); }

void WinTitlebarWidget::setIconFile(const QString& path) {
    m_iconLabel->setPixmap(QPixmap(path).scaled(14, 14));
}

void WinTitlebarWidget::selectTab(SelectTitleButton tab) {
    m_currentTab = tab;
    struct Tab {
        QPushButton* button;
        SelectTitleButton value;
        const char* image;
    };
    const Tab tabs[3] = {{m_taskButton, SelectTask, "taskfocus.png"},
                         {m_reportButton, SelectReport, "reportfocus.png"},
                         {m_cultureButton, SelectCulture, "culturefocus.png"}};
    for (const Tab& t : tabs) {
        const QString name = t.button->objectName();
        t.button->setStyleSheet(t.value == tab ? selectedTabStyle(name, QLatin1String(t.image))
                                               : unselectedTabStyle(name));
    }
    emit sigButtonIndex(m_currentTab);
}

void WinTitlebarWidget::slotButtonTask() { selectTab(SelectTask); }
void WinTitlebarWidget::slotButtonReport() { selectTab(SelectReport); }
void WinTitlebarWidget::slotButtonCulture() { selectTab(SelectCulture); }

bool WinTitlebarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_dropdownButton)
            emit sig_openDropdownMenu();
        else if (watched == m_minButton)
            emit sig_setMinWin();
        else if (watched == m_maxButton)
            emit sig_setMaxOrNormalWin();
        else if (watched == m_closeButton)
            emit sig_close();
        else if (watched == m_serviceButton)
            CustomerService::openCustomerServiceChat();
    }
    return QWidget::eventFilter(watched, event);
}

void WinTitlebarWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && startsTitleDrag(event->pos(), width()))
        m_drag.press(event->screenPos().toPoint());
    QWidget::mousePressEvent(event);
}

void WinTitlebarWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_drag.release();
    QWidget::mouseReleaseEvent(event);
}

void WinTitlebarWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag.dragging())
        m_drag.move(event->screenPos().toPoint(), qobject_cast<WinMainWidget*>(parentWidget()),
                    ScreenGeometry::instance());
    QWidget::mouseMoveEvent(event);
}

void WinTitlebarWidget::paintEvent(QPaintEvent*) { paintStyledBackground(this); }

QRect WinMainWidget::defaultNormalGeometry(const QRect& available) {
    return QRect(400, 150, std::min(1000, available.width()), std::min(700, available.height()));
}

WinMainWidget::WinMainWidget(QWidget* parent) : QWidget(parent) {
    m_titleBar = new WinTitlebarWidget(this);
    m_titleBar->setFocusPolicy(Qt::ClickFocus);
    connect(m_titleBar, &WinTitlebarWidget::sigButtonIndex, this, &WinMainWidget::sigCurTabChanged);
    connect(m_titleBar, &WinTitlebarWidget::sig_close, this, &QWidget::close);
    connect(m_titleBar, &WinTitlebarWidget::sig_setMinWin, this, &WinMainWidget::showWinMinimized);
    connect(m_titleBar, &WinTitlebarWidget::sig_setMaxOrNormalWin, this, &WinMainWidget::setToWindowMaxWin);
    connect(m_titleBar, &WinTitlebarWidget::sig_openDropdownMenu, this, &WinMainWidget::slotOpenDropdownMenu);

    m_central = new QWidget(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_central->setCursor(Qt::ArrowCursor);
    m_central->setAutoFillBackground(true);

    m_innerLayout = new QVBoxLayout();
    m_innerLayout->addWidget(m_central);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->addWidget(m_titleBar);
    m_outerLayout->addLayout(m_innerLayout);
    m_outerLayout->setSpacing(0);

    setObjectName(QStringLiteral("WinMainWidget"));
    setMouseTracking(true);
    m_central->setMouseTracking(true);
    setPalette(QPalette(QColor(208, 208, 208)));
    setFrameMargins(0);
    m_normalGeometry = defaultNormalGeometry(ScreenGeometry::instance()->availableGeometry());
}

WinMainWidget::~WinMainWidget() {
    if (m_menu)
        m_menu->deleteLater();
    delete m_titleBar;
    delete m_central;
}

QMargins WinMainWidget::outerMargins() const { return m_outerLayout->contentsMargins(); }
void WinMainWidget::setFrameMargins(int m) { m_outerLayout->setContentsMargins(m, m, m, m); }
void WinMainWidget::setCurTab(int tab) { m_titleBar->clickTab(tab); }
void WinMainWidget::setTitleText(const QString& text) { m_titleBar->setTitleText(text); }
void WinMainWidget::setMinButtonVisible(bool visible) { m_titleBar->setMinVisible(visible); }
void WinMainWidget::setMaxButtonVisible(bool visible) { m_titleBar->setMaxVisible(visible); }

QPoint WinMainWidget::dropdownMenuPoint() const {
    const QRect bar = m_titleBar->geometry();
    return QPoint(bar.right() - 154, bar.top() + 25);
}

void WinMainWidget::slotOpenDropdownMenu() {
    const QPoint global = mapToGlobal(dropdownMenuPoint());
    if (!m_menu)
        m_menu = makeMainMenu();
    if (m_menu)
        m_menu->exec(global);
}

void WinMainWidget::setEdge(int edge) {
    m_edge = edge;
    setCursor(edgeCursorShape(edge));
}

void WinMainWidget::setToWindowMaxWin() {
    if (m_maximized) {
        setGeometry(m_normalGeometry);
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowmax")));
        setFrameMargins(2);
    } else {
        m_normalGeometry = geometry();
        setGeometry(ScreenGeometry::instance()->availableGeometry());
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
        setFrameMargins(0);
    }
    m_maximized = !m_maximized;
}

void WinMainWidget::on_windowMove(const QPoint& pos) { move(pos); }

void WinMainWidget::showMaximized() {
    show();
    setGeometry(ScreenGeometry::instance()->availableGeometry());
    m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
    setFrameMargins(0);
    m_maximized = true;
}

void WinMainWidget::showNormal() {
    setWindowState(Qt::WindowNoState);
    show();
    if (m_maximized) {
        setGeometry(ScreenGeometry::instance()->availableGeometry());
        m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowreduce")));
        setFrameMargins(0);
        return;
    }
    if (m_normalGeometry.isValid())
        m_normalGeometry = geometry();
    m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowmax")));
    setFrameMargins(2);
}

void WinMainWidget::showWinMinimized() { QWidget::showMinimized(); }

void WinMainWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void WinMainWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        setEdge(EdgeNone);
        m_resizeStarted = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void WinMainWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->localPos().toPoint().y() <= m_titleBar->height())
        setToWindowMaxWin();
    QWidget::mouseDoubleClickEvent(event);
}

void WinMainWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->localPos().toPoint();
    if (!m_pressed) {
        if (!m_maximized)
            setEdge(edgeRegion(pos, size(), kMainWindowBand));
    } else {
        if (!m_resizeStarted) {
            const QPoint offset = grabOffset(pos, size(), kMainWindowBand);
            m_grabX = offset.x();
            m_grabY = offset.y();
            m_resizeStarted = true;
        }
        const QPoint global = event->screenPos().toPoint();
        if (m_edge != EdgeNone)
            setGeometry(resizeByEdge(geometry(), m_edge, global, QPoint(m_grabX, m_grabY), minimumSize()));
        if (m_maximized && pos.y() <= 49) {
            const QRect available = ScreenGeometry::instance()->availableGeometry();
            const int left = restoredLeft(global.x(), m_normalGeometry.width(), available.width());
            setGeometry(left, 0, m_normalGeometry.width(), m_normalGeometry.height());
            m_titleBar->setMaxButtonStyle(ComWinTitleBar::buttonStyle(QStringLiteral("windowmax")));
            m_maximized = false;
            setFrameMargins(2);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void WinMainWidget::leaveEvent(QEvent* event) {
    if (!m_pressed)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void WinMainWidget::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }
