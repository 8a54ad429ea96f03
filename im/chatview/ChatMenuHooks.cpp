/*
 * Builds the one shared hook table on first use, its boxes and save dialog already set to the real
 * ones, and names the hooks still empty.
 */
#include "im/chatview/ChatMenuHooks.h"

#include "app/HookSlots.h"

#include "ui/frame/MessageBoxes.h"

#include <QFileDialog>
#include <QMessageBox>

ChatMenuHooks& ChatMenuHooks::instance() {
    static ChatMenuHooks hooks = [] {
        ChatMenuHooks h;
        h.restorePrompts();
        return h;
    }();
    return hooks;
}

void ChatMenuHooks::restorePrompts() {
    closeBox = [](const QString& title, const QString& text) { execCloseBox(nullptr, title, text, 1); };
    warningBox = [](const QString& title, const QString& text) {
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    };
    saveFileName = [](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, suggested, filter);
    };
}

QStringList ChatMenuHooks::emptyHooks() const {
    // A hook added to the struct needs an entry here as well, or it is never reported when nobody
    // fills it.
    const HookSlot members[] = {
        QV_HOOK(openForwardSelector), QV_HOOK(forwardMsg), QV_HOOK(showCreateTaskFromText),
        QV_HOOK(showSendSms),         QV_HOOK(closeBox),   QV_HOOK(warningBox),
        QV_HOOK(saveFileName),
    };
    return emptyHookNames<ChatMenuHooks>(members);
}
