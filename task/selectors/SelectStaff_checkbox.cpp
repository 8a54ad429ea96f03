/*
 * Keeps a user id with a check box and turns changes of its state into sig_userChecked, whether a
 * press or a call of setChecked caused them.
 */
#include "task/selectors/SelectStaff_checkbox.h"

#include <QEvent>
#include <QMouseEvent>

const QString& SelectStaff_checkbox::rowStyle() {
    static const QString style = QStringLiteral(
        "QCheckBox {background:#F8F8F8; border-radius: 2px;} QCheckBox:hover {background: #ededed} "
        "QCheckBox:checked {background: #e8f4ee}");
    return style;
}

SelectStaff_checkbox::SelectStaff_checkbox(const QString& userId, QWidget* parent)
    : QCheckBox(parent), m_userId(userId) {
    setAttribute(Qt::WA_Hover);
    connect(this, &QCheckBox::stateChanged, this, &SelectStaff_checkbox::on_stateChanged);
}

// The base class is not called: it would toggle again on release, undoing the flip made here.
void SelectStaff_checkbox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        setChecked(!isChecked());
}

bool SelectStaff_checkbox::event(QEvent* e) {
    // This sheet replaces the whole row sheet, so a checked row loses its green while hovered;
    // leaving restores rowStyle().
    if (e->type() == QEvent::HoverEnter)
        setStyleSheet(QStringLiteral("QCheckBox {background: #ededed; border-radius: 2px;}"));
    else if (e->type() == QEvent::HoverLeave)
        setStyleSheet(rowStyle());
    return QCheckBox::event(e);
}

void SelectStaff_checkbox::on_stateChanged(int state) {
    if (state == Qt::Checked)
        emit sig_userChecked(m_userId, true);
    else if (state == Qt::Unchecked)
        emit sig_userChecked(m_userId, false);
}
