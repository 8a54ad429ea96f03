/*
 * Builds the JSON a signed-in user's client receives and scripts it into a test server under the
 * two paths it is asked for. The profile path contains the user's uuid, so each user needs a call
 * of their own, made before the client sends its requests.
 */
#pragma once
// Shared by the personal window tests: the HTTP test server with the profile and authority
// replies of one signed-in user, and the prompt recorder of the tool tests.

#include <QJsonDocument>
#include <QJsonObject>

#include "app/SessionValues.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/tools/ToolsTestKit.h"

inline QByteArray personalProfile(const QString& uuid, const QJsonObject& extra = QJsonObject()) {
    QJsonObject user{{QStringLiteral("uuid"), uuid},
                     {QStringLiteral("id"), 1002},
                     {QStringLiteral("login_name"), QStringLiteral("lina")},
                     {QStringLiteral("nick_name"), QStringLiteral("李娜")},
                     {QStringLiteral("sex"), 1},
                     {QStringLiteral("mobile"), QStringLiteral("13800000002")},
                     {QStringLiteral("email"), QStringLiteral("lina@demo.local")},
                     {QStringLiteral("signature"), QStringLiteral("一起把事情做好")}};
    // Inserting an existing key replaces its value, so extra can override a default as well as add
    // a field: {"sex": 2} turns the 1 above into 2.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        user.insert(it.key(), it.value());
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), 0}, {QStringLiteral("user"), user}})
        .toJson(QJsonDocument::Compact);
}

inline void scriptSignedInUser(HttpTestServer& server, const QString& uuid,
                               const QJsonObject& extra = QJsonObject()) {
    server.script(QStringLiteral("/qtask/proxy/user/detail/") + uuid + QStringLiteral(".json"),
                  HttpTestReply::json(personalProfile(uuid, extra)));
    // This path holds no uuid, and the empty list gives the user no authorities.
    server.script(QStringLiteral("/qtask/api/authority/list_by_user.json"),
                  HttpTestReply::json(R"({"result":0,"authorities":[]})"));
}
