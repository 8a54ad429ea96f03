/*
 * The text set by setText() fixes the size of the box, startCountdown() starts the timer, and its
 * timeout closes the dialog. The shadow flag chosen at construction affects the window attribute
 * or margins, the size and the painting, so these three have to agree.
 */
#include "ui/frame/TimingMessageBox.h"

#include "app/CommonUtils.h"
#include "ui_TimingMessageBox.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
// The shadow's rings round the panel.
constexpr int kShadow = 5;
} // namespace

TimingMessageBox::TimingMessageBox(QWidget* parent, bool shadow)
    : QDialog(parent), ui(new Ui::TimingMessageBox), m_shadow(shadow) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (m_shadow)
        setAttribute(Qt::WA_TranslucentBackground);
    else
        layout()->setContentsMargins(0, 0, 0, 0);
    ui->m_pMsgLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The timer has no parent, so the destructor has to dispose of it.
    m_timer = new QTimer();
    connect(m_timer, &QTimer::timeout, this, &TimingMessageBox::slotTimerOut);
}

TimingMessageBox::~TimingMessageBox() {
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
    delete ui;
}

QSize TimingMessageBox::sizeForText(const QString& text, const QFontMetrics& fm) {
    const int w = fm.horizontalAdvance(text);
    // Both branches meet at 56: a text 50 or 56 wide gives 96, one 57 wide gives 97.
    return QSize(w < 56 ? 96 : w + 40, fm.height() + 30);
}

void TimingMessageBox::setText(const QString& text) {
    ui->m_pMsgLabel->setText(text);
    // Without a shadow its 5 pixels on each side are taken off again, so a size of 96 by 46
    // becomes 86 by 36.
    const QSize margin = m_shadow ? QSize(0, 0) : QSize(2 * kShadow, 2 * kShadow);
    setFixedSize(sizeForText(text, ui->m_pMsgLabel->fontMetrics()) - margin);
}

QString TimingMessageBox::text() const { return ui->m_pMsgLabel->text(); }

void TimingMessageBox::startCountdown(int seconds) { m_timer->start(seconds * 1000); }

// Returns the full interval, not the time left; -1 means that no countdown is running.
int TimingMessageBox::countdownMs() const { return m_timer->isActive() ? m_timer->interval() : -1; }

void TimingMessageBox::slotTimerOut() {
    // The timer repeats by default, so it is stopped before closing.
    m_timer->stop();
    close();
}

void TimingMessageBox::paintEvent(QPaintEvent* event) {
    if (!m_shadow) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor color(147, 147, 147);
    // Each ring lies one pixel further out and is fainter: the alpha runs 112, 62, 41, 25, 12 from
    // the panel's edge outwards.
    for (int i = 0; i < 5; ++i) {
        color.setAlpha(static_cast<int>(112 - 50 * std::sqrt(double(i))));
        p.setPen(QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        p.drawRoundedRect(
            QRect(kShadow - i, kShadow - i, width() - 2 * kShadow + 2 * i, height() - 2 * kShadow + 2 * i), 2,
            2);
    }
    // Ended by hand because only one painter at a time may be active on a widget, and the base
    // class paints next.
    p.end();
    QDialog::paintEvent(event);
}

void showTimedMessage(QWidget* parent, const QString& text, int seconds) {
    auto* box = new TimingMessageBox(parent);
    // Nobody keeps the pointer, so the close() from the timer is also what frees the box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(text);
    box->startCountdown(seconds);
    box->show();
}
