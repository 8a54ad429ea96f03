/*
 * Shows one task as four stacked text lines, and turns a mouse press anywhere on the card into two
 * signals, one with the stored model index and one with the stored uuid.
 */
#include "task/pages/diagram/QuorTaskShowFrame.h"

#include <QLabel>
#include <QVBoxLayout>

QuorTaskShowFrame::QuorTaskShowFrame(QWidget* parent) : QFrame(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(6);
    m_showId = new QLabel(this);
    m_title = new QLabel(this);
    m_manager = new QLabel(this);
    m_end = new QLabel(this);
    for (QLabel* l : {m_showId, m_title, m_manager, m_end})
        v->addWidget(l);
}

void QuorTaskShowFrame::setShowId(const QString& showId) { m_showId->setText(showId); }

// The text is cut to about two lines at the card's present width, so the size must be set before
// the title: at a width of 200 it may take 2 * 199 - 18 = 380 pixels.
void QuorTaskShowFrame::setTitle(const QString& title) {
    m_title->setWordWrap(true);
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, 2 * (width() - 1) - 18));
}

void QuorTaskShowFrame::setCreatorName(const QString& name) { m_manager->setText(tr("负责人: ") + name); }
void QuorTaskShowFrame::setPlanEndTime(const QString& time) { m_end->setText(tr("截止时间: ") + time); }
QString QuorTaskShowFrame::showIdText() const { return m_showId->text(); }
QString QuorTaskShowFrame::titleText() const { return m_title->text(); }

// Both signals go out before the base class handles the press.
void QuorTaskShowFrame::mousePressEvent(QMouseEvent* event) {
    emit sigTaskShowSelected(m_modelIndex);
    emit sigTaskUuidSelected(m_taskId);
    QFrame::mousePressEvent(event);
}
