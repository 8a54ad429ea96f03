#pragma once
// The running hub's lookups (Im_UserListManager::instance, asked at each call): false when there
// is no hub or no such item. Main thread.

struct DirectoryItem;
class QString;

namespace HubLookups {
bool findUser(const QString& id, DirectoryItem* out);
bool getUser(const QString& id, DirectoryItem* out); // may make a placeholder
bool findGroup(const QString& id, DirectoryItem* out);
bool getGroup(const QString& id, DirectoryItem* out);
bool findDept(const QString& id, DirectoryItem* out);
bool findOA(const QString& id, DirectoryItem* out);
bool findApp(const QString& id, DirectoryItem* out);
} // namespace HubLookups
