/*
 * Steps a label through six style-sheet images on a repeating timer, which is already running when
 * the constructor returns.
 */
#include "pages/IconLoadWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

IconLoadWidget::IconLoadWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setFixedSize(18, 18);
    layout->addWidget(m_label);
    showFrame(1);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &IconLoadWidget::changePicture);
    m_timer->start(kFrameMs);
}

IconLoadWidget::~IconLoadWidget() {
    m_timer->stop();
    m_timer->deleteLater();
}

QString IconLoadWidget::frameStyle(int frame) {
    return QStringLiteral("image: url(:/public/loadingicon%1.png)").arg(frame);
}

void IconLoadWidget::showFrame(int frame) {
    m_frame = frame;
    m_label->setStyleSheet(frameStyle(frame));
}

void IconLoadWidget::start() { m_timer->start(kFrameMs); }
void IconLoadWidget::stop() { m_timer->stop(); }

void IconLoadWidget::changePicture() {
    // m_counter is the shown frame minus one: the first tick makes it 1 and shows frame 2, the
    // fifth makes it 5 and shows frame 6, and the sixth passes 5, so it wraps to 0 and frame 1.
    ++m_counter;
    if (m_counter > 5) {
        m_counter = 0;
        showFrame(1);
    } else {
        showFrame(m_counter + 1);
    }
}

void IconLoadWidget::paintEvent(QPaintEvent*) {}
