#include "im/chatview/ChatMenuHooks.h"

#include "ui/frame/MessageBoxes.h"

#include <QFileDialog>
#include <QMessageBox>

ChatMenuHooks& ChatMenuHooks::instance()
{
    static ChatMenuHooks hooks = [] {
        ChatMenuHooks h;
        h.restorePrompts();
        return h;
    }();
    return hooks;
}

void ChatMenuHooks::restorePrompts()
{
    closeBox = [](const QString& title, const QString& text) { execCloseBox(nullptr, title, text, 1); };
    warningBox = [](const QString& title, const QString& text) {
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    };
    saveFileName = [](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, suggested, filter);
    };
}

int ChatMenuHooks::chatKindOfEmployeeType(int employeeType)
{
    switch (employeeType) {
    case 0:
        return 10001;
    case 1:
        return 20001;
    case 3:
    case 4:
        return 20002;
    default:
        return 0;
    }
}
