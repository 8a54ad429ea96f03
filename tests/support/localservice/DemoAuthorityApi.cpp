#include "tests/support/localservice/DemoAuthorityApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/support/http/HttpTestServer.h"

namespace {
const QString kApi = QStringLiteral("/qtask/api/");
const QString kZhangwei = QStringLiteral("u-0001");
const QString kLina = QStringLiteral("u-0002");
const QString kLiuyang = QStringLiteral("u-0004");

QString field(const HttpTestRequest& req, const QString& name) {
    const QString v = req.formValue(name);
    return v.isEmpty() ? req.queryValue(name) : v;
}

HttpTestReply reply(QJsonObject body) {
    body.insert(QStringLiteral("result"), 0);
    body.insert(QStringLiteral("msg"), QStringLiteral("操作成功"));
    return HttpTestReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject authority(int code, const QString& name, int order) {
    return {{QStringLiteral("uuid"), QStringLiteral("auth-%1").arg(code)},
            {QStringLiteral("name"), name},
            {QStringLiteral("summary"), name},
            {QStringLiteral("model"), QStringLiteral("SYSTEM")},
            {QStringLiteral("order_num"), order},
            {QStringLiteral("code"), code},
            {QStringLiteral("checked"), true}};
}
} // namespace

DemoEndpoint DemoAuthorityApi::install() { return &DemoAuthorityApi::handle; }

bool DemoAuthorityApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    const QString path = req.path;
    if (path == kApi + QLatin1String("authority/get_authorized_me.json")) {
        QJsonArray list;
        if (me.uuid == kLina)
            list.append(QJsonObject{{QStringLiteral("uuid"), kLiuyang}});
        out = reply({{QStringLiteral("list"), list}});
        return true;
    }
    if (path == kApi + QLatin1String("authority/list_by_user.json")) {
        QJsonArray list;
        if (field(req, QStringLiteral("user_id")) == kZhangwei) {
            list.append(authority(100001, QStringLiteral("系统管理"), 1));
            list.append(authority(100003, QStringLiteral("修改文化寄语"), 2));
            list.append(authority(100009, QStringLiteral("编辑考核模板"), 3));
        }
        out = reply({{QStringLiteral("authorities"), list}});
        return true;
    }
    if (path == kApi + QLatin1String("authority/list_user.json")) {
        QJsonArray users;
        if (field(req, QStringLiteral("authority_name")) == QLatin1String("MANAGER_LOGIN"))
            users.append(QJsonObject{{QStringLiteral("uuid"), kZhangwei}});
        out = reply({{QStringLiteral("users"), users}});
        return true;
    }
    if (path == kApi + QLatin1String("credit/file_manager/list.json")) {
        out = reply({{QStringLiteral("list"), QJsonArray{kZhangwei}}});
        return true;
    }
    return false;
}
