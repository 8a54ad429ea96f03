#pragma once
// A signed-in user "me" in a small company, a contacts hub loaded from a temporary organisation
// store that DBManager::orgDb also gives, an HTTP test server for the custom-list requests, the
// external mail contacts in the user's own contact store, and the pickers' message boxes recorded
// and answered. Everything is put back when the fixture goes.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "mail/storage/DbInBoxContact.h"
#include "org/DBOrg.h"
#include "storage/DBManager.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "ui/frame/PlainMessageBox.h"

namespace SelectorData {

using namespace OrgTestData;

inline PersonInfo staff(const QString& id, const QString& name, const QString& simpleId,
                        const QString& mail = {}, const QString& manager = {}) {
    PersonInfo p = person(id, name);
    p.simpleId = simpleId;
    p.email = mail;
    p.fEmail = mail;
    p.managerId = manager;
    return p;
}

inline QByteArray reply(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

inline QJsonObject myGroupJson(const QString& id, const QString& name, const QString& company = "c1",
                               const QString& creator = "me", int version = 1) {
    return {{"uuid", id},         {"comp_id", company},  {"name", name},       {"creator_id", creator},
            {"version", version}, {"last_up_date", 1.0}, {"create_date", 1.0}, {"is_delete", 0}};
}

inline QByteArray syncReply(const QJsonArray& lists) {
    return reply({{"result", 0}, {"msg", "同步成功"}, {"list", lists}, {"continue", 0}});
}

} // namespace SelectorData

struct RecordedPrompt {
    QString kind; // "close", "one", "ask"
    QString text;
};

class SelectorFixture {
    TestStores m_stores;

public:
    // The organisation: 研发部 d1 (前端组 d11 below it), 市场部 d2, 财务部 d3; "me" works in 前端组.
    SelectorFixture() {
        using namespace SelectorData;
        setCompanyName(QStringLiteral("星河协同"));
        setUserName(QStringLiteral("我"));
        TestStores::override<DBOrg>(hub.store.get());
        hub.write(batch(
            {dept("d1", "c1", "研发部"), dept("d11", "d1", "前端组"), dept("d2", "c1", "市场部"),
             dept("d3", "c1", "财务部")},
            {staff("me", "我", "1000", "me@demo.local"),
             staff("u1", "张伟", "1001", "zhangwei@demo.local", "u4"),
             staff("u2", "王芳", "1002", "wangfang@demo.local"), staff("u3", "李娜", "1003", QString(), "u1"),
             staff("u4", "赵文", "1004", "zhaowen@demo.local"), staff("u5", "Zoe", "2005", "zoe@demo.local"),
             staff("u6", "周思", "2006", "zhousi@demo.local")},
            {mem("me", "d11"), mem("u1", "d1"), mem("u2", "d2"), mem("u3", "d11"), mem("u4", "d1"),
             mem("u4", "d2", false), mem("u5", "d2"), mem("u6", "d3")},
            {rel("u1", "u4"), rel("u3", "u1")}));
        if (server.start()) {
            pointClientAt(m_settings.path(), server.hostAndPort());
            setApiToken(QStringLiteral("tok-sel"));
            setApiUserId(QStringLiteral("me"));
            setApiCompanyId(QStringLiteral("c1"));
            scriptLists({});
        }
        // The pickers' boxes are the frame's modal ones: each is noted and answered.
        QObject::connect(&m_boxes, &QTimer::timeout, [this] { answerBox(); });
        m_boxes.start(10);
    }

    ~SelectorFixture() {
        if (m_contactVersion > 0)
            setMailContacts({});
        TestStores::override<DBOrg>(nullptr);
    }

    // The hub with chat groups g1 "项目讨论组", g2 "周会" (both type 1) and the recent list given.
    Im_UserListManager* loadHub() {
        Im_UserListManager* h = hub.make();
        h->loadInitialData();
        hub.answerAllFirstLoad({{QStringLiteral("g1"), QStringLiteral("项目讨论组")},
                                {QStringLiteral("g2"), QStringLiteral("周会")}});
        return h;
    }

    // What the server's custom-list sync answers from now on.
    void scriptLists(const QJsonArray& lists) {
        server.script(QStringLiteral("/qtask/api//user/my_group/sync.json"),
                      HttpTestReply::json(SelectorData::syncReply(lists)));
    }

    // Custom lists straight into the store, as a sync leaves them.
    bool storeLists(const QList<MyGroupInfo>& lists) { return hub.store->saveMyGroups(lists); }

    // Makes these the live contacts of the store the program opens for "me" (in the test's home),
    // which lists them by the pinyin of their names; the earlier ones are written again as
    // deleted, as a contact-list sync leaves them. False when nobody is signed in or the store
    // fails.
    bool setMailContacts(const QList<InBoxContactInfo>& contacts) {
        if (DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
            return false;
        DbInBoxContact* store = DBManager::instance()->inboxContactDb();
        QList<InBoxContactInfo> rows;
        if (!store->getAllContacts(rows))
            return false;
        for (InBoxContactInfo& gone : rows)
            gone.status = 1;
        for (InBoxContactInfo c : contacts) {
            c.status = 0;
            rows << c;
        }
        for (InBoxContactInfo& row : rows)
            row.version = ++m_contactVersion;
        return rows.isEmpty() || store->syncContacts(rows);
    }

    // The source the pickers under test are handed.
    TestStores& stores() { return m_stores; }

    static InBoxContactInfo contact(const QString& uuid, const QString& address, const QString& nick) {
        InBoxContactInfo c;
        c.uuid = uuid;
        c.address = address;
        c.nickName = nick;
        return c;
    }

    QStringList promptTexts() const {
        QStringList out;
        for (const RecordedPrompt& p : prompts)
            out << p.kind + QLatin1Char(':') + p.text;
        return out;
    }

    HubFixture hub;
    HttpTestServer server;
    QList<RecordedPrompt> prompts;
    bool answerYes = true;

private:
    // A question ("ask", two buttons) is answered by answerYes; a "close" box (its button
    // "关闭") and a "one" box are acknowledged.
    void answerBox() {
        auto* box = qobject_cast<PlainMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->firstButton())
            return;
        QPushButton* first = box->firstButton();
        QPushButton* second = box->secondButton();
        const bool ask = second && second->isVisible();
        const QString kind = ask                                       ? QStringLiteral("ask")
                             : first->text() == QStringLiteral("关闭") ? QStringLiteral("close")
                                                                       : QStringLiteral("one");
        prompts << RecordedPrompt{kind, box->text()};
        (ask && !answerYes ? second : first)->click();
    }

    QTimer m_boxes;
    QTemporaryDir m_settings;
    int m_contactVersion = 0;
};
