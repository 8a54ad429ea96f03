/*
 * Tells the standalone window registry how to build each kind of window. A maker runs when a
 * window is requested and combines the services captured at registration with the values in the
 * request, such as the id in its key, a number or a date. Windows that must talk to other parts
 * are wired to the contacts hub or the AlonePageManager as they are made. The captured references
 * have to stay valid for as long as the registry can call its makers.
 */
#include "workplace/StandaloneWindowMakers.h"

#include <QGuiApplication>
#include <QScreen>

#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ShowGroupMsgUnReadUserList.h"
#include "im/history/Message_manager.h"
#include "pages/AlonePageManager.h"
#include "personal/OtherPersonInformation.h"
#include "personal/PersonalInformation.h"
#include "personal/SetHeadImageWidget.h"
#include "posts/CreateColleagueCircle.h"
#include "posts/CreateNewPost.h"
#include "task/dialogs/CloneNewTask.h"
#include "task/dialogs/CreateNewTaskEx.h"
#include "task/pages/SeparationMgrWidget.h"
#include "task/pages/TaskApplyModify.h"
#include "task/pages/TaskChangeParentTask.h"
#include "task/pages/TaskChangePlanEndDate.h"
#include "task/pages/TaskModifyTaskMems.h"
#include "task/pages/TaskTransferManger.h"
#include "task/pages/diagram/QuorTargetWidget.h"
#include "task/pages/diagram/QuorWidget.h"
#include "tools/Advice.h"
#include "tools/PresidentWishes.h"
#include "tools/SMSPromptDialog.h"
#include "ui/frame/StandaloneWindowRegistry.h"
#include "web/CultureWallSearchWin.h"

namespace {
using Kind = StandaloneWindowKind;
using Request = const StandaloneWindowRequest&;

// Maker for windows that need nothing but a null parent; the request is ignored. Instantiated per
// window type, it can be registered as an ordinary function pointer.
template <typename Window> StandaloneWindow* plain(Request) { return new Window(nullptr); }

// The history's "chat" button opens the conversation through the contacts hub.
StandaloneWindow* chatHistory(HistoryOps* ops, const WebViewDeps& webViews, DirectoryLookup& directory,
                              MsgImageDownloadQueue& pictures, UserStoreSource& stores,
                              ChatMenuOps* menuOps) {
    // The context gathers the services for the message views in the member order of
    // ChatViewContext, so a change to that struct must be followed here.
    auto* w =
        new Message_manager(ops, ChatViewContext{webViews, directory, pictures, stores, menuOps}, nullptr);
    // The window is both sender and receiver, so the connection ends with it. The hub is looked up
    // at each click rather than kept, and without a hub the click has no effect.
    QObject::connect(w, &Message_manager::showChatWindow, w, [](UserChatWidgetType type, const QString& id) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            emit hub->sigChatTo(type, id);
    });
    return w;
}

// Placed in the middle of the screen, shown, and loaded.
StandaloneWindow* taskTargets(UserStoreSource& stores, Request r) {
    // For this kind the request's number carries the target type, so it must be a valid
    // QUOR_TARGET_TYPE value.
    auto* w = new QuorTargetWidget(QUOR_TARGET_TYPE(r.number), stores, nullptr);
    w->resize(1000, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half the free area minus half the window. On an available area of 1920 by 1040 the 1000
        // by 700 window moves to 460, 170. Without a primary screen, placing is left to the window
        // system.
        w->move(area.width() / 2 - w->width() / 2, area.height() / 2 - w->height() / 2);
    }
    // Closing the window destroys it, so a pointer to it must not be used after that without a
    // check.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->loadTemplate();
    return w;
}

// The profile's head picture opens the head image editor of the standalone windows.
StandaloneWindow* profile(UserStoreSource& stores, IconDownloads* icons) {
    // Unlike the target and diagram windows, this one is returned without being shown here.
    auto* w = new PersonalInformation(stores, icons, nullptr);
    QObject::connect(w, &PersonalInformation::headImageAsked, w, [] {
        // Looked up when the picture is clicked, so a manager that was replaced or removed since
        // the window was made is not reached through an old pointer.
        if (AlonePageManager* pages = AlonePageManager::instance())
            pages->showSetHeadImgWidget();
    });
    return w;
}

// Builds the diagram window, which is shown maximized and loaded before the maker returns. A
// request for a child task goes from the page to the AlonePageManager.
StandaloneWindow* taskDiagram(UserStoreSource& stores, const SessionSyncs& syncs) {
    auto* page = new QuorWidget(stores, &syncs, nullptr);
    QObject::connect(page, &QuorWidget::childTaskAsked, page,
                     [](const QString& parentTaskId, const QString& parentName, const QString& parentShowId) {
                         // The signal gives the parent's id, name and show id, but
                         // showCreateChildTask takes a number between the name and the show id,
                         // which is always 0 from here.
                         if (AlonePageManager* pages = AlonePageManager::instance())
                             pages->showCreateChildTask(parentTaskId, parentName, 0, parentShowId);
                     });
    page->showMaximized();
    page->initLoad();
    return page;
}
} // namespace

// The lambdas hold webViews by value, but directory, pictures, stores and syncs by reference. Such
// a capture refers to the caller's object, not to the parameter, so these objects must outlive the
// registered makers and not just this call. The raw pointers menuOps and history are copied and
// need the same lifetime.
void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry, const WebViewDeps& webViews,
                                    DirectoryLookup& directory, MsgImageDownloadQueue& pictures,
                                    ChatMenuOps* menuOps, const SessionSyncs& syncs, UserStoreSource& stores,
                                    HistoryOps* history) {
    registry.setMaker(Kind::CultureWallSearch, &plain<CultureWallSearchWin>);
    registry.setMaker(Kind::Advice,
                      [webViews](Request) -> StandaloneWindow* { return new Advice(webViews); });
    registry.setMaker(Kind::CultureWishes, &plain<PresidentWishes>);
    registry.setMaker(Kind::SeparationManager,
                      [webViews](Request) -> StandaloneWindow* { return new SeparationMgrWidget(webViews); });
    registry.setMaker(Kind::SmsPrompt, &plain<SMSPromptDialog>);
    registry.setMaker(Kind::GroupReadList, &plain<ShowGroupMsgUnReadUserList>);
    registry.setMaker(Kind::ChatHistory,
                      [history, webViews, &directory, &pictures, &stores, menuOps](Request) {
                          return chatHistory(history, webViews, directory, pictures, stores, menuOps);
                      });
    // A new task starts from blank values, so the request's fields are not read. The maker for a
    // child task's values is not this one's concern.
    registry.setMaker(Kind::NewTask, [webViews, &stores, &syncs](Request) -> StandaloneWindow* {
        return new CreateNewTaskEx(0, QString(), QString(), QString(), QString(), webViews, stores, &syncs,
                                   nullptr);
    });
    // The key's id names the task to clone, and the number is handed on beside it.
    registry.setMaker(Kind::CloneTask, [webViews, &stores, &syncs](Request r) -> StandaloneWindow* {
        return new CloneNewTask(r.key.id(), r.number, webViews, stores, &syncs);
    });
    registry.setMaker(Kind::TaskMembers, [&stores, &syncs](Request r) -> StandaloneWindow* {
        return new TaskModifyTaskMems(r.key.id(), stores, &syncs, nullptr);
    });
    // Two ids are needed here: the key holds the first and secondId the second. TaskTransfer below
    // uses the same pair.
    registry.setMaker(Kind::ChangeParentTask, [&stores, &syncs](Request r) -> StandaloneWindow* {
        return new TaskChangeParentTask(r.key.id(), r.secondId, stores, &syncs, nullptr);
    });
    // The only maker here that reads the request's dateTime.
    registry.setMaker(Kind::ChangePlanEndDate, [&syncs](Request r) -> StandaloneWindow* {
        return new TaskChangePlanEndDate(r.key.id(), r.dateTime, &syncs, nullptr);
    });
    registry.setMaker(Kind::TaskTransfer, [&syncs](Request r) -> StandaloneWindow* {
        return new TaskTransferManger(r.key.id(), r.secondId, &syncs, nullptr);
    });
    registry.setMaker(Kind::TaskModify, [webViews, &stores, &syncs](Request r) -> StandaloneWindow* {
        return new TaskApplyModify(r.key.id(), webViews, stores, &syncs, nullptr);
    });
    // No return type is spelled out because taskTargets already returns a StandaloneWindow
    // pointer. The lambdas with a bare new state it to give the base type.
    registry.setMaker(Kind::TaskTargets, [&stores](Request r) { return taskTargets(stores, r); });
    registry.setMaker(Kind::TaskDiagram, [&stores, &syncs](Request) { return taskDiagram(stores, syncs); });
}

// Registers the remaining kinds separately because they need the icon downloader and no directory,
// picture queue or syncs. The pointer icons is copied into the makers and stores is held by
// reference, so both must live as long as the makers are in use.
void registerProfileAndPostWindowMakers(StandaloneWindowRegistry& registry, const WebViewDeps& webViews,
                                        UserStoreSource& stores, IconDownloads* icons) {
    registry.setMaker(Kind::Profile, [&stores, icons](Request) { return profile(stores, icons); });
    registry.setMaker(Kind::HeadImage,
                      [&stores](Request) -> StandaloneWindow* { return new SetHeadImageWidget(stores); });
    // The person comes from the key's id, whereas the Profile maker above takes no id from the
    // request.
    registry.setMaker(Kind::PersonCard, [&stores, icons](Request r) -> StandaloneWindow* {
        return new OtherPersonInformation(r.key.id(), stores, icons, nullptr);
    });
    // Both post windows take their first argument from the request's number, so the requester has
    // to fill it in.
    registry.setMaker(Kind::NewPost, [webViews, &stores](Request r) -> StandaloneWindow* {
        return new CreateNewPost(r.number, webViews, stores);
    });
    registry.setMaker(Kind::NewCircle, [webViews, &stores](Request r) -> StandaloneWindow* {
        return new CreateColleagueCircle(r.number, webViews, stores);
    });
}
