/*
 * Paints a see-through dark panel with an animated image and a text label. The animation stands
 * still until start is called, and showing or hiding the panel is left to its user.
 */
#include "ui/frame/LoadingMatte.h"

#include "app/CommonUtils.h"
#include "ui_LoadingMatte.h"

#include <QLinearGradient>
#include <QMovie>
#include <QPainter>

LoadingMatte::LoadingMatte(QWidget* parent) : QWidget(parent), ui(new Ui::LoadingMatte) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    // Only the frameless hint, so that a matte with a parent stays a child widget.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground, false);
    // Lets what lies behind show through the half-transparent fill of paintEvent.
    setAttribute(Qt::WA_TranslucentBackground);
    // Owned by this widget as a child, so the destructor deletes only ui.
    m_movie = new QMovie(this);
    m_movie->setFileName(QStringLiteral(":/public/loading48.gif"));
    ui->lm_loadinglabel->setMovie(m_movie);
    ui->lm_showlabel->setText(tr("处理中，请耐心等待……"));
}

LoadingMatte::~LoadingMatte() { delete ui; }

void LoadingMatte::start() { m_movie->start(); }
void LoadingMatte::stop() { m_movie->stop(); }
bool LoadingMatte::isRunning() const { return m_movie->state() == QMovie::Running; }
QLabel* LoadingMatte::textLabel() const { return ui->lm_showlabel; }

void LoadingMatte::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    QLinearGradient gradient(0, 0, width(), height());
    // All three stops share one colour, so the fill is even: black at alpha 100 of 255, about 39
    // percent.
    gradient.setColorAt(0, QColor(0, 0, 0, 100));
    gradient.setColorAt(0.5, QColor(0, 0, 0, 100));
    gradient.setColorAt(1, QColor(0, 0, 0, 100));
    p.fillRect(rect(), gradient);
    p.end();
    QWidget::paintEvent(event);
}
