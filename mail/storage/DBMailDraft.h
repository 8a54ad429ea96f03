#pragma once
// The user's unsent mails ("en_maildraft.db"): every draft with its subject, body, addresses and
// attachments (ordinary ones, and large ones that travel as links and expire), and its state.
// One store per process; any thread may call it.
//
// Drafts exist nowhere else: a save is kept whole or not at all (the earlier draft stays when
// the new one cannot be stored), and a file written by a newer build is used as it is.

#include "mail/storage/MailRebuiltStore.h"

#include <QDateTime>
#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

struct MailDraftUser {
    QString uuid;
    QString contact; // the address
    int type = 0;    // 0 sender, 1 recipient, 2 copy, 3 blind copy
};

struct MailDraftFile {
    QString url;
    QString path; // local
    QString name;
    qint64 size = -1;
    QString id;
    QDateTime expireTime; // large attachments only
};

// A draft's state.
enum MailDraftType {
    MailDraftOrdinary = 0,
    MailDraftSending = 1,    // saved when its sending started
    MailDraftSendFailed = 2, // its sending failed or never finished
};

struct MailDraft {
    QString id;
    QString title;
    QString content;
    QDateTime saveTime;
    int isToEveryone = 0; // 1: every recipient gets a mail of their own
    int type = MailDraftOrdinary;
    QList<MailDraftUser> users;
    QList<MailDraftFile> files;
    QList<MailDraftFile> bigFiles;
};

class DBMailDraft : public MailRebuiltStore {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 7;

    DBMailDraft(const QString& dbPath, const QString& password);
    ~DBMailDraft() override;

    static QStringList createTableSqls();
    static QStringList dropTableSqls();
    // An older file is rebuilt empty; a newer one is used as it is.

    int getDraftCount();
    // Appends a page (`sort` 0 oldest save first, 1 newest first, else unordered) with every
    // draft's save time, addresses and files.
    bool getDraftPage(QList<MailDraft>& drafts, int sort, int limit, int offset);
    // Fills the draft (its save time excepted) and appends its addresses and files. True also
    // when no draft has the id: the record is then untouched, so a caller passing an empty id
    // sees whether it exists.
    bool getDraftById(MailDraft& draft, const QString& id);
    // Replaces the draft of the same id whole; the save time is now.
    bool saveDraft(const MailDraft& draft);
    bool deleteDraft(const QString& id);
    // Drafts whose sending never finished (state 1) become failed (2).
    bool markSendingDraftsFailed();
    bool clearAllDrafts();

    // On the connection of an operation that holds the lock: append to the lists.
    bool loadDraftFiles(const QString& connName, const QString& id, QList<MailDraftFile>& files,
                        QList<MailDraftFile>& bigFiles);
    bool loadDraftUsers(const QString& connName, const QString& id, QList<MailDraftUser>& users);

private:
    // Deletes a draft's rows from every table; the draft's id is bound to each.
    QStringList draftRowDeletes() const;

    QReadWriteLock m_lock;
    const QString TBL_DRAFT_BASE = QStringLiteral("TBL_DRAFT_BASE");
    const QString TBL_DRAFT_USERS = QStringLiteral("TBL_DRAFT_USERS");
    const QString TBL_DRAFT_FILES = QStringLiteral("TBL_DRAFT_FILES");
};
