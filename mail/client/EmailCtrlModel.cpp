/*
 * Opens the mail windows and runs commands on whole mailboxes through one registered instance that
 * other code reaches by instance(). The address books and the detail window are kept in pointers
 * and reused while open, whereas compose windows are new at each call. After a login the contact
 * list is fetched and stored, then the mail sync starts. Box commands change the local store, send
 * a request through a self-deleting action, or do both, and a view refresh or a new sync follows
 * on success.
 */
#include "mail/client/EmailCtrlModel.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QMetaObject>

#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "mail/actions/ActInBoxDelById.h"
#include "mail/actions/ActInBoxGetContactList.h"
#include "mail/actions/ActInboxSetmailReaded.h"
#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EMailDetailSubPage.h"
#include "mail/client/EmailAddContact.h"
#include "mail/client/EmailContactsWin.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"
#include "sync/SyncInBoxManager.h"
#include "ui/frame/MessageBoxes.h"

namespace {

QAtomicPointer<EmailCtrlModel> g_emailCtrlModel;

// Sends the signal that marks the end of an inbox sync although none ran, so that listeners pick
// up a change made in the local store.
void reloadMailViews() {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigInBoxSyncEnd();
}

// A missing key arrives as an invalid variant and gives an empty list.
QStringList textList(const QVariant& v) {
    QStringList out;
    for (const QVariant& e : v.toList())
        out << e.toString();
    return out;
}

void appendContacts(InboxMailInfo& mail, const QStringList& addresses, const QString& type) {
    for (const QString& a : addresses) {
        InboxContactInfo c;
        c.contact = a;
        c.type = type;
        mail.contacts << c;
    }
}

// Callers have to fill the window with an init method before showing it; no pointer to it is kept
// here.
CreateNewMailWid* newComposeWindow(const WebViewDeps& webViews, UserStoreSource& stores,
                                   SyncInBoxManager* mailSync) {
    auto* w = new CreateNewMailWid(webViews, stores, mailSync, nullptr);
    return w;
}

} // namespace

EmailCtrlModel::EmailCtrlModel(const WebViewDeps& deps, UserStoreSource& stores, DirectoryLookup* directory,
                               SyncInBoxManager* mailSync, QObject* parent)
    : QObject(parent), m_stores(stores), m_directory(directory), m_mailSync(mailSync), m_webViews(deps) {
    // Registers only when no model is registered yet, so a second one does not replace the first;
    // the destructor likewise clears the pointer only if it still points to itself. Outside that
    // span instance() gives null, which callers must test.
    g_emailCtrlModel.testAndSetOrdered(nullptr, this);
}

EmailCtrlModel::~EmailCtrlModel() {
    m_addContactMap.clear();
    g_emailCtrlModel.testAndSetOrdered(this, nullptr);
}

EmailCtrlModel* EmailCtrlModel::instance() { return g_emailCtrlModel.loadAcquire(); }

// Static and resolved through instance() at call time, so a late callback does nothing when the
// model is gone or has no sync manager.
void EmailCtrlModel::startMailSync() {
    EmailCtrlModel* model = instance();
    if (model && model->m_mailSync)
        model->m_mailSync->syncInBox();
}

EMailDetailSubPage* EmailCtrlModel::detailWin() const { return m_detailWin.data(); }

EmailContactsWin* EmailCtrlModel::contactsWin(EmailContactsWinType type) const {
    return type == EmailContactsManageWin ? m_manageWin.data() : m_findWin.data();
}

// ---- contact list after login ----

void EmailCtrlModel::on_userLogin(int status, UserStatus, QString) {
    // Only status 0 fetches the contacts, and the mail sync depends on it, since it is started
    // from onContactListFetched.
    if (status == 0)
        getContactList();
}

void EmailCtrlModel::getContactList() {
    auto* action = new ActInBoxGetContactList(m_stores);
    action->setAutoDelete(true);
    // The stores, not the model: they outlive it, and the answer may come after it is gone.
    action->setCallback(&EmailCtrlModel::onContactListFetched, &m_stores);
    action->start();
}

void EmailCtrlModel::onContactListFetched(const ActInBoxGetContactListRsp& rsp, void* context) {
    if (!context)
        return;
    // Without a path for the contact store the list is dropped, but the sync still starts.
    // Otherwise the contacts are written before it.
    if (!DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        static_cast<UserStoreSource*>(context)->inboxContactDb()->syncContacts(rsp.list);
    startMailSync();
}

// ---- single windows ----

void EmailCtrlModel::openMailBoxContacts(EmailContactsWinType winType) {
    QPointer<EmailContactsWin>& slot = winType == EmailContactsManageWin ? m_manageWin : m_findWin;
    if (!slot) {
        auto* w = new EmailContactsWin(m_stores, nullptr, winType);
        // Closing deletes the window and the guarded pointer becomes null, so a later call builds
        // a fresh one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (winType != EmailContactsManageWin)
            w->setWindowFlags(w->windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        connect(w, &QObject::destroyed, this,
                winType == EmailContactsManageWin ? &EmailCtrlModel::resetEmailContactsManageWin
                                                  : &EmailCtrlModel::resetEmailContactsFindWin);
        slot = w;
    }
    if (slot->windowState() == Qt::WindowMinimized)
        slot->showNormal();
    else
        slot->show();
    slot->raise();
    slot->activateWindow();
}

void EmailCtrlModel::resetEmailContactsManageWin() { m_manageWin = nullptr; }

void EmailCtrlModel::resetEmailContactsFindWin() { m_findWin = nullptr; }

void EmailCtrlModel::addEmailContact(QString contactName, QString contactMailBox, QString contactPhone) {
    if (!contactMailBox.isEmpty()) {
        // One editor per mail box: a second call brings the open one forward and ignores the new
        // name and phone. With an empty mail box nothing is looked up, so several blank editors
        // may be open.
        if (EmailAddContact* open = m_addContactMap.value(contactMailBox)) {
            open->activateWindow();
            return;
        }
    }
    auto* editor = new EmailAddContact(m_stores, nullptr, true);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (!contactMailBox.isEmpty()) {
        connect(editor, &EmailAddContact::sigCloseAddContactWidget, this,
                &EmailCtrlModel::clearAddEmailContactMap);
        editor->setNameText(contactName);
        editor->setMailBoxText(contactMailBox);
        editor->setPhoneText(contactPhone);
        // The id is the map key, because clearAddEmailContactMap removes the entry by the id that
        // comes with the close signal; with a different id a stale entry would stay behind.
        editor->setContactId(contactMailBox);
        m_addContactMap.insert(contactMailBox, editor);
    }
    editor->show();
    editor->raise();
}

void EmailCtrlModel::clearAddEmailContactMap(QString, QString contactId) {
    m_addContactMap.remove(contactId);
}

void EmailCtrlModel::openMailDetail(const QString& mailId, const QString& title) {
    if (m_detailWin) {
        m_detailWin->addEmailTab(mailId, title);
        if (m_detailWin->windowState() & Qt::WindowMinimized)
            m_detailWin->showNormal();
        else
            m_detailWin->show();
    } else {
        auto* w = new EMailDetailSubPage(m_webViews, m_stores, m_directory, nullptr);
        m_detailWin = w;
        connect(w, &EMailDetailSubPage::lastTabClosed, w, [this, w] {
            // The window is sending this very signal, so it must not be deleted on the spot. The
            // pointer is cleared at once, so that a mail opened before the deletion gets a new
            // window; the comparison keeps a newer window from being forgotten.
            w->deleteLater();
            if (m_detailWin == w)
                m_detailWin = nullptr;
        });
        w->addEmailTab(mailId, title);
        w->showMaximized();
    }
    m_detailWin->activateWindow();
    m_detailWin->raise();
}

// ---- compose windows ----

void EmailCtrlModel::openCreateNewMailWid() {
    CreateNewMailWid* w = newComposeWindow(m_webViews, m_stores, m_mailSync);
    w->initNewMail();
    w->show();
}

void EmailCtrlModel::openCreateNewMailWidTo(const QStringList& addresses) {
    CreateNewMailWid* w = newComposeWindow(m_webViews, m_stores, m_mailSync);
    w->initNewMail(addresses);
    w->show();
}

void EmailCtrlModel::openReplyMailWid(const InboxMailInfo& mail, bool contentIsCut) {
    CreateNewMailWid* w = newComposeWindow(m_webViews, m_stores, m_mailSync);
    // The first argument tells the use of the mail: 1 for a reply, and in the two methods below 2
    // for a forward and 3 for editing a sent mail.
    w->initFromMail(1, mail, contentIsCut);
    w->show();
}

void EmailCtrlModel::openForwardMailWid(const InboxMailInfo& mail, bool contentIsCut) {
    CreateNewMailWid* w = newComposeWindow(m_webViews, m_stores, m_mailSync);
    w->initFromMail(2, mail, contentIsCut);
    w->show();
}

void EmailCtrlModel::openEditSentMailWid(const InboxMailInfo& mail, bool contentIsCut) {
    CreateNewMailWid* w = newComposeWindow(m_webViews, m_stores, m_mailSync);
    w->initFromMail(3, mail, contentIsCut);
    w->show();
}

void EmailCtrlModel::openDraftMailWid(const MailDraft& draft) {
    // Only a stored draft: an empty record would be saved under an id of "" that nothing can
    // delete again.
    if (draft.id.isEmpty()) {
        qvLog(LogName::Info)->print(3, "[mail] no stored draft to open");
        return;
    }
    CreateNewMailWid* w = newComposeWindow(m_webViews, m_stores, m_mailSync);
    w->initFromDraft(draft);
    w->show();
}

// Turns the page's map into a mail record, where missing keys give empty texts and lists. With to
// = [A], resp = [B, C] and copy = [D] the contacts are A, B and C as TO and D as COPY, in that
// order, and isToEveryone is 1 because resp is not empty.
InboxMailInfo EmailCtrlModel::mailFromPageParams(const QVariantMap& params) {
    InboxMailInfo mail;
    mail.title = params.value(QStringLiteral("title")).toString();
    mail.content = params.value(QStringLiteral("content")).toString();
    mail.id = params.value(QStringLiteral("uuid")).toString();
    appendContacts(mail, textList(params.value(QStringLiteral("to"))), QStringLiteral("TO"));
    const QStringList resp = textList(params.value(QStringLiteral("resp")));
    appendContacts(mail, resp, QStringLiteral("TO"));
    mail.isToEveryone = resp.isEmpty() ? 0 : 1;
    appendContacts(mail, textList(params.value(QStringLiteral("copy"))), QStringLiteral("COPY"));
    appendContacts(mail, textList(params.value(QStringLiteral("bcc"))), QStringLiteral("BCC"));
    for (const QVariant& v : params.value(QStringLiteral("files")).toList()) {
        const QVariantMap f = v.toMap();
        InboxFileInfo file;
        file.name = f.value(QStringLiteral("name")).toString();
        file.size = f.value(QStringLiteral("size")).toLongLong();
        file.url = f.value(QStringLiteral("url")).toString();
        file.id = f.value(QStringLiteral("uuid")).toString();
        mail.files << file;
    }
    return mail;
}

void EmailCtrlModel::replyMailFromPage(const QVariantMap& params) {
    // Mails that come from a page are passed on with contentIsCut set, here and in the two methods
    // below.
    openReplyMailWid(mailFromPageParams(params), true);
}

void EmailCtrlModel::forwardMailFromPage(const QVariantMap& params) {
    openForwardMailWid(mailFromPageParams(params), true);
}

void EmailCtrlModel::editSentMailFromPage(const QVariantMap& params) {
    openEditSentMailWid(mailFromPageParams(params), true);
}

// ---- box commands ----

void EmailCtrlModel::slotSetEmailAllReaded() {
    // The views refresh only if the local store returns true, while the request goes out either
    // way and names no ids.
    if (m_stores.inboxDb()->setAllRead())
        reloadMailViews();
    auto* action = new ActInboxSetmailReaded;
    action->setAutoDelete(true);
    action->startRead(QStringList());
}

void EmailCtrlModel::clearBoxToDeleted(int box) {
    DBInbox* store = m_stores.inboxDb();
    QStringList ids;
    // The ids are read before the delete state changes, because the request needs the mails the
    // box holds now. The views are refreshed at the end without waiting for the answer.
    store->getMailIds(ids, box);
    store->setBoxDeleteState(2, box);
    auto* action = new ActInBoxDelById;
    action->setAutoDelete(true);
    action->setReq(ids, false, ActInBoxDelById::Callback());
    action->start();
    reloadMailViews();
}

void EmailCtrlModel::slotClearInBoxList() { clearBoxToDeleted(MailBoxReceive); }

void EmailCtrlModel::slotClearSendList() { clearBoxToDeleted(MailBoxSend); }

void EmailCtrlModel::slotClearDraftList() {
    // The shared pool's jobs end before the stores are closed.
    runInThreadPool([stores = &m_stores] {
        stores->mailDraftDb()->clearAllDrafts();
        // Queued to the application object, so the sync starts in the main thread once the drafts
        // are cleared on the pool thread. The job captures the stores, not the model, which may be
        // gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { startMailSync(); }, Qt::QueuedConnection);
    });
}

void EmailCtrlModel::clearBoxCompletely(int box, bool complete, const QString& failureTitle) {
    // Only the ids: a box's bodies may be many megabytes.
    QStringList ids;
    m_stores.inboxDb()->getMailIds(ids, box);
    // An empty box sends no request and starts no sync.
    if (ids.isEmpty())
        return;
    auto* action = new ActInBoxDelById;
    action->setAutoDelete(true);
    // The local store is left alone here, unlike in clearBoxToDeleted; success starts a sync
    // instead. The callback holds only the title, so it stays valid when the model is gone.
    action->setReq(ids, complete, [failureTitle](bool ok, const QString& msg, const QStringList&) {
        if (ok)
            startMailSync();
        else
            execCloseBox(nullptr, failureTitle, msg, 1);
    });
    action->start();
}

void EmailCtrlModel::clearRubbishBox() {
    // Here complete is false, for the deleted box below it is true; the flag goes unchanged into
    // the request.
    clearBoxCompletely(MailBoxRubbish, false, QStringLiteral("清空垃圾箱"));
}

void EmailCtrlModel::clearDeletedBox() {
    clearBoxCompletely(MailBoxDelete, true, QStringLiteral("清空已删除"));
}
