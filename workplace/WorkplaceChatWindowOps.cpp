/*
 * Answers the chat window's questions and requests through whichever manager exists at the moment
 * of the call. Without one, lookups answer false, windows stay shut and the transfer checks report
 * CLOSE_CHECK_NOTHING.
 */
#include "workplace/WorkplaceChatWindowOps.h"

#include "im/chatmgr/MsgChatManager.h"
#include "pages/AlonePageManager.h"
#include "transfer/FileTransferManager.h"

bool WorkplaceChatWindowOps::groupInfoFor(const QString& groupId, ChatGroupInfo& out) const {
    const MsgChatManager* m = MsgChatManager::instance();
    // Without a chat manager `out` is left as the caller passed it, so the result must be checked
    // before `out` is read.
    return m && m->groupInfoFor(groupId, out);
}

void WorkplaceChatWindowOps::showOwnProfile() {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showProinfoPage();
}

void WorkplaceChatWindowOps::showPersonCard(const QString& userId) {
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->showOtherPersonInfo(userId);
}

// The manager runs only while signed in; without it there is nothing to cancel.
CloseCheckState WorkplaceChatWindowOps::cancelPeerTransfers(const QString& peerId) {
    FileTransferManager* m = FileTransferManager::instance();
    return m ? m->cancelUserFileTransferJob(peerId) : CLOSE_CHECK_NOTHING;
}

CloseCheckState WorkplaceChatWindowOps::cancelAllTransfers() {
    FileTransferManager* m = FileTransferManager::instance();
    // The manager's own state is passed on unchanged; the fallback has the same type, so callers
    // need no separate case for a missing manager.
    return m ? m->cancelAllFileTransferJob() : CLOSE_CHECK_NOTHING;
}

void WorkplaceChatWindowOps::resetTransferPanel() {
    if (FileTransferManager* m = FileTransferManager::instance())
        m->resetTransferPanel();
}
