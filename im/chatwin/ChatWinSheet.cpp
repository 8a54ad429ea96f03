/*
 * Gives a widget the im.qss text, read once per process, unless an ancestor already carries
 * exactly that text.
 */
#include "im/chatwin/ChatWinSheet.h"

#include "app/CommonUtils.h"

#include <QWidget>

void setChatWinSheet(QWidget* widget) {
    static const QString sheet = readTextFile(QStringLiteral(":/qss/qss/im.qss"));
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (above->styleSheet() == sheet)
            return;
    widget->setStyleSheet(sheet);
}
