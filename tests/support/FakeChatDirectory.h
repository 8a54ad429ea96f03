#pragma once
// The chat side's lookups for tests: users, groups (joined and left), departments, service
// accounts and applications from maps the test fills, a loaded flag and the recent entries the
// manager selected ("type:id").

#include "contacts/ChatDirectory.h"

#include <QMap>
#include <QString>
#include <QStringList>

class FakeChatDirectory : public ChatDirectory {
public:
    QMap<QString, DirectoryItem> users, groups, retiredGroups, depts, oas, apps;
    bool loaded = true;
    QStringList latelySelected;

    bool isLoaded() const override { return loaded; }
    bool findUser(const QString& id, DirectoryItem* out) const override { return find(users, id, out); }
    bool getUser(const QString& id, DirectoryItem* out) const override { return find(users, id, out); }
    bool findGroup(const QString& id, DirectoryItem* out) const override { return find(groups, id, out); }
    bool getGroup(const QString& id, DirectoryItem* out) const override {
        return find(groups, id, out) || find(retiredGroups, id, out);
    }
    bool findDept(const QString& id, DirectoryItem* out) const override { return find(depts, id, out); }
    bool findOA(const QString& id, DirectoryItem* out) const override { return find(oas, id, out); }
    bool findApp(const QString& id, DirectoryItem* out) const override { return find(apps, id, out); }
    void selectLatelyEntry(const QString& id, int chatType) override {
        latelySelected << QString::number(chatType) + QLatin1Char(':') + id;
    }

private:
    static bool find(const QMap<QString, DirectoryItem>& map, const QString& id, DirectoryItem* out) {
        const auto it = map.constFind(id);
        if (it == map.constEnd())
            return false;
        if (out)
            *out = it.value();
        return true;
    }
};
