/*
 * Turns a mail box command number into a call on the session's mail controller. Commands 4 and 6
 * first count the box's mails in the store and go on only if the user agrees; an unknown number
 * does nothing.
 */
#include "mail/client/MailBoxCommands.h"

#include "app/FileLogger.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/MessageBoxes.h"

#include <QStringList>

namespace {

// Emptying these boxes cannot be undone: the user is asked first, with the box and its count.
// Nothing is asked, and nothing done, for an empty box.
bool userConfirmsEmptying(const QString& title, const QString& boxName, int count) {
    if (count <= 0)
        return false;
    // A zero answer from the box counts as consent, hence the negation; any other answer leaves
    // the mails alone.
    return !askTwoButtonBox(
        nullptr, title,
        QStringLiteral("确定清空“%1”中的 %2 封邮件吗？清空后将无法找回。").arg(boxName).arg(count),
        QStringLiteral("确定"), QStringLiteral("取消"), 3);
}

} // namespace

void runMailBoxCommand(int command) {
    EmailCtrlModel* ctrl = EmailCtrlModel::instance();
    // No controller means nobody is signed in: the command is logged and dropped before any store
    // is touched.
    if (!ctrl) {
        qvLog()->print(3, "[Mail] box command %d without a signed-in session", command);
        return;
    }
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
        if (userConfirmsEmptying(QStringLiteral("清空草稿箱"), QStringLiteral("草稿箱"),
                                 ctrl->stores().mailDraftDb()->getDraftCount()))
            ctrl->slotClearDraftList();
        break;
    case 5:
        ctrl->clearRubbishBox();
        break;
    case 6: {
        // The count is the number of ids in delete state 2. If the store cannot be opened the list
        // stays empty, so the count is 0 and nothing is asked or cleared.
        QStringList ids;
        ctrl->stores().inboxDb()->getMailIds(ids, MailBoxDelete);
        if (userConfirmsEmptying(QStringLiteral("清空已删除"), QStringLiteral("已删除"), ids.size()))
            ctrl->clearDeletedBox();
        break;
    }
    default:
        break;
    }
}
