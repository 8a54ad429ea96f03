/*
 * Sends sig_radioButtonDblClick on a double click, then lets QRadioButton handle the event, which
 * is not consumed.
 */
#include "task/selectors/PersonSingle_RadioButton.h"

#include <QEvent>

PersonSingle_RadioButton::PersonSingle_RadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {}

bool PersonSingle_RadioButton::event(QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick)
        emit sig_radioButtonDblClick();
    return QRadioButton::event(e);
}
