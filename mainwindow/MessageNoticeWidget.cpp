#include "mainwindow/MessageNoticeWidget.h"

#include "app/CommonUtils.h"
#include "pages/AlonePageManager.h"
#include "ui/frame/RoundImageWidget.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

MessageNoticeWidget::MessageNoticeWidget(QWidget* parent) : NoticePopup(parent) {
    setObjectName(QStringLiteral("MessageNoticeWidget"));
    resize(270, 85);
    setMinimumSize(270, 80);
    setMaximumSize(270, 85);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("messagenotice_border_frame"));
    border->setFrameShape(QFrame::StyledPanel);
    border->setFrameShadow(QFrame::Raised);
    outer->addWidget(border);
    auto* grid2 = new QGridLayout(border);
    grid2->setVerticalSpacing(0);
    int left = 0;
    grid2->getContentsMargins(&left, nullptr, nullptr, nullptr);
    grid2->setContentsMargins(left, 0, 0, 0);
    auto* imageFrame = new QFrame(border);
    imageFrame->setObjectName(QStringLiteral("image_frame"));
    imageFrame->setFixedSize(65, 65);
    m_imageLayout = new QVBoxLayout(imageFrame);
    m_imageLayout->setContentsMargins(0, 0, 0, 0);
    grid2->addWidget(imageFrame, 0, 0, 2, 1);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(3, 2, 2, 3);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 1);
    m_title = new QLabel(border);
    m_title->setObjectName(QStringLiteral("messagenotice_name_label"));
    m_title->setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    grid->addWidget(m_title, 0, 0, 2, 1);
    auto* buttons = new QFrame(border);
    buttons->setObjectName(QStringLiteral("frame"));
    auto* buttonRow = new QHBoxLayout(buttons);
    int bl = 0, bb = 0;
    buttonRow->getContentsMargins(&bl, nullptr, nullptr, &bb);
    buttonRow->setContentsMargins(bl, 0, 0, bb);
    buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_setting = new QPushButton(buttons);
    m_setting->setObjectName(QStringLiteral("messagenotice_setting_pushButton"));
    m_setting->setFixedSize(28, 28);
    m_close = new QPushButton(buttons);
    m_close->setObjectName(QStringLiteral("messagenotice_close_pushButton"));
    m_close->setFixedSize(28, 28);
    buttonRow->addWidget(m_setting);
    buttonRow->addWidget(m_close);
    grid->addWidget(buttons, 0, 1);
    grid2->addLayout(grid, 0, 1);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    m_first = new QLabel(border);
    m_first->setObjectName(QStringLiteral("messagenotice_first_label"));
    m_second = new QLabel(border);
    m_second->setObjectName(QStringLiteral("messagenotice_second_label"));
    for (QLabel* l : {m_first, m_second}) {
        l->setFixedWidth(171);
        l->setFont(QFont(QStringLiteral("Microsoft YaHei")));
        lines->addWidget(l);
    }
    lines->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid2->addLayout(lines, 1, 1);
    setWindowTitle(QStringLiteral("Form"));
    QMetaObject::connectSlotsByName(this);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/messagenotice.qss")));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer.setParent(this);
    QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(cornerGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080), size()));
    show();
    m_animation = new QPropertyAnimation(this, "windowOpacity");
    m_animation->setDuration(kFadeMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
    hide();
}

MessageNoticeWidget::~MessageNoticeWidget() {
    m_animation->stop();
    delete m_animation;
}

QRect MessageNoticeWidget::cornerGeometry(const QRect& available, const QSize& size) {
    QRect r(QPoint(0, 0), size);
    r.moveBottomRight(QPoint(available.right() - 1, available.bottom() - 1));
    return r;
}

void MessageNoticeWidget::setNoticeInfo(const MessageNoticeInfo& info) {
    // A reused notice keeps one picture: the old one goes, and a picture of the same person is not
    // made again for every notice.
    const bool samePhoto = m_photo && m_info.photo == info.photo;
    m_info = info;
    if (!samePhoto) {
        delete m_photo;
        m_photo = new RoundImageWidget(65, 65, info.photo, info.title, this);
        m_imageLayout->addWidget(m_photo);
    }
    m_title->setText(info.title);
    setTextLines(info.firstLine, info.secondLine);
}

void MessageNoticeWidget::setTextLines(const QString& first, const QString& second) {
    auto twoLines = [](QLabel* label, const QString& text) {
        label->setFixedSize(171, 32);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignVCenter);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 332));
        label->show();
    };
    if (first.isEmpty() && second.isEmpty()) {
        m_first->hide();
        m_second->hide();
    } else if (second.isEmpty()) {
        twoLines(m_first, first);
        m_second->hide();
    } else if (first.isEmpty()) {
        m_first->hide();
        twoLines(m_second, second);
    } else {
        for (auto [label, text] : {std::pair<QLabel*, QString>{m_first, first}, {m_second, second}}) {
            label->setFixedSize(171, 16);
            label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 171));
            label->show();
        }
    }
}

void MessageNoticeWidget::startDisappearTimer(int ms) {
    // One connection however often the creator restarts the timer.
    connect(&m_timer, &QTimer::timeout, this, &MessageNoticeWidget::on_messagenotice_close_pushButton_clicked,
            Qt::UniqueConnection);
    m_timer.start(ms);
}

void MessageNoticeWidget::keepShown(int ms) {
    // A fade-out that had begun is called off: the notice is new again.
    if (m_animation->state() == QAbstractAnimation::Running && m_animation->endValue().toDouble() == 0.0) {
        m_animation->stop();
        setWindowOpacity(1.0);
    }
    show();
    if (ms > 0)
        startDisappearTimer(ms);
    else
        m_timer.stop();
}

void MessageNoticeWidget::on_messagenotice_close_pushButton_clicked() {
    m_animation->stop();
    m_animation->setDuration(kFadeMs);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->start();
    if (!m_finishConnected) {
        m_finishConnected = true;
        connect(m_animation, &QPropertyAnimation::finished, this, &MessageNoticeWidget::on_finished);
    }
}

void MessageNoticeWidget::on_messagenotice_setting_pushButton_clicked() {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showProinfoPageSetOption(3);
}

void MessageNoticeWidget::on_finished() {
    m_timer.stop();
    emit sig_releaseSelf();
    close();
}

void MessageNoticeWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit sig_mnWidgetClick(m_info.id, m_info.type);
    NoticePopup::mousePressEvent(event);
}

void MessageNoticeWidget::closeEvent(QCloseEvent* event) {
    emit releaseSelf();
    NoticePopup::closeEvent(event);
}
