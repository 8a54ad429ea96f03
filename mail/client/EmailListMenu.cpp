/*
 * Fills the context menu of a mail list according to its tab, and builds the mail copies that
 * reply, reply-all and forward windows start from. The four server-side boxes share addBoxMenu(),
 * which takes their differences from a BoxMenu value; drafts have a menu of their own that touches
 * only the local store. State changes go to the mail store, to the server by startServerStep() and
 * to the views by the hub's signal. The actions outlive the call that made them, so they carry
 * copies of ids and mails and a pointer to the stores, which must still exist at the click.
 */
#include "mail/client/EmailListMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "app/AttachItemInfo.h"
#include "app/Qv_PublicSignal.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "mail/actions/ActInBoxDelById.h"
#include "mail/actions/ActInBoxMoveToDustbin.h"
#include "mail/actions/ActInBoxRecover.h"
#include "mail/actions/ActInboxGetDetailById.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/client/MailWindowOps.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"

namespace {

// Uses the signal that ends a mail sync, so the views reload as they do after new mail; without a
// hub nothing is told.
void reloadMailViews() {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigInBoxSyncEnd();
}

using ServerStep = EmailListMenu::ServerStep;

// Tells the server of one state change; `done` hears whether it took it (an empty one: the
// result is only logged).
void startServerStep(const QString& mailId, ServerStep step, std::function<void(bool ok)> done) {
    // The four steps fall into two kinds of request: both deletions are one action with a flag for
    // the complete one, while dustbin and recover are two actions with a common base. The actions
    // delete themselves, so no pointer is kept.
    switch (step) {
    case ServerStep::Delete:
    case ServerStep::CompleteDelete: {
        auto* a = new ActInBoxDelById;
        a->setAutoDelete(true);
        ActInBoxDelById::Callback callback;
        // An empty `done` must not be wrapped: the lambda would itself be a valid callback, and
        // calling the empty function inside it would throw.
        if (done)
            callback = [done](bool ok, const QString&, const QStringList&) { done(ok); };
        a->setReq(QStringList{mailId}, step == ServerStep::CompleteDelete, callback);
        a->start();
        break;
    }
    case ServerStep::Dustbin:
    case ServerStep::Recover: {
        // The cast gives both branches the type of the common base; two different derived pointers
        // have no common type in a conditional expression.
        ActInBoxStatusChange* a = step == ServerStep::Dustbin
                                      ? static_cast<ActInBoxStatusChange*>(new ActInBoxMoveToDustbin)
                                      : new ActInBoxRecover;
        a->setAutoDelete(true);
        if (done)
            a->setReq(mailId, [done](bool ok, const QString&) { done(ok); });
        else
            a->setReq(mailId, nullptr, nullptr);
        a->start();
        break;
    }
    }
}

// One state change: the store first, then the server, then the views.
void changeState(UserStoreSource& stores, const QString& relId, const QString& mailId, int state,
                 ServerStep step) {
    // The store is addressed by the relation id, the server by the mail id; the two must not be
    // swapped. The server's answer is not waited for, so the user sees the change at once.
    stores.inboxDb()->setMailsDeleteState(relId, state);
    startServerStep(mailId, step, nullptr);
    reloadMailViews();
}

// The ids are captured by value because the caller's strings are gone by the time of the click.
// The connection ends with the action, and so with the menu that owns it.
void addStateAction(UserStoreSource& stores, QMenu* menu, const QString& caption, const QString& relId,
                    const QString& mailId, int state, ServerStep step) {
    QObject::connect(
        menu->addAction(caption), &QAction::triggered,
        [stores = &stores, relId, mailId, state, step] { changeState(*stores, relId, mailId, state, step); });
}

// The pieces are joined in this order by makeQuotedContent(), and each later one begins by closing
// the div of the line before, so none can be moved or dropped alone. This one stops inside an
// attribute value: the sender's address, the closing quote and the link text are added there.
const char kOpening[] =
    "<div style=\"font-size: 12px;font-family: Arial Narrow;padding:2px 0 2px 0; color:#686767;\">"
    "------------------&nbsp;原始邮件&nbsp;------------------</div><div style=\"font-size:12px;"
    "background:#f9f9f9;padding:8px; margin:30px 0;\"><div style=\" padding:4px 0px;\"><span "
    "style=\"color:#383838;\">发件人：</span><a class=\"qv_email\" qv_email_addr=\"";
const char kTimeLine[] =
    "</a></div><div style=\" padding:4px 0px; color:#686767;\"><span style=\"color:#383838;\">"
    "发送时间：</span>";
const char kToLine[] =
    "</div><div style=\" padding:4px 0px; line-height:20px;\"><span style=\"color:#383838;\">"
    "收件人：</span> <a class=\"qv_email\" qv_email_addr=\"\">";
const char kCopyLine[] = "</a></div><div style=\" padding:4px 0px; line-height:20px;\"><span "
                         "style=\"color:#383838;\">抄送人：</span> <a class=\"qv_email\" qv_email_addr=\"\">";
const char kSubjectLine[] =
    "</div><div style=\" padding:4px 0px;\"><span style=\"color:#383838;\">主题：</span>";
// Ends the subject line and the grey box, so the quoted body follows below the box and not inside
// it.
const char kClosing[] = "</div></div>";

// "name<address>;" with every value escaped: an address or a name is text of the sender's.
QString listEntry(UserStoreSource& stores, const QString& address) {
    // The angle brackets round the address are written as entities, or the address would be read
    // as a tag and not be seen.
    return escapeHtml(EmailListMenu::displayName(stores, address)) + QStringLiteral("&lt;") +
           escapeHtml(address) + QStringLiteral("&gt;;&nbsp;&nbsp;");
}

} // namespace

EmailListMenu::EmailListMenu(UserStoreSource& stores, PicturesShown picturesShown, MailWindowOps* windows)
    : m_stores(stores), m_picturesShown(std::move(picturesShown)), m_windows(windows) {}

// The reverse order of changeState(): the store is written only once the server has agreed, so a
// refusal leaves store and views as they were. The answer comes later and uses `stores` through a
// pointer, so the stores must live until then.
void EmailListMenu::changeStateAfterServer(UserStoreSource& stores, const QString& mailId, int state,
                                           ServerStep step) {
    startServerStep(mailId, step, [stores = &stores, mailId, state](bool ok) {
        if (!ok)
            return;
        stores->inboxDb()->setMailsDeleteState(mailId, state);
        reloadMailViews();
    });
}

// When the lookup fills nothing in, the result is a record with default fields.
InboxMailInfo EmailListMenu::loadMail(const QString& mailId) const {
    InboxMailInfo mail;
    m_stores.inboxDb()->getMailById(mailId, mail);
    return mail;
}

// The item is the list entry as a map: "curTab" picks the menu, "uuid" is the mail's or draft's id
// and "email_rel_uuid" the relation id used for state changes. An unknown tab leaves the menu
// untouched.
void EmailListMenu::addMenuByTab(const QVariantMap& item, QMenu* menu) {
    const QString tab = item.value(QStringLiteral("curTab")).toString();
    const QString relId = item.value(QStringLiteral("email_rel_uuid")).toString();
    const QString id = item.value(QStringLiteral("uuid")).toString();
    if (tab == QLatin1String("receive"))
        addReceiveMenu(relId, id, menu);
    else if (tab == QLatin1String("send"))
        addSendMenu(relId, id, menu);
    else if (tab == QLatin1String("drafts"))
        addDraftsMenu(id, menu);
    else if (tab == QLatin1String("rubbish"))
        addRubbishMenu(relId, id, menu);
    else if (tab == QLatin1String("delete"))
        addDeleteMenu(relId, id, menu);
}

// The braces give, in order, the delete caption, the state that deleting writes to the store, the
// server step, the answer entry and the move entry. A received mail is thus written as state 2
// with ServerStep::Delete.
void EmailListMenu::addReceiveMenu(const QString& relId, const QString& mailId, QMenu* menu) {
    addBoxMenu({"删除", 2, ServerStep::Delete, BoxAnswer::Reply, BoxMove::ToSpam}, relId, mailId, menu);
}

// Differs from the receive menu only in the answer entry: a sent mail is opened for editing where
// a received one is replied to.
void EmailListMenu::addSendMenu(const QString& relId, const QString& mailId, QMenu* menu) {
    addBoxMenu({"删除", 2, ServerStep::Delete, BoxAnswer::EditSent, BoxMove::ToSpam}, relId, mailId, menu);
}

void EmailListMenu::addRubbishMenu(const QString& relId, const QString& mailId, QMenu* menu) {
    addBoxMenu({"彻底删除", 2, ServerStep::CompleteDelete, BoxAnswer::Reply, BoxMove::Recover}, relId, mailId,
               menu);
}

// A mail that is deleted from here gets state 3, where the receive and send menus write 2, and the
// server is asked for the complete deletion.
void EmailListMenu::addDeleteMenu(const QString& relId, const QString& mailId, QMenu* menu) {
    addBoxMenu({"删除", 3, ServerStep::CompleteDelete, BoxAnswer::Reply, BoxMove::Recover}, relId, mailId,
               menu);
}

void EmailListMenu::addBoxMenu(const BoxMenu& box, const QString& relId, const QString& mailId, QMenu* menu) {
    // Read once while the menu is built. The answer, forward and task entries work on this copy,
    // so a change in the store while the menu is open does not reach them.
    const InboxMailInfo mail = loadMail(mailId);
    addStateAction(m_stores, menu, QString::fromUtf8(box.deleteCaption), relId, mailId, box.deleteState,
                   box.deleteStep);
    menu->addSeparator();
    // Editing a sent mail passes the record as it is, without the quoted header that replies and
    // forwards get.
    if (box.answer == BoxAnswer::EditSent)
        QObject::connect(menu->addAction(QStringLiteral("编辑")), &QAction::triggered, [mail] {
            if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
                ctrl->openEditSentMailWid(mail);
        });
    else
        addReplyAction(mail, menu);
    addReplyAllAction(mail, menu);
    addForwardAction(mail, menu);
    menu->addSeparator();
    if (box.move == BoxMove::ToSpam)
        addSpamAction(relId, mailId, menu);
    else
        addRecoverAction(relId, mailId, menu);
    addToTaskAction(mail, menu);
}

// Both entries need only the draft's id and make no server request. The draft is read at the click
// and not when the menu is built, so the editor gets its latest stored content.
void EmailListMenu::addDraftsMenu(const QString& draftId, QMenu* menu) {
    QObject::connect(menu->addAction(QStringLiteral("删除")), &QAction::triggered,
                     [stores = &m_stores, draftId] {
                         stores->mailDraftDb()->deleteDraft(draftId);
                         reloadMailViews();
                     });
    QObject::connect(menu->addAction(QStringLiteral("编辑")), &QAction::triggered,
                     [stores = &m_stores, draftId] {
                         MailDraft draft;
                         stores->mailDraftDb()->getDraftById(draft, draftId);
                         if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
                             ctrl->openDraftMailWid(draft);
                     });
}

void EmailListMenu::addSpamAction(const QString& relId, const QString& mailId, QMenu* menu) {
    // Marking as spam writes state 1, and addRecoverAction() writes 0 to bring a mail back.
    addStateAction(m_stores, menu, QStringLiteral("标记为垃圾邮件"), relId, mailId, 1, ServerStep::Dustbin);
}

void EmailListMenu::addRecoverAction(const QString& relId, const QString& mailId, QMenu* menu) {
    addStateAction(m_stores, menu, QStringLiteral("恢复"), relId, mailId, 0, ServerStep::Recover);
}

void EmailListMenu::addToTaskAction(const InboxMailInfo& mail, QMenu* menu) {
    // Asked while the menu is built, so the task gets the pictures setting of that moment. Without
    // a callback the pictures count as not shown.
    const bool picturesShown = m_picturesShown && m_picturesShown(mail.id);
    QObject::connect(menu->addAction(QStringLiteral("转为任务")), &QAction::triggered,
                     [mail, picturesShown, windows = m_windows] {
                         QList<AttachItemInfo> files;
                         // An attachment is passed on by reference: its url goes into the path
                         // field, and nothing is downloaded here.
                         for (const InboxFileInfo& f : mail.files) {
                             AttachItemInfo a;
                             a.id = f.id;
                             a.name = f.name;
                             a.fileSize = f.size;
                             a.path = f.url;
                             files << a;
                         }
                         // Cut on the worker: a body may be shaped to make the cut slow.
                         const QString title = mail.title;
                         // The menu can be gone before the cut is ready, so the application object
                         // is given as context and title and files are captured as copies. Without
                         // the cutter no task window opens, since the raw body must not be passed
                         // on.
                         if (MailBodyCuts* cuts = MailBodyCuts::instance())
                             cuts->cutThen(MailCut::fromHtml(mail.content), picturesShown,
                                           QCoreApplication::instance(),
                                           [title, files, windows](const QString& cut) {
                                               if (windows)
                                                   windows->showCreateTaskFromMail(title, cut, files);
                                           });
                     });
}

// The quoted text is built at the click and not with the menu, so merely opening a menu costs no
// name lookups and no cutting of the body.
void EmailListMenu::addReplyAction(const InboxMailInfo& mail, QMenu* menu) {
    QObject::connect(menu->addAction(QStringLiteral("回复")), &QAction::triggered,
                     [stores = &m_stores, mail] {
                         if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
                             ctrl->openReplyMailWid(replyCopy(*stores, mail));
                     });
}

void EmailListMenu::addReplyAllAction(const InboxMailInfo& mail, QMenu* menu) {
    QObject::connect(menu->addAction(QStringLiteral("全部回复")), &QAction::triggered,
                     [stores = &m_stores, mail] {
                         if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
                             ctrl->openReplyMailWid(replyAllCopy(*stores, mail));
                     });
}

void EmailListMenu::addForwardAction(const InboxMailInfo& mail, QMenu* menu) {
    QObject::connect(menu->addAction(QStringLiteral("转发")), &QAction::triggered,
                     [stores = &m_stores, mail] {
                         if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
                             ctrl->openForwardMailWid(quotedCopy(*stores, mail));
                     });
}

// Replaces only the content; title, contacts and files stay those of the mail, which is what a
// forward starts from.
InboxMailInfo EmailListMenu::quotedCopy(UserStoreSource& stores, const InboxMailInfo& mail) {
    InboxMailInfo copy = mail;
    copy.content = makeQuotedContent(stores, mail);
    return copy;
}

// The header is quoted from the untouched mail first, and only then are the contacts replaced by
// the sender alone, relabelled TO. The quote therefore still names the original recipients.
InboxMailInfo EmailListMenu::replyCopy(UserStoreSource& stores, const InboxMailInfo& mail) {
    InboxMailInfo copy = quotedCopy(stores, mail);
    InboxContactInfo to;
    for (const InboxContactInfo& c : mail.contacts)
        if (c.type == QLatin1String("FROM"))
            to = c;
    to.type = QStringLiteral("TO");
    copy.contacts = {to};
    return copy;
}

// The sender becomes a TO, other recipients keep their type, and BCC entries and the user's own
// address are dropped. From FROM a, TO me, TO b, COPY c, BCC d come TO a, TO b, COPY c.
InboxMailInfo EmailListMenu::replyAllCopy(UserStoreSource& stores, const InboxMailInfo& mail) {
    InboxMailInfo copy = quotedCopy(stores, mail);
    const QString own = getUserEmail();
    QList<InboxContactInfo> kept;
    for (InboxContactInfo c : copy.contacts) {
        if (c.type == QLatin1String("BCC"))
            continue;
        // Tested before FROM is turned into TO: on a mail the user sent, the own address is the
        // sender and is kept.
        if ((c.type == QLatin1String("TO") || c.type == QLatin1String("COPY")) && c.contact == own)
            continue;
        if (c.type == QLatin1String("FROM"))
            c.type = QStringLiteral("TO");
        kept << c;
    }
    copy.contacts = kept;
    return copy;
}

// Colleagues are looked up first for addresses with the own mail suffix, then the contact store,
// and last the part before "@" is used. A colleague who is not found falls through to the next
// steps. The name comes back unescaped, so callers that build HTML must escape it.
QString EmailListMenu::displayName(UserStoreSource& stores, const QString& address) {
    if (address.endsWith(ActInboxGetDetailById::ownMailSuffix())) {
        const Im_UserListManager* hub = Im_UserListManager::instance();
        if (const Im_UserItemData* user = hub ? hub->findUserItemByMail(address) : nullptr)
            return user->name();
    }
    if (!DBManager::perUserDbPath(DBFile::InboxContact).isEmpty()) {
        const InBoxContactInfo c = stores.inboxContactDb()->getContactByAddress(address);
        // An empty uuid is the sign that no contact has this address.
        if (!c.uuid.isEmpty())
            return c.nickName;
    }
    return address.section(QLatin1Char('@'), 0, 0);
}

// Builds sender, time, recipients, copies and subject, then the body. BCC contacts are not read
// here, so a reply or forward does not reveal them in the quoted header.
QString EmailListMenu::makeQuotedContent(UserStoreSource& stores, const InboxMailInfo& mail) {
    QString out = QString::fromUtf8(kOpening);
    for (const InboxContactInfo& c : mail.contacts) {
        if (c.type != QLatin1String("FROM"))
            continue;
        out += escapeHtml(c.contact) + QStringLiteral("\">") + escapeHtml(displayName(stores, c.contact)) +
               QStringLiteral("&lt;") + escapeHtml(c.contact) + QStringLiteral("&gt;");
        // Only the first FROM is written, because the opening piece has room for one address in
        // its attribute.
        break;
    }
    out += QString::fromUtf8(kTimeLine);
    // The month has no leading zero but the day has one: the fifth of March is written 3-05.
    out += mail.receiveDate.toString(QStringLiteral("yyyy-M-dd HH:mm:ss"));
    out += QString::fromUtf8(kToLine);
    for (const InboxContactInfo& c : mail.contacts)
        if (c.type == QLatin1String("TO"))
            out += listEntry(stores, c.contact);
    out += QString::fromUtf8(kCopyLine);
    for (const InboxContactInfo& c : mail.contacts)
        if (c.type == QLatin1String("COPY"))
            out += listEntry(stores, c.contact);
    out += QString::fromUtf8(kSubjectLine) + escapeHtml(mail.title) + QString::fromUtf8(kClosing);
    // The list has as a rule cut this body already.
    if (MailBodyCuts* cuts = MailBodyCuts::instance())
        out += cuts->cutNow(mail.id, mail.version, mail.content);
    return out;
}
