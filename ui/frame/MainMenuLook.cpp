#include "ui/frame/MainMenuLook.h"

#include "app/CommonUtils.h"

#include <QWidget>

void takeMainMenuLook(QWidget* popup) {
    static const QString sheet = readTextFile(QStringLiteral(":/qss/qss/mainmenu.qss"));
    popup->setStyleSheet(sheet);
}
