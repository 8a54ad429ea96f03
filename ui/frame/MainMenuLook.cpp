#include "ui/frame/MainMenuLook.h"

#include "app/CommonUtils.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

void takeMainMenuLook(QWidget* popup) {
    static const QString sheet = readTextFile(QStringLiteral(":/qss/qss/mainmenu.qss"));
    popup->setStyleSheet(sheet);
    // A list's scroll bars are made with it and keep the look of the window it was made in;
    // told to inherit again, they take the pop-up's.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(popup))
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            bar->setStyleSheet(QString());
}
