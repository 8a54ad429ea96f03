#include "personal/PersonalHooksInstall.h"

#include "im/chatview/ChatMenuHooks.h"
#include "im/chatwin/page/ChatPageHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/PagesFactory.h"
#include "personal/OtherPersonInformation.h"
#include "personal/PersonalInformation.h"
#include "personal/SetHeadImageWidget.h"
#include "tools/Advice.h"
#include "tools/PresidentWishes.h"
#include "tools/SMSPromptDialog.h"
#include "tools/ScreenshotService.h"
#include "tools/SendSMSDialog.h"

namespace {
void showSms(int type, const QString& userId, const QString& text)
{
    auto* dialog = new SendSMSDialog(type, nullptr);
    dialog->setTarget(userId, text);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
} // namespace

void installPersonalHooks()
{
    PagesFactory& f = PagesFactory::instance();
    if (!f.personalInformation)
        f.personalInformation = []() -> QWidget* { return new PersonalInformation(nullptr); };
    if (!f.setHeadImage)
        f.setHeadImage = []() -> QWidget* { return new SetHeadImageWidget(nullptr); };
    if (!f.otherPersonInfo)
        f.otherPersonInfo = [](const QString& userId) -> QWidget* { return new OtherPersonInformation(userId, nullptr); };
    if (!f.advice)
        f.advice = []() -> QWidget* { return new Advice(nullptr); };
    if (!f.presidentWishes)
        f.presidentWishes = []() -> QObject* { return new PresidentWishes(nullptr); };
    if (!f.smsPrompt)
        f.smsPrompt = []() -> QWidget* { return new SMSPromptDialog(nullptr); };

    MainWindowHooks& main = MainWindowHooks::instance();
    if (!main.startScreenshot)
        main.startScreenshot = [](std::function<void(bool)> done) { return ScreenshotService::start(std::move(done)); };
    ChatPageHooks& page = ChatPageHooks::instance();
    if (!page.startScreenshot)
        page.startScreenshot = [](std::function<void(bool)> done) { return ScreenshotService::start(std::move(done)); };
    if (!page.showSendSmsDialog)
        page.showSendSmsDialog = [](const QString& chatObjId) { showSms(2, chatObjId, QString()); };
    ChatMenuHooks& menu = ChatMenuHooks::instance();
    if (!menu.showSendSms)
        menu.showSendSms = [](const QString& receiverId, const QString& text) { showSms(1, receiverId, text); };
}
