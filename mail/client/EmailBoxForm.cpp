/*
 * Keeps cached rows for the received, sent, dustbin, deleted and draft boxes and hands the shown
 * one to the web page as JSON through script calls. A load reads rows from a store into the box's
 * cache, and only the shown box is sent on; a tab switch sends the cached rows without reading the
 * lists again. Bodies travel separately: the first request for a row starts its cut, the page
 * shows the row as loading, and slotBodyCut delivers the cut if the row is still shown and
 * unchanged. Sending a list follows a fixed order: beginList on the shelf, build the JSON (which
 * puts long bodies there), call the page, then drop what is no longer listed.
 */
#include "mail/client/EmailBoxForm.h"

#include <algorithm>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "api/FocusScroll.h"
#include "app/AttachItemInfo.h"
#include "app/Qv_PublicSignal.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "mail/actions/ActInboxGetDetailById.h"
#include "mail/actions/ActInboxSetmailReaded.h"
#include "mail/client/CreateNewMailWid.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailWebview.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/client/MailBodyShelf.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncInBoxManager.h"
#include "web/WebOrigin.h"

namespace {

// Rows asked for per scroll step, and the least a reload asks for.
constexpr int kPageRows = 50;

// One-line JSON text, the form in which documents are passed to the page's script functions.
QString compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Null while there is no per-user path for the contact database, so callers must test the result
// before they look anything up.
DbInBoxContact* contactStore(UserStoreSource& stores) {
    if (DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        return nullptr;
    return stores.inboxContactDb();
}

// Looks up who stands behind an address: the user directory first for addresses of the own mail
// domain, then the external contacts. An own-domain address the directory doesn't know still falls
// through to the contact store. With no match both output strings stay as the caller passed them,
// so pass them empty.
void resolveAddress(UserStoreSource& stores, const QString& address, QString& uuid, QString& nickName) {
    if (address.endsWith(ActInboxGetDetailById::ownMailSuffix())) {
        const Im_UserListManager* hub = Im_UserListManager::instance();
        if (const Im_UserItemData* user = hub ? hub->findUserItemByMail(address) : nullptr) {
            uuid = user->simpleId();
            nickName = user->name();
            return;
        }
    }
    if (DbInBoxContact* store = contactStore(stores)) {
        const InBoxContactInfo c = store->getContactByAddress(address);
        if (!c.uuid.isEmpty()) {
            uuid = c.uuid;
            nickName = c.nickName;
        }
    }
}

// A draft's body is kept apart from the mail of the same id it may have been made from.
QString draftCutKey(const QString& id) { return QStringLiteral("draft:") + id; }

// The cut as the page gets it: a long one on the shelf, named by "body", in the form it is kept
// in; a short one as HTML inside the JSON.
void insertCut(QJsonObject& o, const QString& key, int version, uint hash, const MailCut& cut,
               MailBodyShelf* shelf) {
    // Testing the kept form first avoids building the HTML of a long cut only to throw it away.
    if (shelf && cut.size() >= MailBodyShelf::kShelvedFrom) {
        o.insert(QStringLiteral("body"), shelf->put(key, version, hash, cut));
        return;
    }
    // The HTML can be longer than the kept form, so a cut that passed under the limit above is
    // measured again before it goes inside the JSON.
    const QString html = cut.html();
    if (shelf && html.size() >= MailBodyShelf::kShelvedFrom)
        o.insert(QStringLiteral("body"), shelf->put(key, version, hash, cut));
    else
        o.insert(QStringLiteral("content"), html);
}

// The cut with markup of the client's own after it (a draft's large attachments).
MailCut withSuffix(const MailCut& cut, const QString& suffix) {
    // A new cut is made only when there is something to add; otherwise the caller's cut is handed
    // back as it is.
    return suffix.isEmpty() ? cut : MailCut::fromHtml(cut.html() + suffix);
}

// The body's cut when it is known; until then none, with "cutting" set for the page to show the
// mail as loading, and the cut made on the worker.
void insertBody(QJsonObject& o, const QString& key, int version, const QString& body, MailBodyShelf* shelf,
                const QString& suffix = QString()) {
    MailCut cut;
    MailBodyCuts* cuts = MailBodyCuts::instance();
    // The body alone is looked up and hashed, without the suffix. Whoever delivers the finished
    // cut later must therefore add the same suffix again, as slotBodyCut does for drafts.
    if (cuts && cuts->findOrStart(key, version, body, cut)) {
        insertCut(o, key, version, MailBodyCuts::bodyHash(body), withSuffix(cut, suffix), shelf);
        return;
    }
    o.insert(QStringLiteral("content"), QString());
    // The empty content and this flag belong together: the row can be listed at once, and
    // emailList.updateBody fills in the body when the worker is done.
    o.insert(QStringLiteral("cutting"), true);
}

// The size is a double because JSON numbers are doubles; whole byte counts stay exact up to 2^53.
QJsonObject fileJson(const QString& url, const QString& name, double size, const QString& id) {
    return QJsonObject{{QStringLiteral("url"), url},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("size"), size},
                       {QStringLiteral("uuid"), id}};
}

// A mail's row without its body.
QJsonObject mailRowJson(UserStoreSource& stores, const InboxMailInfo& mail, int box) {
    const QString own = getUserEmail();
    QJsonArray contacts;
    for (const InboxContactInfo& c : mail.contacts) {
        const QString address = c.contact.trimmed();
        // Decides which recipients of a received mail are listed. A mail to everyone keeps its
        // FROM entry and the user's own address; other mails keep all but the BCC entries of other
        // people. For example, with one FROM, one TO and two BCC entries, one of them the user's,
        // three are listed. Sent mails list all their contacts.
        bool include = true;
        if (!mail.isSent) {
            if (mail.isToEveryone == 1 && c.type != QLatin1String("FROM"))
                include = address == own;
            else if (c.type == QLatin1String("BCC"))
                include = address == own;
        }
        if (!include)
            continue;
        QString uuid;
        QString nickName;
        // Names are resolved while the row is built, not when the mail is stored, so a row sent
        // before the directory or contacts are filled lacks them until it is sent again.
        resolveAddress(stores, address, uuid, nickName);
        contacts.append(QJsonObject{{QStringLiteral("contact"), address},
                                    {QStringLiteral("type"), c.type},
                                    {QStringLiteral("status"), c.status},
                                    {QStringLiteral("uuid"), uuid},
                                    {QStringLiteral("nick_name"), nickName}});
    }
    QJsonArray files;
    // The cast reads a size that went negative in 32 bits as unsigned: -1294967296 is passed on as
    // 3000000000.
    for (const InboxFileInfo& f : mail.files)
        files.append(fileJson(f.url, f.name, double(quint32(f.size)), f.id));
    // "unread" holds the word itself or an empty string, not a boolean. The to-everyone mark is
    // set only for mails the user sent, and not in the received box. The date is in milliseconds
    // since the epoch.
    return QJsonObject{
        {QStringLiteral("uuid"), mail.id},
        {QStringLiteral("title"), mail.title},
        {QStringLiteral("version"), mail.version},
        {QStringLiteral("unread"), mail.isRead ? QString() : QStringLiteral("unread")},
        {QStringLiteral("is_toeveryone"), box != MailBoxReceive && mail.isToEveryone == 1 && mail.isSent},
        {QStringLiteral("contacts"), contacts},
        {QStringLiteral("files"), files},
        {QStringLiteral("receive_date"), double(mail.receiveDate.toMSecsSinceEpoch())},
    };
}

QString listJson(int box, int loadKind, const QJsonArray& list, int unreadCount) {
    QJsonObject o{{QStringLiteral("result"), 0},
                  {QStringLiteral("msg"), QStringLiteral("成功")},
                  {QStringLiteral("type"), EmailBoxForm::loadKindName(loadKind)},
                  {QStringLiteral("table"), EmailBoxForm::tableName(box)},
                  {QStringLiteral("list"), list}};
    // The unread number goes along for the received box only; the other boxes' documents have no
    // such key.
    if (box == MailBoxReceive)
        o.insert(QStringLiteral("unreadnum"), unreadCount);
    return compact(o);
}

// The block of a draft's large attachments, after its body.
QString bigFilesHtml(const MailDraft& draft) {
    // The names differ between the two types: a draft file's path becomes localPath, and its url
    // becomes path. Swapping them would put the local file name where the download address
    // belongs.
    QList<AttachItemInfo> bigFiles;
    for (const MailDraftFile& f : draft.bigFiles) {
        AttachItemInfo a;
        a.id = f.id;
        a.name = f.name;
        a.fileSize = f.size;
        a.localPath = f.path;
        a.path = f.url;
        a.time = f.expireTime;
        bigFiles << a;
    }
    return CreateNewMailWid::largeAttachHtml(bigFiles);
}

} // namespace

// Builds the view, loads the local list page and wires the signals. No mail is read here; that
// waits for initInbox.
EmailBoxForm::EmailBoxForm(const WebViewDeps& deps, UserStoreSource& stores, MailWindowOps* windows,
                           const SessionSyncs* syncs, QWidget* parent)
    : WorkMailPage(parent), m_stores(stores), m_syncs(syncs) {
    setObjectName(QStringLiteral("EmailBoxForm"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("EmailBoxForm"));
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_webView = new EmailWebview(deps, m_stores, windows, this);
    m_webView->loadUrl(
        QUrl::fromLocalFile(WebOrigin::programDir() + QStringLiteral("tasktemplate/inbox/list.html"))
            .toString());
    m_layout->addWidget(m_webView);

    connect(m_webView, &EmailWebview::sigEmailSwitchTab, this, &EmailBoxForm::slotMailTabTryToSelect);
    connect(m_webView, &EmailWebview::sigEmailScrollOccur, this, &EmailBoxForm::slotMailScrollOccur);
    connect(m_webView, &EmailWebview::sigUpdateMailListFocus, this, &EmailBoxForm::slotUpdateMailListFocus);
    connect(m_webView, &EmailWebview::sigMailSync, this, &EmailBoxForm::slotRefreshMailbox);
    // The end of a mail sync reloads the boxes. Without the signal hub, the page still works but
    // isn't refreshed by a sync.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigInBoxSyncEnd, this, &EmailBoxForm::slotInBoxSyncEndUpdateList);
    // The signed-in session's cuts; the program makes the page after the session.
    if (MailBodyCuts* cuts = MailBodyCuts::instance())
        connect(cuts, &MailBodyCuts::sigCutReady, this, &EmailBoxForm::slotBodyCut);
}

EmailBoxForm::~EmailBoxForm() { m_webView->deleteLater(); }

// False both while the directory is loading and when there is none. Loading by initInbox, by
// scrolling and after a sync depends on it, because rows take names from the directory.
bool EmailBoxForm::directoryLoaded() const {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    return hub && hub->isInitFinished();
}

// Anything that isn't sent, dustbin or deleted gives the received cache, the draft box included.
// Drafts live in m_draftCache, so callers must branch on MailBoxDraft before they come here.
InboxMailPage& EmailBoxForm::cacheOf(int box) {
    switch (box) {
    case MailBoxSend:
        return m_sendCache;
    case MailBoxRubbish:
        return m_rubbishCache;
    case MailBoxDelete:
        return m_deleteCache;
    default:
        return m_receiveCache;
    }
}

const InboxMailPage& EmailBoxForm::mailCache(int box) const {
    // The cast only lets the const getter share the switch; cacheOf picks a member and changes
    // nothing.
    return const_cast<EmailBoxForm*>(this)->cacheOf(box);
}

// Loads the first 50 rows of the boxes if the directory is ready. Otherwise it waits for
// sigInitFinish, whose slot does a full reload; with the caches still empty that reload also asks
// for 50 rows a box.
void EmailBoxForm::initInbox() {
    if (directoryLoaded()) {
        for (int box : {MailBoxReceive, MailBoxSend, MailBoxRubbish, MailBoxDelete})
            loadMailPage(box, 0, kPageRows, 0);
        loadDraftPage(0, kPageRows, 0);
    } else if (Im_UserListManager* hub = Im_UserListManager::instance()) {
        // A second call while still waiting must not connect again, or the finish signal would
        // reload the boxes once per connection.
        if (!m_waitingForDirectory)
            connect(hub, &Im_UserListManager::sigInitFinish, this, &EmailBoxForm::slotInBoxSyncEndUpdateList);
        m_waitingForDirectory = true;
    }
    if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
        ctrl->getContactList();
    m_stores.mailDraftDb()->markSendingDraftsFailed();
}

// Reads rows from the store, fetches the bodies that are needed, updates the unread mark and
// passes the page on to the cache.
void EmailBoxForm::loadMailPage(int box, int offset, int limit, int loadKind) {
    InboxMailPage page;
    DBInbox* store = m_stores.inboxDb();
    // A body the cache left out is not read again while its mail's version stands: its cut is
    // kept under its stamp. A reload reads only new and changed bodies.
    store->getMailPage(page, box, MailNewestFirst, limit, offset, false);
    const QHash<QString, BodyStamp>& leftOut = m_leftOut[box];
    for (InboxMailInfo& m : page.mails) {
        const auto stamp = leftOut.constFind(m.id);
        // A mail without a stamp, or with a stamp of another version, gets its body read. The rest
        // keep a null content, which applyMailPage and shownMailJson take as the sign that the
        // body was left out.
        if (stamp == leftOut.cend() || stamp->version != m.version)
            store->getMailBody(m.id, m.content);
    }
    // The mark in the navigation follows the received box even while another box is shown, so this
    // comes before the test for the shown box in applyMailPage.
    if (box == MailBoxReceive)
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigSetNavigateItemUnReadFlagVisible(CheckEmailBox, page.unreadCount);
    applyMailPage(box, loadKind, page);
}

void EmailBoxForm::applyMailPage(int box, int loadKind, InboxMailPage& page) {
    InboxMailPage& cache = cacheOf(box);
    // Kinds 0 and 2 start the cache afresh; kind 1 adds the rows below those already there.
    if (loadKind == 0 || loadKind == 2) {
        cache.mails.clear();
        // The stamps of the bodies the page came without stay; the rest go with their rows.
        QHash<QString, BodyStamp> kept;
        // Stamps survive only for rows that came back without a body. A changed mail arrives with
        // its body and gets a new stamp when it is next shown; stamps of vanished rows would
        // otherwise pile up.
        for (const InboxMailInfo& m : qAsConst(page.mails))
            if (m.content.isNull())
                if (const auto stamp = m_leftOut[box].constFind(m.id); stamp != m_leftOut[box].cend())
                    kept.insert(m.id, *stamp);
        m_leftOut[box].swap(kept);
    }
    // Taken after the clearing above and before the append, so only new rows are sent. With 50
    // rows cached, a scroll gives 50 and the page gets row 50 onward; a fresh load gives 0 and
    // sends them all.
    const int first = cache.mails.size();
    // The cache alone holds the bodies, so that the ones it leaves out are freed.
    cache.mails.append(page.mails);
    // Qt lists share their data, so a second holder of these rows would keep the bodies in memory
    // after the cache drops them.
    page.mails.clear();
    cache.unreadCount = page.unreadCount;
    // A hidden box only has its cache updated; choosing its tab sends the rows later.
    if (box != m_currentBox)
        return;
    // Must come before the JSON is built, because building it puts this list's long bodies on the
    // shelf.
    pageShelf()->beginList();
    sendList(shownListJson(box, loadKind, first), loadKind);
    m_webView->callJsFunction(QStringLiteral("emailList.updateSendingStatus"), draftStatusJson(m_draftCache));
    // The saved scroll position is passed only on a tab switch; here the focused mail is named
    // with -1 in its place.
    m_webView->callJsFunction(QStringLiteral("emailList.setTableData"), makeFocusScroll(m_focusIds[box], -1));
}

void EmailBoxForm::loadDraftPage(int offset, int limit, int loadKind) {
    QList<MailDraft> drafts;
    // A failed read leaves both the cached drafts and the page as they were.
    if (!m_stores.mailDraftDb()->getDraftPage(drafts, 1, limit, offset))
        return;
    if (loadKind == 0 || loadKind == 2)
        m_draftCache.clear();
    m_draftCache.append(drafts);
    if (m_currentBox != MailBoxDraft)
        return;
    pageShelf()->beginList();
    // The list holds only the drafts just read, while the sending status below counts the whole
    // cache.
    sendList(draftListJson(m_stores, loadKind, drafts, pageShelf()), loadKind);
    m_webView->callJsFunction(QStringLiteral("emailList.updateSendingStatus"), draftStatusJson(m_draftCache));
    m_webView->callJsFunction(QStringLiteral("emailList.setTableData"),
                              makeFocusScroll(m_focusIds[MailBoxDraft], -1));
}

void EmailBoxForm::slotRefreshMailbox() {
    // The sync is asked for at each refresh rather than kept, since the answer may change or be
    // null. The new rows arrive through sigInBoxSyncEnd.
    if (SyncInBoxManager* sync = m_syncs ? m_syncs->mailSync() : nullptr)
        sync->syncInBox();
}

// Asks the page where it stands and keeps the scroll value under the current box. The focus the
// page reports is dropped, as m_focusIds already holds it.
void EmailBoxForm::saveScrollPosition() {
    QString focus;
    int scroll = 0;
    parseFocusScroll(m_webView->evaluateJs(QStringLiteral("emailList.getFocusData()")).toString(), focus,
                     scroll);
    m_scrolls[m_currentBox] = scroll;
}

void EmailBoxForm::slotMailTabTryToSelect(QString, QString table, int) {
    // Drafts are the default because their lists are sent with an empty table name; an unknown
    // name ends up here too.
    MailBoxKind box = MailBoxDraft;
    if (table == QLatin1String("receive"))
        box = MailBoxReceive;
    else if (table == QLatin1String("send"))
        box = MailBoxSend;
    else if (table == QLatin1String("rubbish"))
        box = MailBoxRubbish;
    else if (table == QLatin1String("delete"))
        box = MailBoxDelete;
    // Must run before m_currentBox changes: the page still shows the old box, and its position
    // would otherwise be saved under the new one.
    saveScrollPosition();
    m_currentBox = box;
    pageShelf()->beginList();
    // Both branches send the cached rows as a fresh list, so rows loaded earlier by scrolling are
    // shown again without another read of the list.
    if (box == MailBoxDraft)
        sendList(draftListJson(m_stores, 0, m_draftCache, pageShelf()), 0);
    else
        sendList(shownListJson(box, 0, 0), 0);
    m_webView->callJsFunction(QStringLiteral("emailList.updateSendingStatus"), draftStatusJson(m_draftCache));
    m_webView->callJsFunction(QStringLiteral("emailList.setTableData"),
                              makeFocusScroll(m_focusIds[box], m_scrolls[box]));
}

// The count the page reports serves as the offset of the next read: at 50 rows it asks for the 50
// that follow. Nothing is loaded before the directory is ready.
void EmailBoxForm::slotMailScrollOccur(int total) {
    if (!directoryLoaded())
        return;
    if (m_currentBox == MailBoxDraft)
        loadDraftPage(total, kPageRows, 1);
    else
        loadMailPage(m_currentBox, total, kPageRows, 1);
}

void EmailBoxForm::markCachedMailRead(const QString& id, InboxMailPage& cache, bool) {
    for (InboxMailInfo& m : cache.mails) {
        if (m.id != id)
            continue;
        // Stopping here for a mail already read keeps the count from dropping twice and the server
        // from being told again on each click.
        if (m.isRead)
            return;
        m.isRead = true;
        // The cached count is lowered by hand so that the unread mark can be updated without
        // reading the store; the next load replaces it with the store's own count.
        --cache.unreadCount;
        auto* action = new ActInboxSetmailReaded;
        action->setAutoDelete(true);
        action->startRead(QStringList{id});
        return;
    }
}

MailBodyShelf* EmailBoxForm::pageShelf() const { return m_webView->bodyShelf(); }

// Only after the page has taken the new list may the old bodies go, hence the order. After a
// scroll nothing is dropped, because the earlier rows still name their bodies.
void EmailBoxForm::sendList(const QString& json, int loadKind) {
    m_webView->callJsFunction(QStringLiteral("emailList.insertInboxList"), json);
    // The page's rows are now this list's alone; a longer list adds its rows to what is there.
    if (loadKind != 1)
        pageShelf()->keepOnlyListed();
}

// Marks the mail as focused and takes its unread mark away on the page only; store, cache and
// server are the caller's business.
void EmailBoxForm::sendFocus(const QString& id) {
    const QString focus = makeFocusScroll(id, -1);
    m_webView->callJsFunction(QStringLiteral("emailList.setTableData"), focus);
    m_webView->callJsFunction(QStringLiteral("emailList.removeUnread"), focus);
}

// Runs when the page picks a mail. The focus is remembered per box, so a reload or tab switch can
// restore it. Reading is recorded for received, dustbin and deleted mails; sent mails and drafts
// only keep the focus.
void EmailBoxForm::slotUpdateMailListFocus(QString id) {
    sendFocus(id);
    m_focusIds[m_currentBox] = id;
    switch (m_currentBox) {
    case MailBoxReceive:
        m_stores.inboxDb()->setMailRead(id);
        // Comes before the signal below, which reports the count this call has just lowered.
        markCachedMailRead(id, m_receiveCache, true);
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigSetNavigateItemUnReadFlagVisible(CheckEmailBox, m_receiveCache.unreadCount);
        break;
    case MailBoxRubbish:
    case MailBoxDelete:
        m_stores.inboxDb()->setMailRead(id);
        markCachedMailRead(id, cacheOf(m_currentBox), false);
        break;
    default:
        break;
    }
}

// Serves both the end of a mail sync and the end of the directory's loading. The page is told the
// user's own address before the rows are sent again.
void EmailBoxForm::slotInBoxSyncEndUpdateList() {
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        if (const Im_UserItemData* user = hub->findUserItem(getUserId()))
            m_webView->callJsFunction(QStringLiteral("emailList.setCurUserEmailAddr"),
                                      compact(QJsonObject{{QStringLiteral("email"), user->mailAddress()}}));
    if (directoryLoaded())
        reloadAllBoxes();
}

// Takes a finished cut from the worker and sends it to the page if the key, version and body hash
// still match a cached row of the shown box. The mail box and draft branches differ in how the key
// is built and in the suffix.
void EmailBoxForm::slotBodyCut(const QString& key, int version, uint bodyHash, const MailCut& cut) {
    // Only the shown box is on the page; another box finds its cuts when it is shown. A body
    // changed while it was cut has a cut of its own coming.
    MailCut content;
    QString uuid = key;
    if (m_currentBox == MailBoxDraft) {
        const auto it = std::find_if(m_draftCache.cbegin(), m_draftCache.cend(),
                                     [&](const MailDraft& d) { return draftCutKey(d.id) == key; });
        // Drafts are asked for with version 0, so only the hash shows that a draft was edited
        // meanwhile. A cut of the old text is dropped here.
        if (it == m_draftCache.cend() || version != 0 || MailBodyCuts::bodyHash(it->content) != bodyHash)
            return;
        // The cut covers the draft's body alone, so the large attachments are added here just as
        // draftJson adds them when the cut is already known.
        content = withSuffix(cut, bigFilesHtml(*it));
        uuid = it->id;
    } else {
        const QList<InboxMailInfo>& mails = cacheOf(m_currentBox).mails;
        const auto it =
            std::find_if(mails.cbegin(), mails.cend(), [&](const InboxMailInfo& m) { return m.id == key; });
        // The hash comes from the stamp when the cache has left the body out, so the comparison
        // works without reading it back.
        if (it == mails.cend() || it->version != version || cachedBodyHash(m_currentBox, *it) != bodyHash)
            return;
        content = cut;
    }
    // The page knows a draft by its plain id; the prefixed key serves only the cuts and the shelf.
    QJsonObject o{{QStringLiteral("uuid"), uuid}};
    insertCut(o, key, version, bodyHash, content, pageShelf());
    m_webView->callJsFunction(QStringLiteral("emailList.updateBody"), compact(o));
}

// Reads all five boxes again from their first row, the hidden ones included, so that a later tab
// switch shows current rows.
void EmailBoxForm::reloadAllBoxes() {
    // A reload asked while one runs (from a slot of a signal the reload sends) runs once after
    // it: inside it, it would be overwritten by the rows the outer one had read before it.
    if (m_reloading) {
        m_reloadAgain = true;
        return;
    }
    m_reloading = true;
    do {
        m_reloadAgain = false;
        // Reads as many rows as were cached, but at least 50, so a user who scrolled to 120 rows
        // keeps 120, and a box with 7 has room for new ones.
        loadDraftPage(0, qMax(kPageRows, m_draftCache.size()), 2);
        for (int box : {MailBoxReceive, MailBoxSend, MailBoxRubbish, MailBoxDelete})
            loadMailPage(box, 0, qMax(kPageRows, cacheOf(box).mails.size()), 2);
    } while (m_reloadAgain);
    m_reloading = false;
}

// Not const, because building a row moves its body out of the cache.
QString EmailBoxForm::shownListJson(int box, int loadKind, int first) {
    InboxMailPage& cache = cacheOf(box);
    QJsonArray list;
    for (int i = first; i < cache.mails.size(); ++i)
        list.append(shownMailJson(box, cache.mails[i]));
    return listJson(box, loadKind, list, cache.unreadCount);
}

// Builds a cached row and settles its body in one of three ways: a kept cut is used, a running cut
// is waited for, or the body is read and handed over to be cut. In the last case the cache then
// drops it and keeps a stamp.
QJsonObject EmailBoxForm::shownMailJson(int box, InboxMailInfo& mail) {
    QJsonObject o = mailRowJson(m_stores, mail, box);
    QHash<QString, BodyStamp>& leftOut = m_leftOut[box];
    if (mail.content.isNull()) {
        const auto stamp = leftOut.constFind(mail.id);
        // A stamp of another version says nothing about this mail's body and must not be used to
        // find a cut.
        if (stamp != leftOut.cend() && stamp->version == mail.version) {
            MailBodyCuts* cuts = MailBodyCuts::instance();
            MailCut cut;
            if (cuts->findKept(mail.id, mail.version, stamp->hash, stamp->size, cut)) {
                insertCut(o, mail.id, mail.version, stamp->hash, cut, pageShelf());
                return o;
            }
            // The worker already has this body, so it isn't read again; slotBodyCut will deliver
            // the result.
            if (cuts->isCutting(mail.id, mail.version, stamp->hash)) {
                o.insert(QStringLiteral("content"), QString());
                o.insert(QStringLiteral("cutting"), true);
                return o;
            }
            // Its cut is no longer kept: the body once more from the store.
            m_stores.inboxDb()->getMailBody(mail.id, mail.content);
        }
    }
    insertBody(o, mail.id, mail.version, mail.content, pageShelf());
    // The stamp must be taken before the body is dropped, since the hash and size can't be worked
    // out afterwards. It is set even when the cut is still being made, so the finished cut can be
    // matched.
    leftOut.insert(mail.id,
                   BodyStamp{mail.version, MailBodyCuts::bodyHash(mail.content), int(mail.content.size())});
    // Leaves the content null and frees its memory, which marks the body as left out for the next
    // time the row is built.
    QString().swap(mail.content);
    return o;
}

// Uses the stamp for a body left out at the same version, and otherwise hashes the content held in
// the row.
uint EmailBoxForm::cachedBodyHash(int box, const InboxMailInfo& mail) const {
    if (mail.content.isNull()) {
        const QHash<QString, BodyStamp>& leftOut = m_leftOut[qBound(0, box, 4)];
        const auto stamp = leftOut.constFind(mail.id);
        if (stamp != leftOut.cend() && stamp->version == mail.version)
            return stamp->hash;
    }
    return MailBodyCuts::bodyHash(mail.content);
}

// ---- the documents ----

QString EmailBoxForm::tableName(int box) {
    // The draft box has no name here and gives an empty string, which slotMailTabTryToSelect turns
    // back into drafts.
    switch (box) {
    case MailBoxReceive:
        return QStringLiteral("receive");
    case MailBoxSend:
        return QStringLiteral("send");
    case MailBoxRubbish:
        return QStringLiteral("rubbish");
    case MailBoxDelete:
        return QStringLiteral("delete");
    default:
        return QString();
    }
}

QString EmailBoxForm::loadKindName(int loadKind) {
    // The page sees no difference between a first load and a reload: both replace its rows. A kind
    // other than 0, 1 or 2 gives an empty name.
    if (loadKind == 0 || loadKind == 2)
        return QStringLiteral("load");
    if (loadKind == 1)
        return QStringLiteral("scroll");
    return QString();
}

// Works on a const mail and so leaves the body in place, unlike shownMailJson. Its content must be
// filled in by the caller, as no stamp is looked at here.
QJsonObject EmailBoxForm::mailJson(UserStoreSource& stores, const InboxMailInfo& mail, int box,
                                   MailBodyShelf* shelf) {
    QJsonObject o = mailRowJson(stores, mail, box);
    insertBody(o, mail.id, mail.version, mail.content, shelf);
    return o;
}

QString EmailBoxForm::mailListJson(UserStoreSource& stores, int box, int loadKind, const InboxMailPage& page,
                                   MailBodyShelf* shelf) {
    QJsonArray list;
    for (const InboxMailInfo& m : page.mails)
        list.append(mailJson(stores, m, box, shelf));
    return listJson(box, loadKind, list, page.unreadCount);
}

QJsonObject EmailBoxForm::draftJson(UserStoreSource& stores, const MailDraft& draft, MailBodyShelf* shelf) {
    QJsonArray contacts;
    for (const MailDraftUser& u : draft.users) {
        // The part before the @, or the whole text if there is none. It stands in as both id and
        // display name when neither the directory nor the contact store knows the uuid.
        const QString userName = u.contact.section(QLatin1Char('@'), 0, 0);
        QString id = userName;
        QString nickName = userName;
        const Im_UserListManager* hub = Im_UserListManager::instance();
        InBoxContactInfo external;
        if (const Im_UserItemData* user = hub ? hub->findUserItem(u.uuid) : nullptr) {
            id = user->simpleId();
            nickName = user->name();
        } else if (DbInBoxContact* store = contactStore(stores);
                   store && store->getContactById(external, u.uuid)) {
            id = external.uuid;
            nickName = external.nickName;
        }
        QJsonObject o{{QStringLiteral("uuid"), u.uuid},
                      {QStringLiteral("contact"), u.contact},
                      {QStringLiteral("mailUserName"), userName},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("nick_name"), nickName}};
        static const char* types[] = {"FROM", "TO", "COPY", "BCC"};
        // The stored number is an index into the names, so 2 becomes "COPY". A number outside 0 to
        // 3 leaves the key out instead of reading past the array.
        if (u.type >= 0 && u.type <= 3)
            o.insert(QStringLiteral("type"), QString::fromLatin1(types[u.type]));
        contacts.append(o);
    }
    QJsonArray files;
    // A draft's attachments are listed by their local path, where received mails give a server
    // url. Large attachments aren't in this list; they go in as markup after the body.
    for (const MailDraftFile& f : draft.files)
        files.append(fileJson(f.path, f.name, double(f.size), f.id));
    QJsonObject o{{QStringLiteral("uuid"), draft.id},
                  {QStringLiteral("title"), draft.title},
                  {QStringLiteral("is_toeveryone"), draft.isToEveryone},
                  {QStringLiteral("contacts"), contacts},
                  {QStringLiteral("files"), files},
                  {QStringLiteral("receive_date"), double(draft.saveTime.toMSecsSinceEpoch())}};
    // Version 0 stands for all drafts, which leaves the body's hash to tell one edit from the
    // next.
    insertBody(o, draftCutKey(draft.id), 0, draft.content, shelf, bigFilesHtml(draft));
    static const char* states[] = {"normal", "sending", "fail"};
    // 0, 1 and 2 become normal, sending and fail, the same numbers draftStatusJson counts. Other
    // values send no status.
    if (draft.type >= 0 && draft.type <= 2)
        o.insert(QStringLiteral("emailStatus"), QString::fromLatin1(states[draft.type]));
    return o;
}

QString EmailBoxForm::draftListJson(UserStoreSource& stores, int loadKind, const QList<MailDraft>& drafts,
                                    MailBodyShelf* shelf) {
    QJsonArray list;
    for (const MailDraft& d : drafts)
        list.append(draftJson(stores, d, shelf));
    // Has the same shape as the mail lists, but with an empty table name, and without an unread
    // number.
    return compact(QJsonObject{{QStringLiteral("result"), 0},
                               {QStringLiteral("msg"), QStringLiteral("成功")},
                               {QStringLiteral("type"), loadKindName(loadKind)},
                               {QStringLiteral("table"), QString()},
                               {QStringLiteral("list"), list}});
}

// Counts drafts being sent and drafts that failed; types 0, 1, 2, 2 give 1 and 2. Callers pass the
// whole draft cache, not just new rows, so the figures cover the drafts loaded so far.
QString EmailBoxForm::draftStatusJson(const QList<MailDraft>& drafts) {
    int sending = 0;
    int failed = 0;
    for (const MailDraft& d : drafts) {
        if (d.type == 1)
            ++sending;
        else if (d.type == 2)
            ++failed;
    }
    return compact(QJsonObject{{QStringLiteral("draft_sending_num"), sending},
                               {QStringLiteral("draft_failed_num"), failed}});
}
