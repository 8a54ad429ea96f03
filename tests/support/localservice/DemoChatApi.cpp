#include "tests/support/localservice/DemoChatApi.h"

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatFiles.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const char* const kBase = "/qmsg/";

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QByteArray success(const QJsonValue& result) {
    return json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("result"), result}});
}

QByteArray refusal(const QString& why) {
    return json(QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("result"), why}});
}

QString text(qint64 v) { return QString::number(v); }

// Stands for the service's address in the bodies that name its files, until the port is known.
const QString kBaseMarker = QStringLiteral("{demo-service}");

// A text message as this client writes it: the font descriptor, "*", the markup (escaped text,
// pictures, emoticons).
QString htmlBody(const QString& html, qint64 time) {
    return QStringLiteral("{\"ff\":\"微软雅黑\",\"fs\":10,\"fb\":false,\"fi\":false,\"fu\":false,\"fg\":"
                          "\"0\",\"tm\":%1}*%2")
        .arg(time)
        .arg(html);
}

QString textBody(const QString& s, qint64 time) { return htmlBody(s.toHtmlEscaped(), time); }

QString pictureTag(const DemoChatFiles::File& f) {
    return QStringLiteral("<img src=\"%1\"/>").arg(DemoChatFiles::url(kBaseMarker, f));
}

QJsonObject fileData(const DemoChatFiles::File& f) {
    return QJsonObject{{QStringLiteral("fileid"), f.id},
                       {QStringLiteral("filename"), f.name},
                       {QStringLiteral("url"), DemoChatFiles::url(kBaseMarker, f)},
                       {QStringLiteral("filesize"), double(f.data.size())}};
}

// A voice message as the phones send it: the file and its length in seconds, as text.
QString voiceBody(const DemoChatFiles::File& f) {
    QJsonObject data = fileData(f);
    data.insert(QStringLiteral("duration"), QString::number(f.duration));
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact));
}

// A file left on the server for the peer.
QString offlineFileBody(const DemoChatFiles::File& f) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("msgopt"), QStringLiteral("onlinemsg")},
                                  {QStringLiteral("data"), fileData(f)}})
            .toJson(QJsonDocument::Compact));
}

qint64 formLong(const HttpTestRequest& req, const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 v = req.formValue(QString::fromLatin1(name)).toLongLong(&ok);
    return ok ? v : fallback;
}

const char* const kTalk[] = {
    "早上好，今天的站会改到十点。",
    "收到，我这边准备一下进度。",
    "接口文档我更新到共享盘了，麻烦看一下。",
    "好的，中午前给你反馈。",
    "登录页的样式还有两处要调。",
    "我下午把测试环境重新部署一遍。",
    "客户那边希望周五前看到演示版。",
    "时间有点紧，我们先保证主流程。",
    "消息同步那块的问题找到了吗？",
    "找到了，是版本号溢出，已经改成64位。",
    "太好了，辛苦！",
    "周报记得今天下班前提交。",
    "会议室订好了，三楼东侧。",
    "我把需求拆成了五个任务，已经分配。",
    "这个bug能复现吗？发我一下步骤。",
    "晚上一起吃饭吗？楼下新开了一家面馆。",
    "可以，六点半楼下见。",
    "代码评审我加你了，有空看看。",
    "看完了，留了几条意见。",
    "明天我请假半天，上午有事。",
    "没问题，有急事电话联系。",
    "新版本的安装包已经打好了。",
    "我来验证一下升级流程。",
    "数据迁移脚本跑完了，没有报错。",
    "下周的培训你报名了吗？",
    "报了，周三下午那场。",
    "项目群里的通知大家都看一下。",
    "好的，马上看。",
    "这个方案我觉得可行，就这么定。",
    "谢谢，今天先到这儿。",
};
constexpr int kTalkCount = int(sizeof(kTalk) / sizeof(kTalk[0]));

} // namespace

DemoChatApi::DemoChatApi(LocalDemoService* service) : QObject(service), m_service(service) {
    buildHistory();
    // The files' addresses hold the port, known once the servers listen.
    connect(m_service, &LocalDemoService::started, this, &DemoChatApi::nameServiceAddress);
    m_service->msg()->addGroup(groupId(), m_group);
    m_service->msg()->setGroupName(groupId(), groupName());
}

DemoEndpoint DemoChatApi::install(LocalDemoService* service) {
    DemoChatApi* api = new DemoChatApi(service);
    return [api](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return api->handle(req, me, out);
    };
}

QString DemoChatApi::groupId() { return QStringLiteral("g-demo-rd"); }
QString DemoChatApi::groupName() { return QStringLiteral("研发协作群"); }
// The channel of the company's application notices: the client knows it by the company id.
QString DemoChatApi::appId() { return LocalDemoService::companyId(); }

void DemoChatApi::add(Kind kind, const QString& from, const QString& to, int type, const QString& content,
                      qint64 time) {
    Message m;
    m.version = m_nextVersion++;
    m.id = QStringLiteral("demo-%1").arg(m.version);
    m.tempId = m.id;
    m.kind = kind;
    m.from = from;
    m.to = to;
    m.msgType = type;
    m.content = content;
    m.time = time;
    m_history << m;
}

void DemoChatApi::buildHistory() {
    const QString zhangwei = QStringLiteral("u-0001");
    const QString lina = QStringLiteral("u-0002");
    const QString wangfang = QStringLiteral("u-0003");
    m_group = QStringList{zhangwei, lina, wangfang};
    const QList<QPair<QString, QString>> pairs = {{lina, zhangwei}, {lina, wangfang}, {zhangwei, wangfang}};

    // Six working days up to yesterday, messages between 09:00 and 18:00.
    const QDate today = QDate::currentDate();
    int n = 0;
    qint64 media = 0;
    for (int day = 6; day >= 1; --day) {
        const QDateTime start(today.addDays(-day), QTime(9, 0));
        for (int i = 0; i < 60; ++i) {
            const qint64 t = start.addSecs(i * 540 + (i * 37) % 300).toMSecsSinceEpoch();
            ++n;
            if (i % 6 == 5) {
                const QString& from = m_group.at(n % 3);
                add(Group, from, groupId(), 1, textBody(QString::fromUtf8(kTalk[n % kTalkCount]), t), t);
                continue;
            }
            const auto& pair = pairs.at(n % 3);
            const bool forward = (n / 3) % 2 == 0;
            add(Private, forward ? pair.first : pair.second, forward ? pair.second : pair.first, 1,
                textBody(QString::fromUtf8(kTalk[n % kTalkCount]), t), t);
        }
        if (day == 1) {
            const qint64 before = m_nextVersion;
            addMediaMessages(today.addDays(-day));
            media = m_nextVersion - before;
        }
        if (day == 4) {
            const qint64 t = QDateTime(today.addDays(-day), QTime(18, 30)).toMSecsSinceEpoch();
            add(Oa, QStringLiteral("app-expense"), QString(), 8,
                QStringLiteral(
                    "{\"head\":{\"text\":\"审批通知\",\"bgcolor\":\"#3b7ddd\"},\"labels\":[\"报销\"],"
                    "\"body\":{\"title\":\"差旅报销已通过\",\"content\":\"您提交的差旅报销单已审批通过。\","
                    "\"form\":[{\"key\":\"金额\",\"value\":\"1,280.00元\"},{\"key\":\"审批人\",\"value\":"
                    "\"张伟\"}],\"author\":\"财务系统\"},\"has_detail\":true,"
                    "\"message_url\":{\"url\":\"demo://expense\",\"res\":{\"id\":\"exp-0412\"}}}"),
                t);
        }
    }
    const qint64 t = QDateTime(today, QTime(8, 30)).toMSecsSinceEpoch();
    add(Oa, QStringLiteral("app-attend"), QString(), 8,
        QStringLiteral(
            "{\"head\":{\"text\":\"会议提醒\",\"bgcolor\":\"#5cb85c\"},\"body\":{\"title\":\"项目周会\","
            "\"content\":\"今天 10:00 三楼东侧会议室\",\"author\":\"日程\"},\"has_detail\":false}"),
        t);

    // Everything is read, except the last few messages of each conversation (and the whole
    // evening of pictures and files, which would otherwise leave the others all read).
    for (const QString& reader : m_group) {
        for (const QString& other : m_group)
            if (other != reader)
                m_readMarks.insert(reader + QLatin1Char('|') + other, m_nextVersion - 12 - media);
        m_readMarks.insert(reader + QLatin1Char('|') + groupId(), m_nextVersion - 8 - media);
        m_readMarks.insert(reader + QLatin1Char('|') + appId(), m_nextVersion - 1);
    }
}

void DemoChatApi::addMediaMessages(const QDate& day) {
    const QString zhangwei = QStringLiteral("u-0001");
    const QString lina = QStringLiteral("u-0002");
    const QString wangfang = QStringLiteral("u-0003");
    const auto at = [&day](int hour, int minute) {
        return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
    };
    const auto file = [](const char* id) { return *DemoChatFiles::find(QLatin1String(id)); };
    const auto face = [](int n) {
        return QStringLiteral("<img src=\"faceimages/[%1]\"/>").arg(n, 3, 10, QLatin1Char('0'));
    };
    const auto escaped = [](const char* text) { return QString::fromUtf8(text).toHtmlEscaped(); };
    // lina and zhangwei go over the new sign-in page: every kind in one conversation.
    qint64 t = at(18, 2);
    add(Private, zhangwei, lina, 1, htmlBody(pictureTag(file("img-0001")), t), t);
    t = at(18, 4);
    add(Private, lina, zhangwei, 1, htmlBody(escaped("效果不错，配色比上一版清爽多了") + face(13), t), t);
    t = at(18, 6);
    add(Private, zhangwei, lina, 1,
        textBody(QStringLiteral("改版的事记在任务 T102 里了，进度请在任务里更新。"), t), t);
    t = at(18, 9);
    add(Private, lina, zhangwei, 1,
        textBody(
            QStringLiteral("设计规范在这里：https://docs.quorvane.example/design/login-v2 ，第三节是配色。"),
            t),
        t);
    t = at(18, 11);
    add(Private, zhangwei, lina, 2, voiceBody(file("voc-0001")), t);
    t = at(18, 14);
    add(Private, lina, zhangwei, 5, offlineFileBody(file("doc-0001")), t);
    // wangfang answers lina by voice.
    t = at(18, 16);
    add(Private, wangfang, lina, 2, voiceBody(file("voc-0002")), t);
    t = at(18, 18);
    add(Private, lina, wangfang, 1, htmlBody(escaped("好的，明早对一下") + face(76), t), t);
    // And in the group.
    t = at(18, 20);
    add(Group, wangfang, groupId(), 1,
        htmlBody(escaped("今天的回归测试跑完了，通过率见图：") + pictureTag(file("img-0002")), t), t);
    t = at(18, 22);
    add(Group, zhangwei, groupId(), 2, voiceBody(file("voc-0003")), t);
    t = at(18, 25);
    add(Group, lina, groupId(), 1,
        htmlBody(escaped("辛苦了！剩下的问题记在 T111 里，明天站会过一遍。") + face(14), t), t);
}

void DemoChatApi::nameServiceAddress() {
    const QString base = m_service->http()->baseUrl();
    for (Message& m : m_history)
        m.content.replace(kBaseMarker, base);
}

QList<DemoChatApi::Message> DemoChatApi::messages() {
    QList<Message> all = m_history;
    for (const ZulTestServer::Chat& c : m_service->msg()->chats()) {
        Message m;
        m.id = c.serverMsgId;
        m.tempId = c.clientMsgId;
        m.kind = c.sessionType == 10001 ? Private : Group;
        m.from = c.from;
        m.to = c.to;
        m.msgType = c.msgType;
        m.content = QString::fromUtf8(c.content);
        m.version = qint64(c.version);
        auto it = m_relayedTimes.find(m.id);
        if (it == m_relayedTimes.end())
            it = m_relayedTimes.insert(m.id, QDateTime::currentMSecsSinceEpoch());
        m.time = it.value();
        all << m;
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Message& a, const Message& b) { return a.version < b.version; });
    return all;
}

QString DemoChatApi::conversationOf(const Message& m, const QString& user) const {
    switch (m.kind) {
    case Private:
        return m.from == user ? m.to : (m.to == user ? m.from : QString());
    case Group:
        return membersOf(m).contains(user) ? m.to : QString();
    case Oa:
        // Sent by an application of the company, shown in the company's notice channel.
        return m.to.isEmpty() || m.to == user ? appId() : QString();
    }
    return QString();
}

QStringList DemoChatApi::membersOf(const Message& m) const {
    if (m.kind == Private)
        return {m.from, m.to};
    if (m.kind == Group && m.to == groupId())
        return m_group;
    return m_service->departmentMembers(m.to);
}

QList<DemoChatApi::Message> DemoChatApi::visible(const QString& user, Kind kind) {
    QList<Message> out;
    for (const Message& m : messages()) {
        if (m.kind != kind)
            continue;
        const QString conv = conversationOf(m, user);
        if (conv.isEmpty() || m_hidden.contains(user + QLatin1Char('|') + m.id))
            continue;
        if (m.version <= m_clearedBelow.value(user + QLatin1Char('|') + conv, 0))
            continue;
        out << m;
    }
    return out;
}

QList<DemoChatApi::Message> DemoChatApi::conversation(const QString& user, Kind kind, const QString& convId) {
    QList<Message> out;
    for (const Message& m : visible(user, kind))
        if (conversationOf(m, user) == convId)
            out << m;
    return out;
}

qint64 DemoChatApi::readVersion(const QString& reader, const QString& convId) {
    qint64 mark = m_readMarks.value(reader + QLatin1Char('|') + convId, 0);
    // Read marks the engine sent: everything up to the named version is read.
    for (const ZulTestServer::Received& r : m_service->msg()->received()) {
        if (r.command != ZulCmd::EIMMessageReadedReq || r.userId != reader)
            continue;
        if (r.record.value(QStringLiteral("contact_id")).toString() == convId)
            mark = qMax(mark, r.record.value(QStringLiteral("version")).toLongLong() + 1);
    }
    return mark;
}

namespace {
QJsonObject messageObject(const DemoChatApi::Message& m, const QString& viewer, const QString& conv,
                          bool read, int unreadReceivers) {
    QJsonObject o{{QStringLiteral("message_id"), m.id},
                  {QStringLiteral("message_old_uuid"), m.tempId},
                  {QStringLiteral("message_content"), m.content},
                  {QStringLiteral("message_type"), m.msgType},
                  {QStringLiteral("device_type"), 1},
                  {QStringLiteral("message_readed"), read ? 1 : 0},
                  {QStringLiteral("create_time"), text(m.time)},
                  {QStringLiteral("version"), text(m.version)}};
    switch (m.kind) {
    case DemoChatApi::Private:
        o.insert(QStringLiteral("chat_object_id"), conv);
        o.insert(QStringLiteral("chat_object_type"), m.from == conv ? 1 : 2);
        o.insert(QStringLiteral("message_owner_id"), m.from);
        o.insert(QStringLiteral("recver_unread_num"), m.from == viewer ? unreadReceivers : 0);
        break;
    case DemoChatApi::Group:
        o.insert(QStringLiteral("group_id"), conv);
        o.insert(QStringLiteral("sender_id"), m.from);
        o.insert(QStringLiteral("group_type"), conv == DemoChatApi::groupId() ? 0 : 100);
        o.insert(QStringLiteral("recver_unread_num"), m.from == viewer ? unreadReceivers : 0);
        break;
    case DemoChatApi::Oa:
        o.insert(QStringLiteral("contact_id"), conv);
        o.insert(QStringLiteral("sender_id"), m.from);
        o.insert(QStringLiteral("session_type"), 30001);
        break;
    }
    return o;
}
} // namespace

bool DemoChatApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    if (!req.path.startsWith(QLatin1String(kBase)))
        return false;
    const QString p = req.path.mid(int(qstrlen(kBase)));
    const bool oa = req.formValue(QStringLiteral("sstp")) == QLatin1String("30001");
    QByteArray body;
    if (p == QLatin1String("private/sync_all"))
        body = syncAll(req, me, Private);
    else if (p == QLatin1String("group/sync_all"))
        body = syncAll(req, me, Group);
    else if (p == QLatin1String("comm/sync_all"))
        body = oa ? syncAll(req, me, Oa) : refusal(QStringLiteral("不支持的会话类型"));
    else if (p == QLatin1String("private/get_lower_ver_msg"))
        body = lowerVersions(req, me, Private);
    else if (p == QLatin1String("group/get_lower_ver_msg"))
        body = lowerVersions(req, me, Group);
    else if (p == QLatin1String("comm/get_lower_ver_msg"))
        body = lowerVersions(req, me, Oa);
    else if (p == QLatin1String("comm/contact"))
        body = contacts(req, me);
    else if (p == QLatin1String("private/del_one") || p == QLatin1String("private/del_all"))
        body = remove(req, me, Private, p.endsWith(QLatin1String("one")));
    else if (p == QLatin1String("group/del_one") || p == QLatin1String("group/del_all"))
        body = remove(req, me, Group, p.endsWith(QLatin1String("one")));
    else if (p == QLatin1String("comm/del_one") || p == QLatin1String("comm/del_all"))
        body = remove(req, me, Oa, p.endsWith(QLatin1String("one")));
    else if (p == QLatin1String("read/get_num"))
        body = unreadNums(req, me);
    else if (p == QLatin1String("read/get_user"))
        body = readers(req, me);
    else if (p == QLatin1String("ssetting/get"))
        body = settings(req, me);
    else
        return false;
    out = HttpTestReply::json(body);
    return true;
}

QByteArray DemoChatApi::syncAll(const HttpTestRequest& req, const DemoPerson& me, Kind kind) {
    const qint64 above = formLong(req, "version", 0);
    QJsonArray result;
    for (const Message& m : visible(me.uuid, kind)) {
        if (m.version <= above)
            continue;
        const QString conv = conversationOf(m, me.uuid);
        int unread = 0;
        for (const QString& member : membersOf(m))
            if (member != m.from && readVersion(member, kind == Private ? m.from : conv) <= m.version)
                ++unread;
        result.append(messageObject(m, me.uuid, conv,
                                    m.from == me.uuid || m.version < readVersion(me.uuid, conv), unread));
    }
    return success(result);
}

QByteArray DemoChatApi::lowerVersions(const HttpTestRequest& req, const DemoPerson& me, Kind kind) {
    const QString conv = req.formValue(kind == Private ? QStringLiteral("chat_obj_uuid")
                                       : kind == Group ? QStringLiteral("group_id")
                                                       : QStringLiteral("contact_id"));
    const qint64 left = formLong(req, "left_version", 0);
    const qint64 right = formLong(req, "right_version", 0);
    const int limit = int(formLong(req, "limit", 10));
    const QList<Message> all = conversation(me.uuid, kind, conv);
    QJsonArray result;
    qint64 next = -1;
    // Newest first below `right` (0: from the newest); the older neighbour of the page follows.
    for (int i = all.size() - 1; i >= 0; --i) {
        const Message& m = all.at(i);
        if (right > 0 && m.version >= right)
            continue;
        if (result.size() >= qMax(0, limit) || m.version <= left) {
            next = m.version;
            break;
        }
        result.append(
            messageObject(m, me.uuid, conv, m.from == me.uuid || m.version < readVersion(me.uuid, conv), 0));
    }
    QJsonObject o{{QStringLiteral("success"), true},
                  {QStringLiteral("result"), result},
                  {QStringLiteral("next_version"), text(next)}};
    return json(o);
}

QByteArray DemoChatApi::contacts(const HttpTestRequest& req, const DemoPerson& me) {
    const qint64 above = formLong(req, "version", -1);
    QJsonArray result;
    for (Kind kind : {Private, Group, Oa}) {
        QHash<QString, QList<Message>> byConv;
        QStringList order;
        for (const Message& m : visible(me.uuid, kind)) {
            const QString conv = conversationOf(m, me.uuid);
            if (!byConv.contains(conv))
                order << conv;
            byConv[conv] << m;
        }
        for (const QString& conv : order) {
            const QList<Message>& list = byConv.value(conv);
            const Message& last = list.last();
            if (last.version <= above)
                continue;
            const qint64 read = readVersion(me.uuid, conv);
            int unread = 0;
            for (const Message& m : list)
                if (m.from != me.uuid && m.version >= read)
                    ++unread;
            const int session = kind == Private ? 10001
                                : kind == Oa    ? 30001
                                                : (conv == groupId() ? 20001 : 20002);
            result.append(
                QJsonObject{{QStringLiteral("contact_id"), conv},
                            {QStringLiteral("session_type"), session},
                            {QStringLiteral("un_readed_number"), unread},
                            {QStringLiteral("version"), text(last.version)},
                            {QStringLiteral("create_time"), text(last.time)},
                            {QStringLiteral("message_id"), last.id},
                            {QStringLiteral("message_old_uuid"), last.tempId},
                            {QStringLiteral("message_version"), text(last.version)},
                            {QStringLiteral("prev_version"),
                             text(list.size() > 1 ? list.at(list.size() - 2).version : -1)},
                            {QStringLiteral("sender_id"), last.from},
                            {QStringLiteral("message_content"), last.content},
                            {QStringLiteral("message_type"), last.msgType},
                            {QStringLiteral("device_type"), 1},
                            {QStringLiteral("message_readed"), last.from == me.uuid || last.version < read}});
        }
    }
    QJsonArray readed;
    const QJsonObject data = QJsonDocument::fromJson(req.formValue(QStringLiteral("data")).toUtf8()).object();
    for (const QJsonValue& v : data.value(QStringLiteral("users")).toArray()) {
        const QString conv = v.toObject().value(QStringLiteral("id")).toString();
        const int session = v.toObject().value(QStringLiteral("sstp")).toInt();
        const Kind kind = session == 10001 ? Private : session == 30001 ? Oa : Group;
        const qint64 read = readVersion(me.uuid, conv);
        int unread = 0;
        for (const Message& m : conversation(me.uuid, kind, conv))
            if (m.from != me.uuid && m.version >= read)
                ++unread;
        readed.append(QJsonObject{{QStringLiteral("contact_id"), conv},
                                  {QStringLiteral("readed_version"), text(read)},
                                  {QStringLiteral("un_readed_number"), unread},
                                  {QStringLiteral("session_type"), session}});
    }
    return json(QJsonObject{{QStringLiteral("success"), true},
                            {QStringLiteral("result"), result},
                            {QStringLiteral("readed"), readed}});
}

QByteArray DemoChatApi::remove(const HttpTestRequest& req, const DemoPerson& me, Kind kind, bool one) {
    const QString conv = req.formValue(kind == Private ? QStringLiteral("chat_obj_uuid")
                                       : kind == Group ? QStringLiteral("group_id")
                                                       : QStringLiteral("contact_id"));
    const QList<Message> list = conversation(me.uuid, kind, conv);
    if (list.isEmpty())
        return refusal(QStringLiteral("会话不存在"));
    if (one) {
        const QString id = req.formValue(QStringLiteral("message_id"));
        for (const Message& m : list) {
            if (m.id == id) {
                m_hidden.insert(me.uuid + QLatin1Char('|') + id);
                return success(QJsonValue());
            }
        }
        return refusal(QStringLiteral("消息不存在"));
    }
    m_clearedBelow.insert(me.uuid + QLatin1Char('|') + conv, list.last().version);
    return success(QJsonValue());
}

QByteArray DemoChatApi::unreadNums(const HttpTestRequest& req, const DemoPerson& me) {
    const QString conv = req.formValue(QStringLiteral("chat_obj_uuid"));
    const Kind kind = req.formValue(QStringLiteral("sstp")) == QLatin1String("10001") ? Private : Group;
    // Ranges of own messages with the same number of members who have not read them.
    QJsonArray result;
    qint64 from = 0, to = 0;
    int num = -1;
    auto flush = [&]() {
        if (num >= 0)
            result.prepend(QJsonObject{{QStringLiteral("from"), text(from)},
                                       {QStringLiteral("to"), text(to)},
                                       {QStringLiteral("num"), num}});
    };
    for (const Message& m : conversation(me.uuid, kind, conv)) {
        if (m.from != me.uuid)
            continue;
        int n = 0;
        for (const QString& member : membersOf(m))
            if (member != me.uuid && readVersion(member, kind == Private ? me.uuid : conv) <= m.version)
                ++n;
        if (n != num) {
            flush();
            num = n;
            to = m.version;
        }
        from = m.version;
    }
    flush();
    return success(result);
}

QByteArray DemoChatApi::readers(const HttpTestRequest& req, const DemoPerson& me) {
    const QJsonObject data = QJsonDocument::fromJson(req.formValue(QStringLiteral("data")).toUtf8()).object();
    QSet<QString> wanted;
    for (const QJsonValue& v : data.value(QStringLiteral("message_ids")).toArray())
        wanted.insert(v.toString());
    QJsonArray result;
    for (const Message& m : messages()) {
        if (!wanted.contains(m.id) || conversationOf(m, me.uuid).isEmpty())
            continue;
        QJsonArray read, unread;
        const QString conv = m.kind == Private ? m.from : m.to;
        for (const QString& member : membersOf(m)) {
            if (member == m.from)
                continue;
            (readVersion(member, conv) > m.version ? read : unread).append(member);
        }
        result.append(QJsonObject{{QStringLiteral("message_id"), m.id},
                                  {QStringLiteral("read"), read},
                                  {QStringLiteral("unread"), unread}});
    }
    return success(result);
}

QByteArray DemoChatApi::settings(const HttpTestRequest& req, const DemoPerson& me) {
    const qint64 above = req.queryValue(QStringLiteral("version")).toLongLong();
    QJsonArray result;
    // What the user switched through the messaging server, above the seeded version 1; it
    // replaces the seeded setting of the same conversation.
    bool groupChanged = false;
    for (const ZulTestServer::SessionSettingRow& s : m_service->msg()->sessionSettingsOf(me.uuid)) {
        groupChanged = groupChanged || (s.contactId == groupId() && s.sessionType == 20001);
        const qint64 version = 1 + qint64(s.version);
        if (version <= above)
            continue;
        const QString now = text(QDateTime::currentMSecsSinceEpoch());
        result.append(QJsonObject{{QStringLiteral("contact_id"), s.contactId},
                                  {QStringLiteral("session_type"), s.sessionType},
                                  {QStringLiteral("user_id"), me.uuid},
                                  {QStringLiteral("create_time"), now},
                                  {QStringLiteral("last_up_time"), now},
                                  {QStringLiteral("version"), text(version)},
                                  {QStringLiteral("common"), QString()},
                                  {QStringLiteral("pc"), s.pc}});
    }
    // lina keeps the busy group quiet.
    if (me.loginName == QLatin1String("lina") && above < 1 && !groupChanged) {
        const qint64 t = QDateTime(QDate::currentDate().addDays(-3), QTime(12, 0)).toMSecsSinceEpoch();
        result.append(QJsonObject{{QStringLiteral("contact_id"), groupId()},
                                  {QStringLiteral("session_type"), 20001},
                                  {QStringLiteral("user_id"), me.uuid},
                                  {QStringLiteral("create_time"), text(t)},
                                  {QStringLiteral("last_up_time"), text(t)},
                                  {QStringLiteral("version"), QStringLiteral("1")},
                                  {QStringLiteral("common"), QString()},
                                  {QStringLiteral("pc"), QStringLiteral("{\"no_disturb\":true}")}});
    }
    return success(result);
}
