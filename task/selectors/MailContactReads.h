#pragma once
// The external mail contacts the selector and the address editor offer, read from the signed-in
// user's mail contact store. Before sign-in there are none.

#include "api/MailRecords.h" // InBoxContactInfo, the contact store's record

#include <QList>
#include <QString>

// The live contacts ordered by nick-name pinyin.
QList<InBoxContactInfo> mailContactsOfStore();
// The live contact with this id; false when there is none.
bool mailContactOfStore(const QString& id, InBoxContactInfo& out);
