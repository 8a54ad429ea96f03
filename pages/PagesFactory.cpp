#include "pages/PagesFactory.h"

#include "app/HookSlots.h"

#include "app/FileLogger.h"

PagesFactory& PagesFactory::instance()
{
    static PagesFactory factory;
    return factory;
}

void PagesFactory::logFailedCall(bool invoked, const char* method)
{
    if (!invoked)
        qvLog(LogName::Info)->print(3, "[AlonePage] the call %s found no such method", method);
}

void PagesFactory::logMissing(const char* entry)
{
    qvLog(LogName::Info)->print(3, "[AlonePage] %s is not available", entry);
}

QStringList PagesFactory::emptyHooks() const
{
    const HookSlot members[] = {
        QV_HOOK(personalInformation),
        QV_HOOK(setHeadImage),
        QV_HOOK(cultureWallSearch),
        QV_HOOK(advice),
        QV_HOOK(presidentWishes),
        QV_HOOK(separationMgr),
        QV_HOOK(smsPrompt),
        QV_HOOK(groupMsgUnreadList),
        QV_HOOK(messageManager),
        QV_HOOK(queryGroupMsgUnread),
        QV_HOOK(setHistoryChatObject),
        QV_HOOK(otherPersonInfo),
        QV_HOOK(createPost),
        QV_HOOK(createColleagueCircle),
        QV_HOOK(createNewTask),
        QV_HOOK(cloneTask),
        QV_HOOK(modifyTaskMembers),
        QV_HOOK(changeParentTask),
        QV_HOOK(changePlanEndDate),
        QV_HOOK(taskTransfer),
        QV_HOOK(taskModify),
        QV_HOOK(quorTarget),
        QV_HOOK(quorDiagram),
        QV_HOOK(groupManager),
        QV_HOOK(taskAttachmentOperation),
        QV_HOOK(openTaskAttachment),
        QV_HOOK(fetchGroupMembers),
        QV_HOOK(fetchTaskPeople),
        QV_HOOK(deleteChatOnServer),
        QV_HOOK(fetchProjectDetail),
        QV_HOOK(deleteLocalChatRecords),
        QV_HOOK(startTaskSync),
        QV_HOOK(chatTo),
        QV_HOOK(openProjectDetail),
    };
    return emptyHookNames<PagesFactory>(members);
}
