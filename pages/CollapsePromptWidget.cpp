/*
 * Draws a filled box with a small arrow on its left edge around one white label, and resizes
 * itself whenever the label's text changes.
 */
#include "pages/CollapsePromptWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygon>

CollapsePromptWidget::CollapsePromptWidget(QWidget* parent)
    : QWidget(parent,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("CollapsePromptWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(51, 30);
    // Without this, the strip left of the box and around the arrow would show a window background.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    // The left margin of 25 keeps the text clear of the arrow and the box's edge.
    layout->setContentsMargins(25, 0, 20, 0);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumSize(0, 30);
    m_label->setMaximumSize(16777215, 30);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("QLabel{font: 12px; color: white;}"));
    layout->addWidget(m_label);
}

void CollapsePromptWidget::setPromptText(const QString& text) {
    m_label->setText(text);
    // The label takes its new size first, then the window follows, so a shorter name shrinks the
    // bubble as well.
    m_label->adjustSize();
    adjustSize();
    updateGeometry();
}

void CollapsePromptWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour(150, 168, 188);
    p.setBrush(colour);
    p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    // The box starts at x 5 to leave room for the arrow. At a width of 51 the rectangle spans x 5
    // to 49, and its one-pixel outline reaches the last column, 50.
    p.drawRect(QRect(QPoint(5, 0), QPoint(width() - 2, height() - 1)));
    const int c = height() / 2;
    QPolygon tip;
    // At height 30 the centre is 15 and the corners are (0, 15), (6, 19) and (6, 11). The base at
    // x 6 lies inside the box, so no gap shows.
    tip << QPoint(0, c) << QPoint(6, c + 4) << QPoint(6, c - 4);
    p.drawPolygon(tip);
}
