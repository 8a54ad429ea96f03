#include "mainwindow/MainHead.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "pages/AlonePageManager.h"
#include "personal/ImageFrame.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/UserMenus.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QFrame* plainFrame(const QString& name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    f->setFrameShadow(QFrame::Raised);
    return f;
}
} // namespace

MainHead::MainHead(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainHead"));
    resize(133, 44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_4"));
    outer->setSpacing(0);
    outer->setContentsMargins(13, 2, 12, 2);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(6);
    outer->addLayout(grid);

    m_imageFrame = new ImageFrame(this);
    m_imageFrame->setObjectName(QStringLiteral("image_frame"));
    m_imageFrame->setFixedSize(38, 38);
    m_imageFrame->setCursor(Qt::PointingHandCursor);
    m_imageFrame->setFrameShape(QFrame::NoFrame);
    m_imageFrame->setFrameShadow(QFrame::Raised);
    auto* imageLayout = new QVBoxLayout(m_imageFrame);
    imageLayout->setObjectName(QStringLiteral("imageVerticalLayout"));
    imageLayout->setSpacing(0);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_imageFrame, 0, 0, 2, 1);

    QFrame* frame = plainFrame(QStringLiteral("frame"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 2, 0);
    QFrame* frame3 = plainFrame(QStringLiteral("frame_3"), frame);
    frameLayout->addWidget(frame3);
    auto* row = new QHBoxLayout(frame3);
    row->setSpacing(2);
    row->setContentsMargins(4, 0, 0, 0);
    m_name = new QLabel(QStringLiteral("name"), frame3);
    m_name->setObjectName(QStringLiteral("headname"));
    m_name->setMinimumSize(0, 19);
    m_name->setMaximumHeight(19);
    QFont bold(QStringLiteral("Microsoft YaHei"));
    bold.setWeight(75);
    m_name->setFont(bold);
    row->addWidget(m_name);
    QFrame* frame2 = plainFrame(QStringLiteral("frame_2"), frame3);
    auto* arrowLayout = new QVBoxLayout(frame2);
    arrowLayout->setSpacing(0);
    arrowLayout->setContentsMargins(0, 3, 0, 0);
    m_selectButton = new QPushButton(frame2);
    m_selectButton->setObjectName(QStringLiteral("selectstatepushbutton"));
    m_selectButton->setFixedSize(14, 14);
    m_selectButton->setCursor(Qt::PointingHandCursor);
    arrowLayout->addWidget(m_selectButton);
    row->addWidget(frame2);
    row->addLayout(new QHBoxLayout);
    auto* nameHolder = new QHBoxLayout;
    nameHolder->setSpacing(0);
    nameHolder->addWidget(frame);
    grid->addLayout(nameHolder, 0, 1, 2, 1);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
    m_photo = new RoundImageWidget(38, 38, getUserHeadIco(), getUserName(), this);
    imageLayout->addWidget(m_photo);
    m_stateButton = new QPushButton(m_imageFrame);
    m_stateButton->setObjectName(QStringLiteral("m_stateiconpushbutton"));
    m_stateButton->setGeometry(22, 23, 16, 16);
    m_stateButton->setStyleSheet(
        QStringLiteral("QPushButton#m_stateiconpushbutton{border:none; image: url(:/public/Online12.png);}"));

    // One retry chain per head, however many updates arrive while the file is missing.
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kPhotoRetryMs);
    connect(m_retry, &QTimer::timeout, this, &MainHead::on_UserHeadImgChange);

    connect(m_imageFrame, &ImageFrame::sig_clicked, this, &MainHead::on_getClickedSig);
    connect(m_stateButton, &QPushButton::clicked, this, &MainHead::slotClickedChangeStatusPb);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigUserStatusChange, this, &MainHead::on_UserStatusChange);
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &MainHead::on_UserInfoUpdate);
    }
    connect(m_selectButton, &QPushButton::clicked, this, &MainHead::slotOperPb);
}

MainHead::~MainHead() {
    if (m_statusMenu)
        m_statusMenu->deleteLater();
    if (m_operMenu)
        m_operMenu->deleteLater();
}

QString MainHead::shownName() const { return m_name->text(); }

QString MainHead::stateStyle(int status) {
    const char* icon = nullptr;
    switch (status) {
    case 0:
        icon = "Offline12";
        break;
    case 1:
        icon = "Online12";
        break;
    case 3:
        icon = "Busy12";
        break;
    case 4:
        icon = "Leave12";
        break;
    default:
        return QString();
    }
    return QStringLiteral("QPushButton#m_stateiconpushbutton{border:none;image: url(:/public/%1.png);}")
        .arg(QLatin1String(icon));
}

void MainHead::setUserInfo(const QString& name, const QString& headImage, UserStatus status) {
    setUserNameAndPhoto(name, headImage);
    on_UserStatusChange(status);
}

void MainHead::setUserNameAndPhoto(const QString& name, const QString& headImage) {
    m_name->setText(name);
    m_headImage = headImage;
    m_photo->setImage(headImage, name);
}

void MainHead::on_UserStatusChange(UserStatus status) {
    const QString style = stateStyle(int(status));
    if (!style.isEmpty())
        m_stateButton->setStyleSheet(style);
    m_photo->setOpacity(int(status) == 0 ? 0.5 : 1.0);
}

void MainHead::on_UserInfoUpdate(QString uid) {
    if (uid != getUserId())
        return;
    m_headImage = getUserHeadIco();
    on_UserHeadImgChange();
    m_name->setText(getUserName());
}

void MainHead::on_UserHeadImgChange() {
    if (QFile::exists(m_headImage)) {
        m_retry->stop();
        m_photo->setImage(m_headImage, m_name->text());
        return;
    }
    if (!m_retry->isActive())
        m_retry->start();
}

void MainHead::on_getClickedSig() {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showProinfoPage();
}

void MainHead::slotClickedChangeStatusPb() {
    const QRect r = m_stateButton->geometry();
    const QPoint at = mapToGlobal(QPoint(r.x() + r.width(), r.y() + r.height()));
    if (!m_statusMenu)
        m_statusMenu = new UserStatusMenu(this);
    m_statusMenu->menu()->exec(at);
}

void MainHead::slotOperPb() {
    const QRect r = m_selectButton->geometry();
    const QPoint at = mapToGlobal(QPoint(r.x() + r.width(), r.y() + r.height()));
    if (!m_operMenu) {
        m_operMenu = new UserOperMenu(this);
        // The own profile and the head picture are standalone windows.
        connect(m_operMenu, &UserOperMenu::sigShowProinfoPage, this, [] {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showProinfoPage();
        });
        connect(m_operMenu, &UserOperMenu::sigShowSetHeadImg, this, [] {
            if (AlonePageManager* pages = AlonePageManager::instance())
                pages->showSetHeadImgWidget();
        });
    }
    m_operMenu->menu()->exec(at);
}

void MainHead::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}
