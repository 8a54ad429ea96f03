#pragma once
// Removes every local trace of a user who left the company: the remembered account and the
// user's folder with its databases, files and logs.

#include <QString>

#include <functional>

// Deletes the user's remembered-accounts row; false when the store cannot be reached or the
// delete fails. Installed by the owner of the accounts store; without it nothing is removed.
using DepartedAccountDelete = std::function<bool(const QString& userId)>;
void setDepartedAccountDelete(DepartedAccountDelete fn);

// With quitting true the loggers are shut down for good, else they reopen on next use.
void removeDepartedUserDir(const QString& userId, bool quitting);
