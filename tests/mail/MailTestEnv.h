#pragma once
// What the mail tests share: stores on temporary files answered for their kinds for a while,
// and mails, pages and contacts built in one line.

#include "api/MailRecords.h"
#include "mail/actions/MailActionRecords.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "mail/storage/InboxSyncResult.h"
#include "tests/support/TestStores.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Makes `store` the one the stores' manager answers for its kind until it goes; the previous one
// comes back.
template <class Store> class ScopedMailStore {
public:
    explicit ScopedMailStore(Store* store) : m_previous(TestStores::override<Store>(store)) {}
    ~ScopedMailStore() { TestStores::override<Store>(m_previous); }
    ScopedMailStore(const ScopedMailStore&) = delete;
    ScopedMailStore& operator=(const ScopedMailStore&) = delete;

private:
    Store* m_previous;
};

inline const QDateTime kMailEpoch = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000));

inline InboxContactInfo mailAddress(const QString& address, const QString& type = QStringLiteral("TO")) {
    InboxContactInfo c;
    c.uuid = QStringLiteral("c-") + address;
    c.contact = address;
    c.type = type;
    return c;
}

inline InboxFileInfo mailFile(const QString& id, qint64 size = 100) {
    InboxFileInfo f;
    f.id = id;
    f.url = QStringLiteral("http://files/") + id;
    f.name = id + QStringLiteral(".txt");
    f.size = size;
    return f;
}

// A received, read mail in its box, received `minute` minutes after kMailEpoch.
inline InboxMailInfo storedMail(const QString& id, int version, int minute = 0) {
    InboxMailInfo m;
    m.id = id;
    m.title = QStringLiteral("主题 ") + id;
    m.content = QStringLiteral("<p>正文 ") + id + QStringLiteral("</p>");
    m.version = version;
    m.receiveDate = kMailEpoch.addSecs(60 * minute);
    m.contacts << mailAddress(QStringLiteral("from@quorvane.com"), QStringLiteral("FROM"))
               << mailAddress(QStringLiteral("me@quorvane.com"));
    return m;
}

inline InboxSyncResult mailPage(const QList<InboxMailInfo>& mails) {
    InboxSyncResult page;
    for (const InboxMailInfo& m : mails)
        page.mails.insert(m.id, m);
    return page;
}

inline InBoxContactInfo externalContact(const QString& uuid, const QString& name, const QString& address,
                                        int version = 1, int status = 0) {
    InBoxContactInfo c;
    c.uuid = uuid;
    c.nickName = name;
    c.address = address;
    c.tel = QStringLiteral("0571-8888");
    c.version = version;
    c.status = status;
    return c;
}

// What a status action's callback heard.
struct MailStatusSeen {
    int calls = 0;
    bool ok = false;
    QString msg;
    QStringList failed;
    static void take(QString msg, bool ok, void* self) {
        auto* s = static_cast<MailStatusSeen*>(self);
        ++s->calls;
        s->ok = ok;
        s->msg = msg;
    }
};

// What the contact list's callback heard.
struct MailContactListSeen {
    int calls = 0;
    ActInBoxGetContactListRsp last;
    static void take(const ActInBoxGetContactListRsp& rsp, void* self) {
        auto* s = static_cast<MailContactListSeen*>(self);
        ++s->calls;
        s->last = rsp;
    }
};
