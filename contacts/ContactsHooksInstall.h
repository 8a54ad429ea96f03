#pragma once
// Fills the lookups that the chat text helpers and notices read (app/ContactsHooks.h,
// app/OrgHooks.h) from the running contacts hub and the organisation store. Call once at
// start-up, on the main thread, before chat windows open; the hooks ask the hub of the moment
// (Im_UserListManager::instance) at each call, so it may be called before the hub exists.

void installContactsHooks();

struct DirectoryItem;
class QString;

// The running hub's lookups in the form the hook sets take (false when there is no hub or no
// such item); shared by the hooks installed here and the chat manager's.
namespace HubLookups {
bool findUser(const QString& id, DirectoryItem* out);
bool getUser(const QString& id, DirectoryItem* out); // may make a placeholder
bool findGroup(const QString& id, DirectoryItem* out);
bool getGroup(const QString& id, DirectoryItem* out);
bool findDept(const QString& id, DirectoryItem* out);
bool findOA(const QString& id, DirectoryItem* out);
bool findApp(const QString& id, DirectoryItem* out);
} // namespace HubLookups
