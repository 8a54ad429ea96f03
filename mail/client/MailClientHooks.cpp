/*
 * Fills the empty hooks of the main window, panel, push and chat singletons with lambdas that
 * forward to the mail client. A hook that is already set stays, so a second call changes nothing.
 * The lambdas capture nothing and look up the controller or sync manager when they run, so
 * installing them touches neither.
 */
#include "mail/client/MailClientHooks.h"

#include "im/chatwin/page/ChatPageHooks.h"
#include "im/sync/SyncHooks.h"
#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailCtrlModel.h"
#include "mainwindow/MainWindowHooks.h"
#include "pages/PanelHooks.h"
#include "sync/SyncInBoxManager.h"
#include "zul/ZulMsgManager.h"

void installMailClientHooks()
{
    MainWindowHooks& main = MainWindowHooks::instance();
    if (!main.makeMailPage)
        main.makeMailPage = [](QWidget* parent) -> QWidget* { return new EmailBoxForm(parent); };
    if (!main.initMailPage)
        main.initMailPage = [](QWidget* page) {
            // The hook is handed a plain QWidget; the cast gives null for a null page or one of
            // another class, and then nothing is loaded.
            if (auto* box = qobject_cast<EmailBoxForm*>(page))
                box->initInbox();
        };
    if (!main.startMailLogin)
        main.startMailLogin = [](ZulMsgManager* engine) {
            // UniqueConnection keeps one sigLogin from reaching the controller twice when the hook
            // runs again for the same engine. It works because the slot is a member function; Qt
            // cannot compare lambdas for this.
            if (engine)
                QObject::connect(engine, &ZulMsgManager::sigLogin, EmailCtrlModel::instance(), &EmailCtrlModel::on_userLogin,
                                 Qt::UniqueConnection);
        };
    if (!main.syncInBox)
        main.syncInBox = [] {
            // The manager may be absent, and then the sync request is dropped.
            if (SyncInBoxManager* sync = SyncInBoxManager::instance())
                sync->syncInBox();
        };

    PanelHooks& panel = PanelHooks::instance();
    if (!panel.mailCommand)
        panel.mailCommand = [](int command) {
            EmailCtrlModel* ctrl = EmailCtrlModel::instance();
            switch (command) {
            case 1:
                ctrl->slotSetEmailAllReaded();
                break;
            case 2:
                ctrl->slotClearInBoxList();
                break;
            case 3:
                ctrl->slotClearSendList();
                break;
            case 4:
                ctrl->slotClearDraftList();
                break;
            case 5:
                ctrl->clearRubbishBox();
                break;
            case 6:
                ctrl->clearDeletedBox();
                break;
            default:
                // A number outside 1 to 6 is ignored.
                break;
            }
        };

    SyncHooks& push = SyncHooks::instance();
    if (!push.openMailDetail)
        push.openMailDetail = [](const QString& mailId, const QString& title) {
            EmailCtrlModel::instance()->openMailDetail(mailId, title);
        };

    ChatPageHooks& chat = ChatPageHooks::instance();
    if (!chat.composeMail)
        chat.composeMail = [](const QStringList& receivers) { EmailCtrlModel::instance()->openCreateNewMailWidTo(receivers); };
}
