#pragma once
// The chat side's lookups in the hub of the moment (Im_UserListManager::instance()): with no
// hub nothing is found, the hub counts as not loaded and no recent entry is selected.

#include "contacts/ChatDirectory.h"

class HubChatDirectory : public ChatDirectory {
public:
    bool isLoaded() const override;
    bool findUser(const QString& id, DirectoryItem* out) const override;
    bool getUser(const QString& id, DirectoryItem* out) const override;
    bool findGroup(const QString& id, DirectoryItem* out) const override;
    bool getGroup(const QString& id, DirectoryItem* out) const override;
    bool findDept(const QString& id, DirectoryItem* out) const override;
    bool findOA(const QString& id, DirectoryItem* out) const override;
    bool findApp(const QString& id, DirectoryItem* out) const override;
    void selectLatelyEntry(const QString& id, int chatType) override;
};
