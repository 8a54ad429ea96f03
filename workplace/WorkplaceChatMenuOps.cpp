/*
 * Carries out the chat menu's steps by passing them to the subsystems that own them. The managers
 * are looked up through instance() at each call, and a missing one makes the step do nothing, so a
 * menu that outlives them can still call in. Forwarding is split in two: openForwardSelector()
 * reports the chosen targets through a callback, and forwardMsg() takes one target per call.
 */
#include "workplace/WorkplaceChatMenuOps.h"

#include "im/chatmgr/MsgChatManager.h"
#include "pages/AlonePageManager.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/ES_Types.h"
#include "tools/SendSMSDialog.h"

#include <memory>

// One selector per forward: the menu hears of the choice or of the close once, then the window
// goes.
void WorkplaceChatMenuOps::openForwardSelector(std::function<void(const QList<ForwardChoice>&)> chosen,
                                               std::function<void()> released) {
    // Without a parent, the selector is freed only by the deleteLater() in whichever handler
    // answers first.
    auto* selector = new ES_EmployeeSelect(ES_ModeTransferObject, m_stores, nullptr);
    // Both handlers share this flag, so only the first signal counts: if choosing also closes the
    // window, sigRelease finds it true and `released` is not called.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(selector, &ES_EmployeeSelect::sigChosenEmployees, selector,
                     [selector, answered, chosen](QList<ES_EmployeeDataStr>& list) {
                         if (*answered)
                             return;
                         *answered = true;
                         QList<ForwardChoice> choices;
                         for (const ES_EmployeeDataStr& e : qAsConst(list))
                             choices << ForwardChoice{esEmployeeTypeToChatType(e.empType), e.id};
                         // Deferred because the handler runs inside the selector's own signal;
                         // deleting it here would destroy the sender in mid-emission.
                         selector->deleteLater();
                         if (chosen)
                             chosen(choices);
                     });
    QObject::connect(selector, &ES_EmployeeSelect::sigRelease, selector, [selector, answered, released] {
        if (*answered)
            return;
        *answered = true;
        selector->deleteLater();
        if (released)
            released();
    });
    // Does not block: the method returns at once and the answer arrives later, so whatever the
    // callbacks capture must still be valid then.
    selector->show();
}

void WorkplaceChatMenuOps::forwardMsg(const QString& msgId, int sourceKind, int targetKind,
                                      const QString& targetId) {
    if (MsgChatManager* m = MsgChatManager::instance())
        m->forwardMsg(msgId, sourceKind, targetKind, targetId);
}

void WorkplaceChatMenuOps::showCreateTaskFromText(const QString& title, const QString& content, int source) {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showCreateTaskFromText(title, content, source);
}

// Needs no manager, so it works without the check the other steps make.
void WorkplaceChatMenuOps::showSendSms(const QString& receiverId, const QString& text) {
    SendSMSDialog::open(1, m_stores, receiverId, text);
}

void WorkplaceChatMenuOps::saveAttachmentAs(const QString& url, const QString& fileId,
                                            const QString& fileName, quint64 size,
                                            FileDownFromModule module) {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->saveAttachmentAs(url, fileId, fileName, size, module);
}

void WorkplaceChatMenuOps::showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId,
                                                  int winType) {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showGroupMsgUnreadList(msgId, chatObjId, winType);
}

void WorkplaceChatMenuOps::showSmsPrompt() {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showSmsPrompt();
}
