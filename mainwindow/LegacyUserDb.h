#pragma once
// Moves the remembered accounts of an older installation's plain "user.db" into the encrypted
// user store and removes the old unencrypted per-user database files, except the drafts, which
// move into the encrypted draft stores (or, unreadable, aside). Runs once per start, before the
// login window opens.

#include "storage/DBUsers.h"

#include <QList>
#include <QString>

#include <functional>

class LegacyUserDb {
public:
    using Store = std::function<bool(const QList<DBUserInfo>& users)>;
    static const char* const kOldUserFiles[9];

    // `store` writes the accounts in one transaction; empty means the encrypted user store.
    // Returns the accounts read from "user.db" (empty when none were read).
    static QList<DBUserInfo> migrate(const QString& usersFolder, const Store& store = Store());
    static QList<DBUserInfo> readAccounts(const QString& userDbFile);
};
