#include "org/OrgReplies.h"

#include <QJsonArray>
#include <QMap>

#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/UserPaths.h"
#include "login/UserRecords.h"

namespace {

QString text(const QJsonObject& o, const char* key) { return JsonValue::text(o.value(QLatin1String(key))); }
int number(const QJsonObject& o, const char* key) {
    return JsonValue::truncatedNumber(o.value(QLatin1String(key)));
}
qint64 longNumber(const QJsonObject& o, const char* key) {
    return JsonValue::longNumber(o.value(QLatin1String(key)));
}
bool notZero(const QJsonObject& o, const char* key) { return number(o, key) != 0; }
bool isOne(const QJsonObject& o, const char* key) { return number(o, key) == 1; }

// A date only from a number: an absent or null value leaves the date unset.
QDateTime syncDate(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? JsonValue::instant(v) : QDateTime();
}

QJsonArray array(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toArray(); }

void readPerson(const QJsonObject& u, PersonInfo& p) {
    p.id = text(u, "uuid");
    p.simpleId = QString::number(longNumber(u, "id"));
    p.name = text(u, "nick_name");
    p.sex = number(u, "sex");
    p.email = text(u, "email");
    p.fEmail = text(u, "f_email");
    p.cellphone = text(u, "mobile");
    p.telephone = text(u, "phone");
    p.job = text(u, "job_name");
    p.userIcon = text(u, "ico");
    p.signature = text(u, "signature");
    p.summary = text(u, "summary");
    p.jobNum = text(u, "job_num");
    p.status = number(u, "status");
    p.isDelete = notZero(u, "delete");
    p.version = number(u, "version");
    p.birthday = syncDate(u, "birthday");
    p.hireDate = syncDate(u, "hire_date");
    p.isInstallMobile = p.status == 0 && notZero(u, "install_mobile");
}

} // namespace

namespace OrgReplies {

bool readOrgSyncPage(const QByteArray& reply, OrgSyncData& data, bool& isSucced, QString& msg) {
    const QJsonObject obj = JsonValue::replyObject(reply);
    isSucced = JsonReply().checkResult(obj, QStringLiteral("获取组织结构失败！！！"), msg);
    if (!isSucced)
        return false;

    const QJsonArray deptList = array(obj, "dept_list");
    const QJsonArray userList = array(obj, "user_list");
    const QJsonArray relList = array(obj, "user_rel_list");
    data.depts.reserve(data.depts.size() + deptList.size());
    data.persons.reserve(data.persons.size() + userList.size());
    data.userRels.reserve(data.userRels.size() + relList.size());
    for (const QJsonValue& v : deptList) {
        const QJsonObject o = v.toObject();
        DeptInfo d;
        d.id = text(o, "uuid");
        d.parentId = text(o, "parent_uuid");
        d.name = text(o, "name");
        d.isDelete = notZero(o, "delete");
        d.version = number(o, "version");
        data.deptVersion = qMax(data.deptVersion, d.version);
        data.depts.append(d);
    }
    for (const QJsonValue& v : array(obj, "dept_user_rel_list")) {
        const QJsonObject o = v.toObject();
        DeptMemInfo m;
        m.userId = text(o, "user_id");
        m.deptId = text(o, "dept_id");
        m.isMain = isOne(o, "is_main");
        m.isDelete = isOne(o, "delete");
        m.version = number(o, "version");
        data.deptMemVersion = qMax(data.deptMemVersion, m.version);
        data.deptMems.insert(m.userId, m);
    }
    // Within one page the last element of an id wins, and the page's persons go in id order.
    QMap<QString, PersonInfo> persons;
    for (const QJsonValue& v : userList) {
        const QJsonObject o = v.toObject();
        PersonInfo& p = persons[text(o, "uuid")];
        readPerson(o, p);
        data.personVersion = qMax(data.personVersion, p.version);
    }
    for (const PersonInfo& p : qAsConst(persons))
        data.persons.append(p);
    for (const QJsonValue& v : relList) {
        const QJsonObject o = v.toObject();
        UserRelInfo r;
        r.id = text(o, "source_uid");
        r.managerId = text(o, "target_uid");
        r.isDelete = notZero(o, "delete");
        r.version = number(o, "version");
        data.userRelVersion = qMax(data.userRelVersion, r.version);
        data.userRels.append(r);
    }
    return number(obj, "continue") == 1;
}

bool readFirstCompany(const QByteArray& reply, CompanyInfo& company, IconDownloads* icons) {
    const QJsonObject obj = JsonValue::replyObject(reply);
    const QJsonArray list = array(obj, "list");
    if (list.isEmpty())
        return false;
    const QJsonObject c = list.first().toObject();
    UserRecords::readCompany(c, number(c, "version"), company, icons, userHeadIcoDir());
    // A null date stays unset; an absent one is the start of the epoch.
    company.create_date = QDateTime();
    company.last_up_date = QDateTime();
    JsonValue::date(c.value(QLatin1String("create_date")), company.create_date);
    JsonValue::date(c.value(QLatin1String("last_up_date")), company.last_up_date);
    return true;
}

bool readMyGroupEnvelope(const QJsonObject& reply, QString& msg) {
    const QJsonValue result = reply.value(QLatin1String("result"));
    msg = text(reply, "msg");
    return result.isDouble() && result.toDouble() == 0;
}

MyGroupInfo readMyGroup(const QJsonObject& g) {
    MyGroupInfo out;
    out.id = text(g, "uuid");
    out.compId = text(g, "comp_id");
    out.lastUpdate = longNumber(g, "last_up_date");
    out.createDate = longNumber(g, "create_date");
    out.name = text(g, "name");
    out.isDelete = notZero(g, "is_delete");
    out.createId = text(g, "creator_id");
    out.version = number(g, "version");
    return out;
}

MyGroupMemberInfo readMyGroupMember(const QJsonObject& m) {
    MyGroupMemberInfo out;
    out.id = text(m, "uuid");
    out.nickName = text(m, "nick_name");
    out.ico = text(m, "ico");
    out.status = number(m, "status");
    return out;
}

} // namespace OrgReplies
