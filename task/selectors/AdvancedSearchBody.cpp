/*
 * Draws one search result row and turns pointer movement into signals. setData fills the labels
 * and styles task rows apart from the others, and the stored row then decides which signals go
 * out. Enter and leave events mainly force a repaint, because paintEvent is where the hover state,
 * the preview timer and the dismiss signal are worked out.
 */
#include "task/selectors/AdvancedSearchBody.h"

#include "ui/frame/RoundImageWidget.h"
#include "ui_AdvancedSearchBody.h"

#include <QMouseEvent>
#include <QPainter>

AdvancedSearchBody::AdvancedSearchBody(QWidget* parent)
    : QWidget(parent), ui(new Ui::AdvancedSearchBody), m_timer(new QTimer) {
    ui->setupUi(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AdvancedSearchBody::slotTimerShot);
}

AdvancedSearchBody::~AdvancedSearchBody() {
    // The timer was made without a parent, so it has to be deleted here.
    m_timer->deleteLater();
    delete ui;
}

void AdvancedSearchBody::setNameText(const QString& text, const QFont& font) {
    ui->label_name->setFont(font);
    ui->label_name->setText(text);
}

void AdvancedSearchBody::setContentText(const QString& text, const QFont& font) {
    ui->label_content->setFont(font);
    ui->label_content->setText(text);
}

QString AdvancedSearchBody::nameText() const { return ui->label_name->text(); }

QString AdvancedSearchBody::contentText() const { return ui->label_content->text(); }

void AdvancedSearchBody::addRoundImage(const QString& path, int width, int height) {
    if (path.isEmpty())
        return;
    ui->horizontalLayout_2->insertWidget(0, new RoundImageWidget(width, height, path, QString(), this));
}

void AdvancedSearchBody::setData(const SearchResultRow& row) {
    m_row = row;
    QFont nameFont = font();
    QFont contentFont = font();
    if (row.section == QLatin1String("任务")) {
        nameFont.setPixelSize(9);
        contentFont.setWeight(75);
        addRoundImage(row.image, 16, 16);
    } else {
        contentFont.setPixelSize(11);
        contentFont.setWeight(25);
        addRoundImage(row.image, 30, 30);
    }
    setNameText(row.title, nameFont);
    setContentText(row.text, contentFont);
}

void AdvancedSearchBody::slotTimerShot() { emit sigRequestPreViewTaskInfo(m_row.id); }

void AdvancedSearchBody::enterEvent(QEvent*) {
    // Provisional colour: repaint() leads to paintEvent, which sets it again from the pointer's
    // position.
    m_background = QColor(QStringLiteral("#dcdfe4"));
    repaint();
}

void AdvancedSearchBody::leaveEvent(QEvent*) {
    m_background = Qt::white;
    repaint();
}

// The hover state follows the pointer at every paint; a task row asks for its preview once the
// pointer has rested on it for the delay.
void AdvancedSearchBody::paintEvent(QPaintEvent* e) {
    const bool task = m_row.section == QLatin1String("任务");
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_background = QColor(QStringLiteral("#dcdfe4"));
        // Only the change from outside to inside starts the timer; restarting it at each repaint
        // would keep pushing the preview back.
        if (!m_hovered && task)
            m_timer->start(kPreviewDelayMs);
        m_hovered = true;
    } else {
        // Runs at any repaint with the pointer elsewhere, so a task row can send the dismiss
        // signal repeatedly, even with no preview open.
        m_timer->stop();
        if (task)
            emit sigRequestPreViewTaskInfoDismiss(m_row.id);
        m_background = Qt::white;
        m_hovered = false;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    QWidget::paintEvent(e);
}

void AdvancedSearchBody::mouseReleaseEvent(QMouseEvent* e) {
    // A press on the row may be released outside it; that picks nothing.
    if (rect().contains(e->pos()))
        emit sigItemSelected(m_row.section, m_row.id);
}
