/*
 * Supplies the chat window and main window hook tables with functions served by the posts,
 * selectors and tools. Each function is installed only while its table member is empty, so an
 * earlier assignment wins and a repeated call changes nothing. The network requests follow one
 * path: an action object is started, its response is converted to the types of the hook table, and
 * the caller's callback receives the result.
 */
#include "workplace/NeighbourFills.h"

#include "im/chatwin/ChatWinHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/AlonePageManager.h"
#include "posts/ActGetAppUpdateInfo.h"
#include "posts/ActGetNotice.h"
#include "posts/ActHopeWordGet.h"
#include "task/selectors/SearchWidget.h"
#include "tools/ScreenshotService.h"

#include <memory>

namespace {

// In all three requests the signal is connected before start(), so the result cannot be missed.
// The caller's context object is the receiver: once it is destroyed, Qt drops the connection and
// done is not called on behalf of a closed window.
void fillMainWindowRequests() {
    MainWindowHooks& h = MainWindowHooks::instance();
    if (!h.requestHopeWords)
        h.requestHopeWords = [](QObject* context, std::function<void(int, const QList<HopeWord>&)> done) {
            auto* act = new ActHopeWordGet(1);
            QObject::connect(act, &ActHopeWordGet::sigGetHttpResult, context,
                             [done](const ActHopeWordGetRsp& rsp) {
                                 QList<HopeWord> words;
                                 for (const HopeWordItem& w : rsp.list)
                                     words.append(HopeWord{w.uuid, w.content, w.speakerName, w.jobName});
                                 // The error code is passed on with whatever list arrived, so the
                                 // caller has to check it before relying on the words.
                                 done(rsp.error, words);
                             });
            act->setAutoDelete(true);
            act->start();
        };
    if (!h.requestNotice)
        h.requestNotice = [](int appType, QObject* context,
                             std::function<void(bool, int, const QHash<int, bool>&)> done) {
            auto* act = new ActGetNotice;
            QObject::connect(act, &ActGetNotice::sigGetHttpResult, context,
                             [done](const ActGetNoticeRsp& rsp) {
                                 QHash<int, bool> flags;
                                 for (auto it = rsp.reminders.cbegin(); it != rsp.reminders.cend(); ++it)
                                     flags.insert(it.key(), it.value());
                                 done(rsp.isSucced, rsp.type, flags);
                             });
            act->setAutoDelete(true);
            // The type has to be set before start(), since it selects what the request asks for.
            act->setNoticeType(appType);
            act->start();
        };
    if (!h.requestAppUpdate)
        h.requestAppUpdate = [](QObject* context, std::function<void(int, bool)> done) {
            auto* act = new ActGetAppUpdateInfo;
            QObject::connect(
                act, &ActGetAppUpdateInfo::sigGetHttpResult, context,
                [done](const ActGetAppUpdateInfoRsp& rsp) { done(rsp.error, rsp.hasNewVersion); });
            act->setAutoDelete(true);
            act->start();
        };
}

} // namespace

// The widget is returned as a plain QWidget, which keeps the chat window independent of the
// SearchWidget type. It belongs to the parent passed in.
void fillFromSelectors() {
    ChatWinHooks& win = ChatWinHooks::instance();
    if (!win.makeSearchWidget)
        win.makeSearchWidget = [](const QString& placeholder, int scope, QWidget* parent) -> QWidget* {
            auto* field = new SearchWidget(placeholder, scope, parent);
            field->setStyleType(0);
            return field;
        };
}

void fillFromPersonal() {
    MainWindowHooks& main = MainWindowHooks::instance();
    if (!main.startScreenshot)
        main.startScreenshot = [](std::function<void(bool)> done) {
            // The callback is this lambda's own copy and is not used again, so it can be moved on.
            return ScreenshotService::start(std::move(done));
        };
}

void fillFromPosts() { fillMainWindowRequests(); }
