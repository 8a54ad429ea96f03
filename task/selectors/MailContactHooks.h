#pragma once
// The external mail contacts the selector and the address editor offer, read from the mail
// contact store. The mail data side installs the two lookups at start-up; while they are empty
// there are no external contacts.

#include "api/MailRecords.h" // InBoxContactInfo, the contact store's record

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct MailContactHooks {
    // The live contacts ordered by nick-name pinyin.
    std::function<QList<InBoxContactInfo>()> allContacts;
    // The live contact with this id; false when there is none.
    std::function<bool(const QString& id, InBoxContactInfo& out)> contactById;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static MailContactHooks& instance();
};

QList<InBoxContactInfo> mailContactsOfStore();
bool mailContactOfStore(const QString& id, InBoxContactInfo& out);
