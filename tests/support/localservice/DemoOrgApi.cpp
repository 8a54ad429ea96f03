/*
 * Answers the organisation requests of the demo service from versioned lists held in memory.
 * handle() first calls build(), which copies the service's departments and people into four lists,
 * then picks the answer by path: a synchronisation page, the company, a membership change or a
 * user's own groups. Every change goes through List::add or List::touch, which keep a list sorted
 * by version, and syncPage() relies on that order to find what a client lacks. Own groups are kept
 * differently, edited in place and sorted only when a client synchronises. generate() is static
 * and independent of this state, filling only the lists its caller passes.
 */
#include "tests/support/localservice/DemoOrgApi.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtMath>

#include <algorithm>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/LocalDemoService.h"

namespace {

const QString kSync = QStringLiteral("/qtask/proxy/comp/list_dept_member/sync.json");
const QString kCompMy = QStringLiteral("/qtask/proxy/comp/my.json");
const QString kAddMember = QStringLiteral("/qtask/proxy/dept/add_member.json");
const QString kDeleteMember = QStringLiteral("/qtask/proxy/dept/delete_member.json");
// Used as a prefix, with the rest of the path read by handleMyGroups(). The double slash is
// compared literally, so a path with a single slash does not match.
const QString kMyGroup = QStringLiteral("/qtask/api//user/my_group");

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The base of the replies here: 0 marks success and -1 a refusal, and callers insert further keys
// into the returned object.
QJsonObject result(int code, const QString& msg) { return {{"result", code}, {"msg", msg}}; }

// The value of a request field, from the form body or else the query.
QString field(const HttpTestRequest& req, const QString& name) {
    // An empty form value counts as absent, so the query can still supply it.
    const QString v = req.formValue(name);
    return v.isEmpty() ? req.queryValue(name) : v;
}

// Collects a repeated field. Unlike field(), it joins both sources, form values first and then the
// query's, and keeps duplicates, so callers must cope with the same value twice.
QStringList fields(const HttpTestRequest& req, const QString& name) {
    QStringList out;
    for (const auto& kv : req.form)
        if (kv.first == name)
            out << kv.second;
    for (const auto& kv : req.query)
        if (kv.first == name)
            out << kv.second;
    return out;
}

} // namespace

// Appends with a version above all others in the list, which keeps the records ascending. The
// version is also written into the object, because clients see only the object and send that
// number back as their position.
void DemoOrgApi::List::add(const QString& key, QJsonObject obj) {
    Record r;
    r.version = ++lastVersion;
    r.key = key;
    obj.insert(QStringLiteral("version"), r.version);
    r.obj = obj;
    records.append(r);
}

// Removes the record and appends it again, so versions 1, 2, 3 become 2, 3, 4 after touch(0).
// Indexes behind the removed one shift, so a result of find() must not be reused afterwards. The
// object passed in must be a copy, not a reference into records, as it is read after the removal.
void DemoOrgApi::List::touch(int index, const QJsonObject& obj) {
    Record r = records.at(index);
    records.remove(index);
    r.version = ++lastVersion;
    r.obj = obj;
    r.obj.insert(QStringLiteral("version"), r.version);
    records.append(r);
}

// Also finds records whose "delete" is 1, since they stay in the list; callers check that flag
// themselves. Returns -1 for an unknown key.
int DemoOrgApi::List::find(const QString& key) const {
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i).key == key)
            return i;
    return -1;
}

DemoOrgApi::DemoOrgApi(LocalDemoService* service) : QObject(service), m_service(service) {
    service->addEndpoints([this](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return handle(req, me, out);
    });
    // A large generated organisation takes a while to lay out: do it before the first request.
    connect(service, &LocalDemoService::started, this, &DemoOrgApi::build);
    // A new head image is a change of the person: the next synchronisation brings it.
    connect(service, &LocalDemoService::headChanged, this, [this](const QString& uuid) {
        // Brings in people who joined since the last build, so that the search below can find
        // them.
        build();
        const int at = m_users.find(uuid);
        if (at < 0)
            return;
        // Works on a copy, as touch() requires, and changes only the picture address.
        QJsonObject o = m_users.records.at(at).obj;
        o.insert(QStringLiteral("ico"), m_service->headUrl(uuid));
        m_users.touch(at, o);
    });
}

void DemoOrgApi::generate(int people, int departments, QList<DemoPerson>& persons,
                          QList<DemoDepartment>& depts) {
    static const char* const stems[] = {"研发", "市场", "销售", "财务", "人事", "行政", "客服", "运营",
                                        "产品", "设计", "法务", "采购", "质量", "物流", "战略", "数据"};
    static const char* const levels[] = {"总部", "中心", "部", "组", "小组"};
    static const QString surnames = QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗");
    static const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玲斌");
    static const char* const colors[] = {"#3b7ddd", "#d9534f", "#5cb85c", "#f0ad4e", "#5bc0de", "#8e44ad"};
    persons.clear();
    depts.clear();
    // At least one department and one person, so the divisions and modulo operations below never
    // meet zero.
    departments = qMax(1, departments);
    people = qMax(1, people);

    // A tree of branching b over the departments in order: 500 departments give 4 levels.
    const int branching = qMax(2, int(qCeil(std::cbrt(double(departments)))));
    // Filled in order: a parent always has a smaller index than its child, so its level and uuid
    // are known when the child needs them. With 500 departments the branching is 8, and department
    // 9 gets parent (9 - 1) / 8 = 1 and level 2.
    QVector<int> level(departments, 0);
    for (int i = 0; i < departments; ++i) {
        DemoDepartment d;
        d.uuid = QStringLiteral("gd-%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i > 0) {
            const int parent = (i - 1) / branching;
            level[i] = level[parent] + 1;
            d.parentId = depts.at(parent).uuid;
        }
        // The index in the name keeps names distinct although the 16 stems repeat. Levels beyond
        // the fifth word would share the last one.
        d.name = i == 0 ? QString::fromUtf8(levels[0])
                        : QString::fromUtf8(stems[i % 16]) + QString::number(i) +
                              QString::fromUtf8(levels[qMin(level[i], 4)]);
        depts.append(d);
    }
    for (int i = 0; i < people; ++i) {
        DemoPerson p;
        p.uuid = QStringLiteral("gu-%1").arg(i, 5, 10, QLatin1Char('0'));
        p.id = 100000 + i;
        p.loginName = QStringLiteral("user%1").arg(i, 5, 10, QLatin1Char('0'));
        p.password = QStringLiteral("Demo@2026");
        // Three characters chosen by index alone, without randomness. Person 45 takes surname 45 %
        // 20 = 5, then given characters 45 / 20 = 2 and (0 + 45) % 26 = 19, with 20 surnames and
        // 26 given characters.
        p.nickName = QString(surnames.at(i % surnames.size())) +
                     given.at((i / surnames.size()) % given.size()) +
                     given.at((i / (surnames.size() * given.size()) + i) % given.size());
        p.email = p.loginName + QStringLiteral("@demo.local");
        p.mobile = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        p.sex = 1 + i % 2;
        // The first persons head the departments; the others spread over them.
        const int dept = i < departments ? i : int((qint64(i) * 7919) % departments);
        p.deptId = depts.at(dept).uuid;
        p.jobName = i < departments ? QStringLiteral("负责人") : QStringLiteral("职员");
        p.color = QString::fromLatin1(colors[i % 6]);
        // The offset runs from 1 to departments - 1, so the second department is never the main
        // one. Person 509 of 500 departments has main department 271 and offset 1 + 509 % 499 =
        // 11, which gives 282. A single department is excluded, as the modulo would be by zero.
        if (i % 10 == 9 && departments > 1)
            p.secondDeptId = depts.at((dept + 1 + i % (departments - 1)) % departments).uuid;
        persons.append(p);
    }
    // Managers: a member reports to the head of its department, a head to the head above.
    for (int i = 0; i < people; ++i) {
        DemoPerson& p = persons[i];
        // Must stay the same formula as in the loop above, or members would report to the head of
        // another department. The 64-bit product avoids an int overflow, which would begin at
        // person 271182.
        const int dept = i < departments ? i : int((qint64(i) * 7919) % departments);
        if (i < departments) {
            if (dept > 0) {
                const int parent = (dept - 1) / branching;
                // With fewer people than departments, the later departments have no head, and
                // nobody may be looked up there.
                if (parent < people)
                    p.managerId = persons.at(parent).uuid;
            }
        } else if (dept < people) {
            p.managerId = persons.at(dept).uuid;
        }
    }
}

// Can be called any number of times. Departments are copied once, while people are taken from
// m_builtPeople onwards, so repeated calls add only newcomers. This relies on the service
// appending new people at the end of its list.
void DemoOrgApi::build() {
    if (!m_built) {
        m_built = true;
        const QString company = LocalDemoService::companyId();
        // A department without a parent hangs below the company itself, so the company id closes
        // the tree at the top.
        for (const DemoDepartment& d : m_service->departments())
            m_depts.add(d.uuid, {{"uuid", d.uuid},
                                 {"parent_uuid", d.parentId.isEmpty() ? company : d.parentId},
                                 {"name", d.name},
                                 {"delete", 0}});
    }
    // People who joined since (a registration) come after the others, with newer versions.
    const QList<DemoPerson>& people = m_service->people();
    for (int i = m_builtPeople; i < people.size(); ++i) {
        const DemoPerson& p = people.at(i);
        m_users.add(p.uuid, {{"uuid", p.uuid},
                             {"id", p.id},
                             {"nick_name", p.nickName},
                             {"sex", p.sex},
                             {"email", p.email},
                             {"f_email", p.email},
                             {"mobile", p.mobile},
                             {"phone", ""},
                             {"job_name", p.jobName},
                             {"ico", m_service->headUrl(p.uuid)},
                             {"signature", "一起把事情做好"},
                             {"summary", ""},
                             {"job_num", QStringLiteral("NO.%1").arg(p.id)},
                             {"status", 0},
                             {"delete", 0},
                             {"install_mobile", 0}});
        // The key "user@department" is the one changeMembers() looks up, so both must build it
        // alike. A person can have two such records, whereas the manager relation is keyed by the
        // person and exists at most once.
        if (!p.deptId.isEmpty())
            m_mems.add(p.uuid + '@' + p.deptId,
                       {{"user_id", p.uuid}, {"dept_id", p.deptId}, {"is_main", 1}, {"delete", 0}});
        if (!p.secondDeptId.isEmpty())
            m_mems.add(p.uuid + '@' + p.secondDeptId,
                       {{"user_id", p.uuid}, {"dept_id", p.secondDeptId}, {"is_main", 0}, {"delete", 0}});
        if (!p.managerId.isEmpty())
            m_rels.add(p.uuid, {{"source_uid", p.uuid}, {"target_uid", p.managerId}, {"delete", 0}});
    }
    m_builtPeople = people.size();
}

// Sends each list's records newer than the version the client names for it; a missing version
// reads as 0 and starts from the beginning. The limit counts per list, so one reply can hold up to
// four times as many records.
QJsonObject DemoOrgApi::syncPage(const HttpTestRequest& req) const {
    int limit = req.queryValue(QStringLiteral("limit")).toInt();
    if (limit <= 0)
        limit = 100;
    bool more = false;
    const auto page = [&](const List& list, const QString& versionName) {
        const int from = req.queryValue(versionName).toInt();
        // Finds the first record above the client's version, which works only while the records
        // ascend. With versions 1 to 250, a limit of 100 and version 100, the page is 101 to 200
        // and more follows; version 200 then brings the last 50.
        auto it = std::upper_bound(list.records.cbegin(), list.records.cend(), from,
                                   [](int v, const Record& r) { return v < r.version; });
        QJsonArray out;
        for (; it != list.records.cend() && out.size() < limit; ++it)
            out.append(it->obj);
        more = more || it != list.records.cend();
        return out;
    };
    QJsonObject o = result(0, QStringLiteral("获取成功"));
    o.insert("dept_list", page(m_depts, QStringLiteral("dept_version")));
    o.insert("user_list", page(m_users, QStringLiteral("user_version")));
    o.insert("dept_user_rel_list", page(m_mems, QStringLiteral("dept_user_rel_version")));
    o.insert("user_rel_list", page(m_rels, QStringLiteral("user_rel_version")));
    // Must come after the four pages, since each of them may set the flag. One unfinished list is
    // enough to make the client ask again.
    o.insert("continue", more ? 1 : 0);
    return o;
}

QJsonObject DemoOrgApi::changeMembers(const HttpTestRequest& req, bool add) {
    const QString dept = field(req, QStringLiteral("dept_id"));
    const QStringList users = fields(req, QStringLiteral("user_id"));
    if (m_depts.find(dept) < 0)
        return result(-1, QStringLiteral("部门不存在"));
    if (users.isEmpty())
        return result(-1, QStringLiteral("没有成员"));
    // Checks all users before changing anything, so one unknown user refuses the whole request and
    // leaves the lists as they were.
    for (const QString& u : users) {
        if (m_users.find(u) < 0)
            return result(-1, QStringLiteral("用户不存在"));
    }
    for (const QString& u : users) {
        const QString key = u + '@' + dept;
        const int at = m_mems.find(key);
        // Adding a present member or removing an absent one changes nothing and raises no version,
        // yet the answer is still success. This also makes a user named twice in one request
        // harmless. A member who returns gets the old record back, with its "is_main" unchanged.
        if (add) {
            if (at < 0)
                m_mems.add(key, {{"user_id", u}, {"dept_id", dept}, {"is_main", 0}, {"delete", 0}});
            else if (m_mems.records.at(at).obj.value("delete").toInt() != 0) {
                QJsonObject o = m_mems.records.at(at).obj;
                o.insert("delete", 0);
                m_mems.touch(at, o);
            }
        } else if (at >= 0 && m_mems.records.at(at).obj.value("delete").toInt() == 0) {
            QJsonObject o = m_mems.records.at(at).obj;
            // The record is marked, not dropped, because a client learns of the removal only by
            // receiving the record again with a newer version.
            o.insert("delete", 1);
            m_mems.touch(at, o);
        }
    }
    return result(0, add ? QStringLiteral("添加成功") : QStringLiteral("删除成功"));
}

// The creator is the asking person, as groups are stored per user. Times go out as doubles, which
// hold milliseconds since 1970 exactly.
QJsonObject DemoOrgApi::groupJson(const MyGroup& g, const DemoPerson& me) const {
    return {{"uuid", g.id},
            {"comp_id", LocalDemoService::companyId()},
            {"name", g.name},
            {"creator_id", me.uuid},
            {"version", g.version},
            {"is_delete", g.deleted ? 1 : 0},
            {"create_date", double(g.created)},
            {"last_up_date", double(g.updated)}};
}

bool DemoOrgApi::handleMyGroups(const HttpTestRequest& req, const DemoPerson& me, QJsonObject& out) {
    if (!req.path.startsWith(kMyGroup))
        return false;
    // A reference to the stored list, created empty on the user's first request, so the edits
    // below take effect in place.
    QList<MyGroup>& groups = m_myGroups[me.uuid];
    const QString rest = req.path.mid(kMyGroup.size());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (rest == QLatin1String("/sync.json")) {
        const int from = req.queryValue("version").toInt();
        int limit = req.queryValue("limit").toInt();
        if (limit <= 0)
            limit = 100;
        QList<MyGroup> changed;
        // Deleted groups are included, flagged by "is_delete", so that clients can drop them.
        for (const MyGroup& g : qAsConst(groups))
            if (g.version > from)
                changed << g;
        // Edits raise versions in place, so the list is not ordered by version. Without sorting, a
        // cut at the limit could skip a group for good: the client would continue from a higher
        // version than the one left out.
        std::sort(changed.begin(), changed.end(),
                  [](const MyGroup& a, const MyGroup& b) { return a.version < b.version; });
        QJsonArray list;
        for (int i = 0; i < changed.size() && i < limit; ++i)
            list.append(groupJson(changed.at(i), me));
        out = result(0, QStringLiteral("同步成功"));
        out.insert("list", list);
        out.insert("continue", changed.size() > limit ? 1 : 0);
        return true;
    }
    if (rest == QLatin1String(".json") && req.method == "POST") {
        MyGroup g;
        // Both counters are shared by all users, so ids are unique across them and one user's
        // versions may have gaps but still rise.
        g.id = QStringLiteral("mg-%1").arg(++m_myGroupSerial);
        g.name = field(req, "name");
        g.members = fields(req, "members");
        g.created = g.updated = now;
        g.version = ++m_myGroupVersion;
        groups.append(g);
        out = result(0, QStringLiteral("创建成功"));
        out.insert("group", groupJson(g, me));
        return true;
    }
    // "/<id>.json" or "/<id>/members.json"
    const bool members = rest.endsWith(QLatin1String("/members.json"));
    // Cuts the leading slash and the ending, 13 characters for "/members.json" or 5 for ".json".
    // "/mg-7/members.json" has 18 characters, and 18 - 1 - 13 = 4 leaves "mg-7".
    const QString id = rest.mid(1, rest.size() - 1 - (members ? 13 : 5));
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const MyGroup& g) { return g.id == id && !g.deleted; });
    // An unknown or already deleted group is still an answered request, hence true with an error
    // in the body.
    if (it == groups.end()) {
        out = result(-1, QStringLiteral("名单不存在"));
        return true;
    }
    if (members && req.method == "GET") {
        QJsonArray list;
        for (const QString& uid : qAsConst(it->members)) {
            const DemoPerson* p = m_service->findById(uid);
            // A member the service does not know stays in the list with an empty name.
            list.append(QJsonObject{{"uuid", uid},
                                    {"nick_name", p ? p->nickName : QString()},
                                    {"status", 0},
                                    {"ico", m_service->headUrl(uid)}});
        }
        out = result(0, QString());
        out.insert("count", list.size());
        out.insert("list", list);
        return true;
    }
    // Here the request names only the members to add or remove, while a POST to the group itself,
    // below, replaces the name and the whole member list.
    if (members) {
        for (const QString& uid : fields(req, "members")) {
            if (req.method == "POST" && !it->members.contains(uid))
                it->members << uid;
            else if (req.method == "DELETE")
                it->members.removeAll(uid);
        }
    } else if (req.method == "POST") {
        it->name = field(req, "name");
        it->members = fields(req, "members");
    } else if (req.method == "DELETE") {
        it->deleted = true;
    }
    // The new version makes the group appear in the next synchronisation. Members are not part of
    // that reply, so clients fetch them separately.
    it->updated = now;
    it->version = ++m_myGroupVersion;
    out = result(0, QStringLiteral("操作成功"));
    if (!members && req.method == "POST")
        out.insert("group", groupJson(*it, me));
    return true;
}

// Returns false, with the reply untouched, when the path belongs to none of the requests here. A
// refusal such as an unknown department still returns true and travels in the "result" of the
// JSON.
bool DemoOrgApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    build();
    QJsonObject body;
    if (req.path == kSync) {
        body = syncPage(req);
    } else if (req.path == kCompMy) {
        body = result(0, QStringLiteral("获取成功"));
        body.insert("list", QJsonArray{QJsonObject{{"uuid", LocalDemoService::companyId()},
                                                   {"full_name", LocalDemoService::companyName()},
                                                   {"name", QStringLiteral("星河协同")},
                                                   {"city", QStringLiteral("杭州")},
                                                   {"member_num", m_service->people().size()},
                                                   {"version", 1},
                                                   {"delete", 0}}});
    } else if (req.path == kAddMember || req.path == kDeleteMember) {
        body = changeMembers(req, req.path == kAddMember);
    } else if (!handleMyGroups(req, me, body)) {
        return false;
    }
    out = HttpTestReply::json(json(body));
    return true;
}
