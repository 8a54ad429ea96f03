#pragma once
// The external mail contacts the selector and the address editor offer, read from the signed-in
// user's mail contact store. Before sign-in there are none.

#include "api/MailRecords.h" // InBoxContactInfo, the contact store's record

#include <QList>
#include <QString>

class UserStoreSource;

// The live contacts of the mail contact store of `stores`, ordered by nick-name pinyin.
QList<InBoxContactInfo> mailContactsOfStore(UserStoreSource& stores);
// The live contact with this id; false when there is none.
bool mailContactOfStore(UserStoreSource& stores, const QString& id, InBoxContactInfo& out);
