#pragma once
// The client pointed at an HTTP test server, a signed-in session and a fresh organisation store
// that DBManager::orgDb gives for the whole test.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include "OrgTestStore.h"
#include "app/SessionValues.h"
#include "login/UserRecords.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeIconDownloads.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"

class OrgActionEnv {
public:
    // A job on the shared pool may still be reading one of the stores below (an action deleted
    // while its cache read ran): it ends before they go.
    ~OrgActionEnv() {
        QThreadPool::globalInstance()->waitForDone();
        TestStores::override<DBOrg>(nullptr);
    }

    bool start() {
        if (!server.start())
            return false;
        pointClientAt(m_settings.path(), server.hostAndPort());
        setApiToken(QStringLiteral("tok-org"));
        setApiUserId(QStringLiteral("u-me"));
        setUserId(QStringLiteral("u-me"));
        setApiCompanyId(QStringLiteral("c-1"));
        useStore(&m_store);
        return true;
    }

    void useStore(OrgTestStore* store) { TestStores::override<DBOrg>(store ? store->get() : nullptr); }

    // A store that cannot be opened: a folder stands where its file should be (a file that is
    // no database would be set aside and made anew).
    DBOrg* unreadableStore() {
        const QString path = m_settings.filePath(QStringLiteral("junk.db"));
        QDir().mkpath(path);
        m_junk = std::make_unique<DBOrg>(QStringLiteral("_org_junk_"), path, QStringLiteral("k"));
        TestStores::override<DBOrg>(m_junk.get());
        return m_junk.get();
    }

    // A fresh store for the next test function.
    OrgTestStore& freshStore() {
        m_fresh = std::make_unique<OrgTestStore>();
        TestStores::override<DBOrg>(m_fresh->get());
        return *m_fresh;
    }

    HttpTestServer server;

private:
    QTemporaryDir m_settings;
    OrgTestStore m_store;
    std::unique_ptr<OrgTestStore> m_fresh;
    std::unique_ptr<DBOrg> m_junk;
};
