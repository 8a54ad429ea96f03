#pragma once
// The signed-in user's internal mail ("en_inbox.db"): every mail of the received, sent, dustbin
// and deleted boxes with its addresses and files, and the highest synchronised mail version.
// Drafts live in their own store. One store per process; any thread may call it: readers run
// together under the store's lock, a writer runs alone.
//
// A synchronised page is written in one transaction that stops and rolls back at the first
// failed statement, so a mail is never left deleted without its new rows, and the stored
// version moves only with committed mails; it never goes down.

#include "api/MailRecords.h"
#include "mail/storage/MailRebuiltStore.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

struct InboxSyncResult;

// The box a query or a change is about.
enum MailBoxKind {
    MailBoxReceive = 0,
    MailBoxSend = 1,
    MailBoxRubbish = 2, // the dustbin
    MailBoxDraft = 3,   // not in this store: queries of it answer false
    MailBoxDelete = 4,
};

// Orders of a page.
enum MailPageOrder {
    MailOldestFirst = 0,
    MailNewestFirst = 1,
};

struct InboxMailPage {
    QList<InboxMailInfo> mails;
    int unreadCount = 0; // unread received mail of the whole store, outside dustbin and deleted box
};

class DBInbox : public MailRebuiltStore {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 4;

    DBInbox(const QString& dbPath, const QString& password);
    ~DBInbox() override;

    static QStringList createTableSqls();
    static QStringList dropTableSqls();
    // Every mail can be fetched again: any other schema, older or newer, is rebuilt empty.
    bool upgradesNewerFiles() const override { return true; }
    // A box's pages are read again and again while the user scrolls.
    int pageCacheKiB() const override { return 8192; }
    // A page of 50 mails writes some 95 pages: with the rollback journal every page changed in
    // place was encrypted a second time for the journal, and each commit waited for several disk
    // syncs instead of one.
    bool writeAheadLog() const override { return true; }

    // The condition a box's rows meet; empty for the draft box and unknown kinds.
    static QString boxCondition(int box);

    // -1 for a fresh store and on failure.
    int getMaxVersion();
    // Appends the ids of the box's mails.
    bool getMailIds(QStringList& ids, int box);
    // A mail in any delete state, with its files and addresses appended; false, untouched, when
    // it is not stored.
    bool getMailById(const QString& id, InboxMailInfo& mail);
    // One page of a box (`order` a MailPageOrder; any other value leaves the rows unordered).
    // Read flags come only with the received box; other boxes show every mail read. The delete
    // state is not read. False, page untouched, when the page statement fails.
    // Without bodies the mails' contents are null strings: a list that keeps its bodies' cuts
    // reads only the bodies it has not cut (getMailBody), not megabytes at every reload.
    bool getMailPage(InboxMailPage& page, int box, int order, int limit, int offset, bool withBodies = true);
    // A stored mail's body in any delete state; false, body untouched, when the mail is not stored.
    bool getMailBody(const QString& id, QString& body);

    // Local changes; the server hears of them from the mail actions.
    bool setAllRead();
    bool setMailRead(const QString& id);
    bool setMailsDeleteState(const QString& id, int state);
    // Received or sent box: the mails still in it (not those already in the dustbin or the
    // deleted box); dustbin, deleted box: every mail in it. False for other kinds.
    bool setBoxDeleteState(int state, int box);

    // Replaces each mail of the page (row, files, addresses) and raises the stored version to
    // the page's highest (at least 0). False, nothing changed, for an empty page and when any
    // statement fails.
    bool syncInBox(const InboxSyncResult& reply);

    // On the connection of an operation that holds the lock: append to the lists.
    bool readMailFiles(const QString& connName, const QString& id, QList<InboxFileInfo>& files);
    bool readMailContacts(const QString& connName, const QString& id, QList<InboxContactInfo>& contacts);

private:
    QReadWriteLock m_lock;
    const QString TBL_SYNC_VERSION = QStringLiteral("TBL_SYNC_VERSION");
    const QString TBL_INBOX_BASE = QStringLiteral("TBL_INBOX_BASE");
    const QString TBL_INBOX_CANTACTS = QStringLiteral("TBL_INBOX_CANTACTS");
    const QString TBL_INBOX_FILES = QStringLiteral("TBL_INBOX_FILES");
};
