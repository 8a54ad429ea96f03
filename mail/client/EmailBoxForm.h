#pragma once
// The mail box page of the work area: the local list page in an EmailWebview, one cache per box
// read from the stores 50 rows at a time, handed to the page as JSON. Received, sent, dustbin
// and deleted mails come from the inbox store, drafts from the draft store. Every server text
// reaches the page as JSON values that the page shows as text; a mail body goes through the
// mail allow-list first, on a worker (the page shows the mail as loading until its cut comes),
// and is shown only in the page's sandboxed frame. A long cut goes onto the view's shelf of
// bodies (MailBodyShelf), which the page reads, instead of into script source.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include "mail/client/MailCut.h"
#include "mail/client/WorkMailPage.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "web/WebViewDeps.h"

class EmailWebview;
class MailBodyShelf;
class MailWindowOps;
class QVBoxLayout;
class SessionSyncs;
class UserStoreSource;

class EmailBoxForm : public WorkMailPage {
    Q_OBJECT
public:
    // It shows the mail stores of `stores`, which outlive it. Its view's "转为任务" opens the
    // windows through `windows` (none: skipped), which outlives it. Its refresh starts the mail
    // sync `syncs` answers at the time (null: none), which outlives it.
    EmailBoxForm(const WebViewDeps& deps, UserStoreSource& stores, MailWindowOps* windows = nullptr,
                 const SessionSyncs* syncs = nullptr, QWidget* parent = nullptr);
    ~EmailBoxForm() override;

    void initInbox() override;

    EmailWebview* webView() const { return m_webView; }
    MailBoxKind currentBox() const { return m_currentBox; }
    const InboxMailPage& mailCache(int box) const;
    const QList<MailDraft>& draftCache() const { return m_draftCache; }
    QString focusId(int box) const { return m_focusIds[qBound(0, box, 4)]; }
    int scrollPosition(int box) const { return m_scrolls[qBound(0, box, 4)]; }

    // The documents handed to the page. With a shelf, a long cut body goes onto it and the mail
    // names it ("body") instead of holding it ("content"). External contacts are named from the
    // contact store of `stores`.
    static QString mailListJson(UserStoreSource& stores, int box, int loadKind, const InboxMailPage& page,
                                MailBodyShelf* shelf = nullptr);
    static QJsonObject mailJson(UserStoreSource& stores, const InboxMailInfo& mail, int box,
                                MailBodyShelf* shelf = nullptr);
    static QString draftListJson(UserStoreSource& stores, int loadKind, const QList<MailDraft>& drafts,
                                 MailBodyShelf* shelf = nullptr);
    static QJsonObject draftJson(UserStoreSource& stores, const MailDraft& draft,
                                 MailBodyShelf* shelf = nullptr);
    static QString draftStatusJson(const QList<MailDraft>& drafts);
    static QString tableName(int box);
    static QString loadKindName(int loadKind);

public slots:
    void slotRefreshMailbox();
    void slotMailTabTryToSelect(QString type, QString table, int total);
    void slotMailScrollOccur(int total);
    void slotInBoxSyncEndUpdateList();
    void slotUpdateMailListFocus(QString id);
    // A body cut on the worker reaches the shown list, and the pane when the mail is shown.
    void slotBodyCut(const QString& key, int version, uint bodyHash, const MailCut& cut);

private:
    UserStoreSource& m_stores;
    const SessionSyncs* m_syncs = nullptr;
    InboxMailPage& cacheOf(int box);
    void loadMailPage(int box, int offset, int limit, int loadKind);
    // Takes the page's mails into the box's cache (the page is left empty).
    void applyMailPage(int box, int loadKind, InboxMailPage& page);
    // The rows of the shown box from its cached mail `first` on. Once a body's cut is asked for,
    // the cache leaves the body out and keeps its stamp: the list shows only the rows, the pane
    // the cut, and a body of megabytes is held once, by its cut, not by the cache as well.
    QString shownListJson(int box, int loadKind, int first);
    QJsonObject shownMailJson(int box, InboxMailInfo& mail);
    // The hash of a cached mail's body, left out or not.
    uint cachedBodyHash(int box, const InboxMailInfo& mail) const;
    void loadDraftPage(int offset, int limit, int loadKind);
    void saveScrollPosition();
    void markCachedMailRead(const QString& id, InboxMailPage& cache, bool tellServer);
    void reloadAllBoxes();
    void sendFocus(const QString& id);
    // The rows of the shown box to the page, replacing (loadKind 0, 2) or extending (1) them.
    void sendList(const QString& json, int loadKind);
    MailBodyShelf* pageShelf() const;
    bool directoryLoaded() const;

    QVBoxLayout* m_layout = nullptr;
    EmailWebview* m_webView = nullptr;
    MailBoxKind m_currentBox = MailBoxReceive;
    QString m_focusIds[5];
    int m_scrolls[5] = {0, 0, 0, 0, 0};
    InboxMailPage m_receiveCache;
    InboxMailPage m_sendCache;
    InboxMailPage m_rubbishCache;
    QList<MailDraft> m_draftCache;
    InboxMailPage m_deleteCache;
    bool m_waitingForDirectory = false;
    // What is known of a body the cache left out: MailBodyCuts keeps its cut under it.
    struct BodyStamp {
        int version = 0;
        uint hash = 0;
        int size = 0;
    };
    QHash<QString, BodyStamp> m_leftOut[5]; // by box, then mail id
    bool m_reloading = false;
    bool m_reloadAgain = false;
};
