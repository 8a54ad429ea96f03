/*
 * Answers the requests a person makes about their own account: password, login name, bound contact
 * data, head pictures and text messages, plus a fixed list of authorities. handle() compares the
 * path with one address after another, and the first match writes the reply. Pictures, bindings
 * and message counts are kept in m_state by user id, while a new login name, password or head
 * picture is handed to the service. install() creates the object and ties its life to the endpoint
 * it returns.
 */
#include "tests/support/localservice/DemoPersonalApi.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>

#include <memory>

#include "tests/support/http/HttpTestServer.h"

namespace {
const QString kProxy = QStringLiteral("/qtask/proxy/");
const QString kApi = QStringLiteral("/qtask/api/");
const QString kIconPrefix = QStringLiteral("/qtask/proxy/demo/icons/");

// "result" and "msg" are inserted last, so they replace keys of the same name in the body.
// Refusals use this too and show only in "result", not in the HTTP status.
HttpTestReply answer(int result, const QString& msg, QJsonObject body = QJsonObject()) {
    body.insert(QStringLiteral("result"), result);
    body.insert(QStringLiteral("msg"), msg);
    return HttpTestReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The uuid is derived from the code, as in "auth-200001", so it stays the same from one request to
// the next. Codes must therefore be unique across the groups.
QJsonObject authorityItem(const QString& model, const QString& modelName, int code, const QString& name,
                          int order) {
    return {{QStringLiteral("uuid"), QStringLiteral("auth-%1").arg(code)},
            {QStringLiteral("code"), code},
            {QStringLiteral("name"), name},
            {QStringLiteral("summary"), name},
            {QStringLiteral("model"), model},
            {QStringLiteral("checked"), false},
            {QStringLiteral("model_name"), modelName},
            {QStringLiteral("order_num"), order}};
}

// The same for everybody, with nothing checked. Each item repeats the model and name of its group,
// so the two must be changed together, and the order numbers start at 1 in each group.
QJsonArray authorityGroups() {
    const auto group = [](const QString& model, const QString& name, const QJsonArray& list) {
        return QJsonObject{{QStringLiteral("model"), model},
                           {QStringLiteral("model_name"), name},
                           {QStringLiteral("list"), list}};
    };
    return {group(QStringLiteral("SYSTEM"), QStringLiteral("系统管理"),
                  {authorityItem(QStringLiteral("SYSTEM"), QStringLiteral("系统管理"), 100001,
                                 QStringLiteral("系统管理"), 1),
                   authorityItem(QStringLiteral("SYSTEM"), QStringLiteral("系统管理"), 100003,
                                 QStringLiteral("修改文化寄语"), 2),
                   authorityItem(QStringLiteral("SYSTEM"), QStringLiteral("系统管理"), 100009,
                                 QStringLiteral("编辑考核模板"), 3)}),
            group(QStringLiteral("TASK"), QStringLiteral("任务管理"),
                  {authorityItem(QStringLiteral("TASK"), QStringLiteral("任务管理"), 200001,
                                 QStringLiteral("查看下属任务"), 1),
                   authorityItem(QStringLiteral("TASK"), QStringLiteral("任务管理"), 200002,
                                 QStringLiteral("分配任务"), 2)}),
            group(QStringLiteral("DOC"), QStringLiteral("文档中心"),
                  {authorityItem(QStringLiteral("DOC"), QStringLiteral("文档中心"), 300001,
                                 QStringLiteral("管理公司文档"), 1)})};
}

// A login name as the service accepts it: 5 to 20 letters, digits, ".", "_" or "@"; all digits
// only from 11 on.
bool goodLoginName(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9a-zA-Z_.@]{5,20}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // "1234567" fits the first pattern but is refused as seven digits only, while "1234567a"
    // passes, and so does a number of eleven digits.
    return allowed.match(name).hasMatch() && !(digits.match(name).hasMatch() && name.size() < 11);
}

// Between 6 and 16 characters from the same set as login names; "Demo@2026" passes with 9.
bool goodPassword(const QString& password) {
    static const QRegularExpression rule(QStringLiteral("^[0-9a-zA-Z_@.]{6,16}$"));
    return rule.match(password).hasMatch();
}
} // namespace

DemoEndpoint DemoPersonalApi::install(LocalDemoService* service) {
    auto api = std::make_shared<DemoPersonalApi>(service);
    // The lambda holds the shared pointer, so the object lives as long as any copy of the
    // endpoint, and all copies work on the same state.
    return [api](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return api->handle(req, me, out);
    };
}

DemoPersonalApi::DemoPersonalApi(LocalDemoService* service) : m_service(service) {}

// Returns the stored list itself, so uploads and deletions through it persist. The starting
// picture is added only when the person has no entry yet; someone who deletes every picture keeps
// an empty list and does not get it back.
QList<DemoPersonalApi::Icon>& DemoPersonalApi::iconsOf(const DemoPerson& me) {
    auto it = m_state.icons.find(me.uuid);
    if (it == m_state.icons.end()) {
        // Everyone starts with the head picture the demo gives them.
        Icon first;
        first.id = 1;
        // This picture is served from another address, so its png stays empty and the icon
        // download below passes over it.
        first.url =
            m_service->http()->baseUrl() + QStringLiteral("/heads/") + me.uuid + QStringLiteral(".png");
        it = m_state.icons.insert(me.uuid, {first});
    }
    return it.value();
}

bool DemoPersonalApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    const QString path = req.path;
    if (path == kProxy + QLatin1String("user/my.json")) {
        out = answer(0, QStringLiteral("个人信息已更新"));
        return true;
    }
    if (path == kProxy + QLatin1String("user/my/change_password.json")) {
        const QString old = req.formValue(QStringLiteral("old_password"));
        const QString fresh = req.formValue(QStringLiteral("new_password"));
        // The old password is checked first, so a wrong one gets the same answer whatever the new
        // one looks like.
        if (old != me.password)
            out = answer(-1, QStringLiteral("原密码不正确"));
        else if (!goodPassword(fresh))
            out = answer(-1, QStringLiteral("密码由6-16位字母、数字或下划线组成"));
        else if (fresh == old)
            out = answer(-1, QStringLiteral("新密码不能与原密码相同"));
        else {
            // Takes login name and password together, so the unchanged one is passed along; the
            // login name change below does the same.
            m_service->updateAccount(me.uuid, me.loginName, fresh);
            out = answer(0, QStringLiteral("密码修改成功"));
        }
        return true;
    }
    if (path == kProxy + QLatin1String("user/my/change_login_name.json")) {
        const QString name = req.formValue(QStringLiteral("login_name"));
        // May be the person asking. Keeping one's own name is therefore accepted, and only another
        // holder refuses it.
        const DemoPerson* holder = m_service->findByAccount(name);
        if (req.formValue(QStringLiteral("password")) != me.password)
            out = answer(-1, QStringLiteral("登录密码不正确"));
        else if (!goodLoginName(name))
            out = answer(-1, QStringLiteral("登录账号格式不正确"));
        else if (holder && holder->uuid != me.uuid)
            out = answer(-1, QStringLiteral("该登录账号已被使用"));
        else {
            m_service->updateAccount(me.uuid, name, me.password);
            out = answer(0, QStringLiteral("登录账号修改成功"));
        }
        return true;
    }
    if (path == kProxy + QLatin1String("verify_code/send_to_mobile.json") ||
        path == kProxy + QLatin1String("verify_code/send_to_mail.json")) {
        // Nothing is sent; the reply itself tells the code. Its text has to agree with bindCode(),
        // which the check below compares with.
        out = answer(0, QStringLiteral("验证码已发送（演示服务：123456）"));
        return true;
    }
    if (path == kProxy + QLatin1String("verify_code/check.json")) {
        if (req.formValue(QStringLiteral("code")) != bindCode()) {
            out = answer(-1, QStringLiteral("验证码不正确"));
        } else {
            // One entry per person, so a later binding replaces the earlier one, be it a mobile
            // number or a mail address.
            m_state.bound.insert(me.uuid, req.formValue(QStringLiteral("bind_data")));
            out = answer(0, QStringLiteral("绑定成功"));
        }
        return true;
    }
    if (path == kApi + QLatin1String("authority/list.json")) {
        out = answer(0, QStringLiteral("操作成功"), {{QStringLiteral("list"), authorityGroups()}});
        return true;
    }
    if (path == kProxy + QLatin1String("user/my/history_header_ico.json")) {
        QJsonArray list;
        for (const Icon& icon : iconsOf(me))
            list.append(QJsonObject{{QStringLiteral("id"), icon.id}, {QStringLiteral("url"), icon.url}});
        out = answer(0, QStringLiteral("操作成功"), {{QStringLiteral("icos"), list}});
        return true;
    }
    if (path == kProxy + QLatin1String("user/my/upload_header_ico.json")) {
        // If several parts are called "file", the last one counts.
        QByteArray data;
        for (const HttpTestPart& part : req.parts)
            if (part.name == QLatin1String("file"))
                data = part.data;
        QImage img;
        // Decoding the data is the test for a picture; the file name and declared type play no
        // part.
        if (data.isEmpty() || !img.loadFromData(data)) {
            out = answer(-1, QStringLiteral("上传的文件不是图片"));
            return true;
        }
        Icon icon;
        icon.id = m_state.nextIconId++;
        icon.url =
            m_service->http()->baseUrl() + kIconPrefix + QString::number(icon.id) + QStringLiteral(".png");
        // Stores the picture as PNG whatever format came in, which is why the download can always
        // name image/png. The buffer writes straight into icon.png and must be done before the
        // icon is copied into the list. The upload only adds to the history; choosing the picture
        // is a request of its own.
        QBuffer buf(&icon.png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        iconsOf(me).append(icon);
        out = answer(0, QStringLiteral("上传成功"), {{QStringLiteral("url"), icon.url}});
        return true;
    }
    if (path.startsWith(kIconPrefix)) {
        // "12.png" gives 12. Ids of uploads come from one counter for all people, so the search
        // goes through everybody's pictures, not just those of the person asking.
        const int id = path.mid(kIconPrefix.size()).section(QLatin1Char('.'), 0, 0).toInt();
        for (const QList<Icon>& list : qAsConst(m_state.icons))
            for (const Icon& icon : list)
                if (icon.id == id && !icon.png.isEmpty()) {
                    out.body = icon.png;
                    out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
                    return true;
                }
        // Also reached for a picture deleted from the history, as its data went with it. Returning
        // true marks the request as answered.
        out.status = 404;
        return true;
    }
    if (path == kProxy + QLatin1String("user/my/change_header_ico.json")) {
        const QString url = req.formValue(QStringLiteral("ico"));
        bool known = false;
        for (const Icon& icon : iconsOf(me))
            known = known || icon.url == url;
        // Only an address from the person's own history can become the head picture, so it must be
        // uploaded first.
        if (!known) {
            out = answer(-1, QStringLiteral("头像不存在"));
        } else {
            m_state.currentIcon.insert(me.uuid, url);
            m_service->setHeadUrl(me.uuid, url);
            out = answer(0, QStringLiteral("头像已更换"));
        }
        return true;
    }
    // Tests only the beginning and the end of the path, so further segments may stand between
    // them.
    if (path.startsWith(kProxy + QLatin1String("user/my")) &&
        path.endsWith(QLatin1String("delete_history_header_ico.json"))) {
        QList<Icon>& list = iconsOf(me);
        int removed = 0;
        // The id may be given several times to delete several pictures. The inner loop runs
        // backwards because removeAt() shifts the later entries. One hit is enough for success,
        // and unknown ids beside it are ignored.
        for (const auto& pair : req.form)
            if (pair.first == QLatin1String("ico_id"))
                for (int i = list.size() - 1; i >= 0; --i)
                    if (QString::number(list.at(i).id) == pair.second) {
                        list.removeAt(i);
                        ++removed;
                    }
        out = removed ? answer(0, QStringLiteral("删除成功")) : answer(-1, QStringLiteral("头像不存在"));
        return true;
    }
    if (path == kProxy + QLatin1String("user/send_msg_to_mobile.json")) {
        // A new entry has a null date, which differs from today, so the first message and the
        // first of each later day both start from 0.
        QPair<QDate, int>& sent = m_state.smsSent[me.uuid];
        const QDate today = QDate::currentDate();
        if (sent.first != today)
            sent = qMakePair(today, 0);
        if (sent.second >= kSmsPerDay) {
            out = answer(-1, QStringLiteral("今天的%1条免费短信已用完，明天再来吧").arg(kSmsPerDay));
            return true;
        }
        QJsonArray errors;
        // A valid number has eleven digits, the first being 1 and the second 3 to 9. Bad numbers
        // are listed one by one while the overall result stays 0, so a client has to look at
        // "error_list".
        for (const auto& pair : req.form)
            if (pair.first == QLatin1String("mobile") &&
                !QRegularExpression(QStringLiteral("^1[3-9][0-9]{9}$")).match(pair.second).hasMatch())
                errors.append(QJsonObject{{QStringLiteral("mobile"), pair.second},
                                          {QStringLiteral("result"), -2},
                                          {QStringLiteral("msg"), QStringLiteral("手机号不正确")}});
        // Counts requests, not recipients: one request to three valid numbers uses up one message,
        // and a request with a bad number uses none.
        if (errors.isEmpty())
            ++sent.second;
        out = answer(0, QStringLiteral("成功"), {{QStringLiteral("error_list"), errors}});
        return true;
    }
    return false;
}
