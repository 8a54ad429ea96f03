#include "personal/PersonalHooksInstall.h"

#include "im/chatview/ChatMenuHooks.h"
#include "im/chatwin/page/ChatPageHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "tools/ScreenshotService.h"
#include "tools/SendSMSDialog.h"

namespace {
void showSms(int type, const QString& userId, const QString& text) {
    auto* dialog = new SendSMSDialog(type, nullptr);
    dialog->setTarget(userId, text);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
} // namespace

void installPersonalHooks() {
    MainWindowHooks& main = MainWindowHooks::instance();
    if (!main.startScreenshot)
        main.startScreenshot = [](std::function<void(bool)> done) {
            return ScreenshotService::start(std::move(done));
        };
    ChatPageHooks& page = ChatPageHooks::instance();
    if (!page.startScreenshot)
        page.startScreenshot = [](std::function<void(bool)> done) {
            return ScreenshotService::start(std::move(done));
        };
    if (!page.showSendSmsDialog)
        page.showSendSmsDialog = [](const QString& chatObjId) { showSms(2, chatObjId, QString()); };
    ChatMenuHooks& menu = ChatMenuHooks::instance();
    if (!menu.showSendSms)
        menu.showSendSms = [](const QString& receiverId, const QString& text) {
            showSms(1, receiverId, text);
        };
}
