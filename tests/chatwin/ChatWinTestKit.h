#pragma once
// Shared pieces of the chat-window tests: a contacts hub over a small organisation, the signal
// hub and the signed-in user's own organisation store in a temporary folder.

#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "storage/DBManager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeChatWinRequests.h"
#include "tests/support/TestStores.h"

// The signal hub, a loaded contacts hub over a small organisation, the same organisation in the
// signed-in user's own store, which the widgets read, and the requests they start.
//   company c1 "公司": d1 "研发" (me, zhang, li, wang), d2 "运营" (zhao, wang)
class ChatWinWorld {
    TestStores m_stores;

public:
    // The source of the stores, which the widgets made in the world are given.
    UserStoreSource& stores() { return m_stores; }

    ChatWinWorld() {
        pointClientAt(folder.path(), QStringLiteral("127.0.0.1:1"));
        // Opens the own store of "me" and leaves the rest of the session as it was.
        DBManager::instance()->closeUserStores();
        const QString before = apiUserId();
        setApiUserId(QStringLiteral("me"));
        m_dbDir = userDbDir();
        orgStore();
        setApiUserId(before);
    }
    // The next world starts from an empty store.
    ~ChatWinWorld() {
        DBManager::instance()->closeUserStores();
        QDir(m_dbDir).removeRecursively();
    }

    // The signed-in user's organisation store.
    DBOrg* orgStore() const { return DBManager::instance()->orgDb(); }

    bool load() {
        using namespace OrgTestData;
        QList<PersonInfo> persons{person("me", QStringLiteral("我")), person("zhang", QStringLiteral("张伟")),
                                  person("li", QStringLiteral("李娜")),
                                  person("wang", QStringLiteral("王强")),
                                  person("zhao", QStringLiteral("赵敏"))};
        QList<DeptMemInfo> mems{mem("me", "d1"),   mem("zhang", "d1"), mem("li", "d1"),
                                mem("wang", "d1"), mem("zhao", "d2"),  mem("wang", "d2", false)};
        const OrgSyncData org =
            batch({dept("d1", "c1", QStringLiteral("研发")), dept("d2", "c1", QStringLiteral("运营"))},
                  persons, mems);
        if (!hub.write(org) || !orgStore() || !orgStore()->applyOrgSync(org))
            return false;
        hub.loaded();
        return hub.hub && hub.hub->isInitFinished();
    }

    Im_UserListManager* contacts() const { return hub.hub.get(); }

    // The installation settings, pointing the requests nowhere; before the rest, so it goes last.
    QTemporaryDir folder;
    std::unique_ptr<Qv_PublicSignal> signalHub = std::make_unique<Qv_PublicSignal>();
    HubFixture hub;
    FakeChatWinRequests requests;

private:
    QString m_dbDir;
};
