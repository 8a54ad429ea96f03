#pragma once
// What the chat side looks up in the contacts hub: whether its first load is done, the users,
// groups, departments, service accounts and applications it holds, and the recent list's
// selection. HubChatDirectory answers from the running hub; tests give a filled fake.
// Each lookup fills `out` when one is given and tells whether the item is there.

#include "app/DirectoryItem.h"

class QString;

class ChatDirectory {
public:
    virtual ~ChatDirectory() = default;

    virtual bool isLoaded() const = 0;
    virtual bool findUser(const QString& id, DirectoryItem* out) const = 0;  // known users only
    virtual bool getUser(const QString& id, DirectoryItem* out) const = 0;   // may make a placeholder
    virtual bool findGroup(const QString& id, DirectoryItem* out) const = 0; // joined groups
    virtual bool getGroup(const QString& id, DirectoryItem* out) const = 0;  // also groups left
    virtual bool findDept(const QString& id, DirectoryItem* out) const = 0;
    virtual bool findOA(const QString& id, DirectoryItem* out) const = 0;
    virtual bool findApp(const QString& id, DirectoryItem* out) const = 0;
    virtual void selectLatelyEntry(const QString& id, int chatType) = 0;
};
