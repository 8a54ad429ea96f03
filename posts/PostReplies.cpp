#include "posts/PostReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include "api/JsonValues.h"

namespace PostReplies {

namespace {
QString str(const QJsonObject& o, const char* key) { return JsonValue::text(o.value(QLatin1String(key))); }
int integer(const QJsonObject& o, const char* key, int fallback) {
    return o.value(QLatin1String(key)).toInt(fallback);
}
} // namespace

void setTransportFailure(ActRspHeader& head, int code, const QString& text) {
    head.error = 1;
    head.msg = networkFailureText();
    head.errorNo = code;
    head.innerMsg = text;
}

QJsonObject readHeader(const QByteArray& body, const QString& failText, ActRspHeader& head) {
    const QJsonObject reply = JsonValue::replyObject(body);
    JsonReply().parseHeader(reply, failText, head);
    return reply;
}

ActPostNewRsp readPostNew(const QByteArray& body) {
    ActPostNewRsp rsp;
    rsp.isSucced =
        JsonReply().checkResult(JsonValue::replyObject(body), QStringLiteral("新建帖子失败！！！"), rsp.msg);
    return rsp;
}

void readAppUpdate(const QByteArray& body, ActGetAppUpdateInfoRsp& rsp) {
    const QJsonObject reply = readHeader(body, QStringLiteral("检查软件更新失败！！！"), rsp);
    if (rsp.error != 0)
        return;
    const QJsonObject app = reply.value(QLatin1String("app")).toObject();
    if (!app.isEmpty()) {
        rsp.appId = str(app, "id");
        rsp.appName = str(app, "name");
        rsp.appBuilder = str(app, "builder");
        rsp.appLogo = str(app, "logo");
        rsp.appDesc = str(app, "desc");
        rsp.appSite = str(app, "site");
    }
    const QJsonObject patch = reply.value(QLatin1String("patch")).toObject();
    rsp.hasNewVersion = !patch.isEmpty();
    if (!rsp.hasNewVersion) {
        rsp.updateTips = QStringLiteral("已经是最新版本，不需要更新。");
        return;
    }
    rsp.updateTips = QStringLiteral("软件有新版本。");
    rsp.patchEdition = str(patch, "edition");
    rsp.patchCmd = str(patch, "cmd");
    rsp.patchDesc = str(patch, "desc");
    rsp.patchMd5 = str(patch, "md5");
    rsp.patchBuild = QString::number(integer(patch, "build", 0));
    rsp.patchUrl = str(patch, "url");
    rsp.patchSize = str(patch, "size");
}

ActGetAppInfoListRsp readAppList(const QByteArray& body) {
    // The reply is read as text up to its first zero byte.
    const int nul = body.indexOf('\0');
    const QJsonObject reply = JsonValue::replyObject(nul < 0 ? body : body.left(nul));
    ActGetAppInfoListRsp rsp;
    // Only "result" 0 is a success: an error code must not pass as a list that replaces the
    // stored applications.
    rsp.isSucced = integer(reply, "result", -1) == 0;
    rsp.msg = str(reply, "msg");
    for (const QJsonValue& v : reply.value(QLatin1String("list")).toArray()) {
        const QJsonObject entry = v.toObject();
        AppInfo app;
        app.ico = str(entry, "ico");
        app.appId = str(entry, "uuid");
        app.name = str(entry, "name");
        rsp.list.append(app);
    }
    return rsp;
}

QString iconSuffix(const QString& url) {
    const QString file = QUrl(url).path().section(QLatin1Char('/'), -1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString suffix = file.mid(dot + 1);
    // Anything else could make the file name leave the icon folder or name another kind of file.
    if (suffix.isEmpty() || suffix.size() > 8)
        return QString();
    for (const QChar c : suffix)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return QString();
    return suffix;
}

ActGetProjectDetailRsp readProjectDetail(const QByteArray& body) {
    ActGetProjectDetailRsp rsp;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || JsonValue::repeatsAKey(body)) {
        rsp.msg = QStringLiteral("网络数据不正常");
        return rsp;
    }
    const QJsonObject reply = doc.object();
    rsp.isSucced = integer(reply, "result", -1) == 0;
    rsp.msg = str(reply, "msg");
    // The project is read whatever "result" says.
    const QJsonObject project = reply.value(QLatin1String("project")).toObject();
    ProjectDetailInfo& p = rsp.project;
    p.uuid = str(project, "uuid");
    p.name = str(project, "name");
    p.liked = integer(project, "liked", 0);
    p.summary = str(project, "summary");
    p.deleteFlag = integer(project, "delete", 0);
    p.isDelete = integer(project, "is_delete", 0);
    p.creatorId = str(project, "creator_id");
    for (const QJsonValue& v : project.value(QLatin1String("partners")).toArray()) {
        const QJsonObject partner = v.toObject();
        ProjectPartner one;
        one.uuid = str(partner, "uuid");
        one.userId = str(partner, "user_id");
        one.nickName = str(partner, "nick_name");
        one.role = str(partner, "role");
        one.deleteFlag = integer(partner, "delete", 0);
        one.clazz = str(partner, "clazz");
        p.partners.append(one);
    }
    return rsp;
}

QString noticeTypeText(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("hr");
    case 2:
        return QStringLiteral("finance");
    case 3:
        return QStringLiteral("project");
    case 4:
        return QStringLiteral("kpi");
    case 6:
        return QStringLiteral("bbs");
    default:
        return QString();
    }
}

ActGetNoticeRsp readNotice(const QByteArray& body, int askedKind) {
    ActGetNoticeRsp rsp;
    rsp.type = askedKind;
    const QJsonObject reply = JsonValue::replyObject(body);
    rsp.isSucced = integer(reply, "result", -1) == 0;
    rsp.msg = str(reply, "msg");
    // The flags are taken whatever "result" says.
    for (const QJsonValue& v : reply.value(QLatin1String("reminder")).toArray()) {
        const QJsonObject element = v.toObject();
        const QString type = str(element, "type");
        const bool show = element.value(QLatin1String("show_reminder")).toBool(false);
        int kind = 0;
        for (int k : {1, 2, 3, 4, 6})
            if (type == noticeTypeText(k))
                kind = k;
        if (kind != 0) {
            rsp.reminders.insert(kind, show);
        } else if (type == QLatin1String("contact") || type == QLatin1String("customer")) {
            // Kind 5 gathers both server types: any of them that says true shows it.
            if (show)
                rsp.reminders.insert(5, true);
        }
    }
    return rsp;
}

HopeWordItem readHopeWord(const QJsonObject& wish) {
    HopeWordItem w;
    w.uuid = str(wish, "uuid");
    w.content = str(wish, "content");
    w.speakerName = str(wish, "speaker_name");
    w.jobName = str(wish, "job_name");
    return w;
}

void readHopeList(const QByteArray& body, ActHopeWordGetRsp& rsp) {
    const QJsonObject reply = readHeader(body, QStringLiteral("获取文化寄语失败！！！"), rsp);
    if (rsp.error != 0)
        return;
    for (const QJsonValue& v : reply.value(QLatin1String("list")).toArray())
        rsp.list.append(readHopeWord(v.toObject()));
}

void readHopeNew(const QByteArray& body, ActHopewordNewRsp& rsp) {
    const QJsonObject reply = readHeader(body, QStringLiteral("文化寄语发布失败！！！"), rsp);
    if (rsp.error != 0)
        return;
    const HopeWordItem w = readHopeWord(reply.value(QLatin1String("hope")).toObject());
    rsp.uuid = w.uuid;
    rsp.content = w.content;
    rsp.speakerName = w.speakerName;
    rsp.jobName = w.jobName;
}

} // namespace PostReplies
