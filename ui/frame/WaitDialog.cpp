#include "ui/frame/WaitDialog.h"

#include "app/CommonUtils.h"
#include "ui_WaitDialog.h"

#include <QMovie>
#include <QTimer>

WaitDialog::WaitDialog(QWidget* parent, const QString& text, int width, int height)
    : QDialog(parent), ui(new Ui::WaitDialog), m_text(text) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("WaitDialog"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    setFixedSize(width, height);
    setWindowOpacity(0.8);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_movie = new QMovie(QStringLiteral(":/public/loading.gif"));
    ui->waitImg_label->setMovie(m_movie);
    ui->waitImg_label->setScaledContents(true);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitDialog::updateWaitText);
}

WaitDialog::~WaitDialog() {
    delete m_movie;
    delete ui;
}

QString WaitDialog::waitText() const { return ui->waitText_label->text(); }
bool WaitDialog::isAnimating() const { return m_timer->isActive(); }

void WaitDialog::startAnimation() {
    m_movie->start();
    m_timer->start(300);
}

void WaitDialog::execWait() {
    startAnimation();
    exec();
}

void WaitDialog::openWait() {
    startAnimation();
    open();
}

void WaitDialog::showWait() {
    startAnimation();
    show();
}

void WaitDialog::stopWait() {
    m_movie->stop();
    m_timer->stop();
    // A stop by the owner is not the user's cancel: close() would reject and emit rejected().
    hide();
}

void WaitDialog::updateWaitText() {
    if (m_counter > 8)
        m_counter = 1;
    static const char* const suffixes[4] = {"   ", ".  ", ".. ", "..."};
    ui->waitText_label->setText(m_text + QLatin1String(suffixes[(m_counter - 1) % 4]));
    ++m_counter;
}

void WaitDialog::on_cancel_btn_clicked() {
    m_movie->stop();
    m_timer->stop();
    // Hiding ends a modal run like close() does, but close() would reject and so report the
    // cancel a second time.
    hide();
    emit rejected();
}
