#include "personal/PersonalHooksInstall.h"

#include "im/chatview/ChatMenuHooks.h"
#include "im/chatwin/page/ChatPageHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/PagesFactory.h"
#include "posts/ActAdvice.h"
#include "posts/ActHopeWordGet.h"
#include "posts/ActHopewordNew.h"
#include "personal/OtherPersonInformation.h"
#include "personal/PersonalInformation.h"
#include "personal/SetHeadImageWidget.h"
#include "tools/Advice.h"
#include "tools/PresidentWishes.h"
#include "tools/SMSPromptDialog.h"
#include "tools/ScreenshotService.h"
#include "tools/SendSMSDialog.h"
#include "tools/ToolsHooks.h"

namespace {
void showSms(int type, const QString& userId, const QString& text)
{
    auto* dialog = new SendSMSDialog(type, nullptr);
    dialog->setTarget(userId, text);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
// The culture-wish and feedback requests of the small dialogs are the posts subsystem's
// actions; each lives as long as its owner keeps it and answers through `done` once.
void installToolRequests()
{
    ToolsHooks& t = ToolsHooks::instance();
    if (!t.fetchCultureWishes)
        t.fetchCultureWishes = [](std::function<void(int, const QList<CultureWishItem>&)> done) -> QObject* {
            auto* act = new ActHopeWordGet(1);
            QObject::connect(act, &ActHopeWordGet::sigGetHttpResult, act, [done](ActHopeWordGetRsp rsp) {
                QList<CultureWishItem> wishes;
                for (const HopeWordItem& h : qAsConst(rsp.list))
                    wishes << CultureWishItem{h.uuid, h.content, h.speakerName, h.jobName};
                done(rsp.error, wishes);
            });
            act->start();
            return act;
        };
    if (!t.publishCultureWish)
        t.publishCultureWish = [](const QString& content, const QString& speaker, const QString& job,
                                  std::function<void(int)> done) -> QObject* {
            auto* act = new ActHopewordNew;
            QObject::connect(act, &ActHopewordNew::sigGetHttpResult, act,
                             [done](ActHopewordNewRsp rsp) { done(rsp.error); });
            act->startNew(content, speaker, job);
            return act;
        };
    if (!t.sendAdvice)
        t.sendAdvice = [](const QString& content, std::function<void(int)> done) -> QObject* {
            auto* act = new ActAdvice;
            QObject::connect(act, &ActAdvice::sigGetHttpResult, act, [done](ActAdviceRsp rsp) { done(rsp.error); });
            act->setContent(content);
            act->start();
            return act;
        };
}
} // namespace

void installPersonalHooks()
{
    installToolRequests();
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
