/*
 * Serves a small mail system with a ready-made mailbox, for the demo service's signed-in users. A
 * letter holds the shared text, addresses and attachments, while a row is one person's copy of it
 * with its own read and delete state; deliver turns a letter into rows. Rows and letters refer to
 * letters and files by list index, which holds because entries are appended and not removed here.
 * Clients follow changes by version number: a changed row or contact must get a fresh one, or the
 * next sync will not report it. Requests enter through handle, and attachment downloads through
 * handleFile.
 */
#include "tests/support/localservice/DemoMailApi.h"

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoAttachFiles.h"
#include "tests/support/msg/ZulTestServer.h"
#include "zul/ZulCommands.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

const QString kInbox = QStringLiteral("/qtask/api/inbox/");
const QString kStatusPath = QStringLiteral("/qtask/api/v2/inbox/mail/change_status.json");
// Lies under kInbox but is answered by handleFile, whereas the status path above lies outside
// kInbox and so needs its own test in handle.
const QString kFilePrefix = QStringLiteral("/qtask/api/inbox/file/");

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The result and msg fields are set last, so they replace fields of the same name in the body.
QByteArray ok(QJsonObject body = QJsonObject(), const QString& msg = QStringLiteral("操作成功")) {
    body.insert(QStringLiteral("result"), 0);
    body.insert(QStringLiteral("msg"), msg);
    return json(body);
}

// A refusal travels as a normal JSON reply; the client tells it from success by the result of -1.
QByteArray refused(const QString& msg) {
    return json(QJsonObject{{QStringLiteral("result"), -1}, {QStringLiteral("msg"), msg}});
}

// A JSON array of texts in a form field; empty for anything else.
QStringList textArray(const QString& field) {
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(field.toUtf8()).array())
        if (v.isString())
            out << v.toString();
    return out;
}

// A number outside the range is moved to the nearest bound, and text that is no number gives the
// fallback. For a limit of 1 to 200 with fallback 50, "500" gives 200, "0" gives 1 and "abc" gives
// 50.
int boundedNumber(const QString& text, int fallback, int low, int high) {
    bool isNumber = false;
    const int v = text.toInt(&isNumber);
    return isNumber ? qBound(low, v, high) : fallback;
}

// The 16 subjects, 5 openings and 7 bodies are picked by the same counter. Their lengths share no
// common factor, so a combination first repeats after 560 letters, well beyond the 112 of the
// regular series.
const char* const kSubjects[] = {
    "本周项目进度汇总",   "下周一评审会议安排", "接口联调问题清单", "测试环境部署说明",
    "客户演示准备事项",   "季度预算调整申请",   "新版本发布计划",   "代码评审意见汇总",
    "培训报名通知",       "需求变更确认",       "服务器巡检报告",   "团建活动投票",
    "出差行程与报销说明", "用户反馈整理",       "安全检查整改通知", "月度工作总结",
};
const char* const kOpenings[] = {
    "各位好：", "大家好：", "你好：", "辛苦了，", "同步一下情况：",
};
const char* const kBodies[] = {
    "本周主要完成了登录模块的改版和消息同步的性能优化，剩余问题已记录在任务中，预计周五前全部关闭。",
    "会议定在三楼东侧会议室，请提前准备好各自模块的进度和风险，每人发言不超过十分钟。",
    "联调中发现三个接口的返回字段与文档不一致，已在附件中逐条列出，请后端同事确认后回复。",
    "测试环境已重新部署，数据库已恢复到上周五的快照，账号和密码与之前相同。",
    "客户希望演示时重点看任务看板和邮件功能，请各负责人在周三前把演示数据准备好。",
    "根据上季度执行情况，市场推广费用需要上调百分之十，详细测算见附件，请审批。",
    "新版本计划下周二晚上发布，发布前需要完成回归测试，发布窗口为晚八点到十点。",
};
const char* const kDocs[] = {"项目周报.docx", "需求说明.docx", "会议纪要.docx", "测试报告.docx",
                             "预算表.docx"};

// The length comes from the array type, so a list can grow without changes here. The index wraps
// round: 17 in the list of 16 subjects gives the second one.
template <size_t N> QString pick(const char* const (&list)[N], int n) {
    return QString::fromUtf8(list[size_t(n) % N]);
}

} // namespace

DemoMailApi::DemoMailApi(LocalDemoService* service) : QObject(service), m_service(service) {
    setObjectName(QStringLiteral("demoMail"));
    // Made when the service starts: its directory is final then, and the mail ends "now".
    connect(service, &LocalDemoService::started, this, [this] {
        // A second start of the service finds letters already there and keeps the mailbox and
        // contacts as they are.
        if (m_letters.isEmpty()) {
            buildMailbox();
            buildContacts();
        }
    });
}

// The handlers hold a bare pointer to the area, which lives as long as the service that is its
// parent.
void DemoMailApi::install(LocalDemoService* service) {
    auto* api = new DemoMailApi(service);
    service->addEndpoints([api](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return api->handle(req, me, out);
    });
    // Downloads are found by the id in the link alone, so the person argument is ignored.
    service->addPublicEndpoints([api](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) {
        return api->handleFile(req, out);
    });
}

QString DemoMailApi::mailDomain() { return QStringLiteral("demo.local"); }

// The name is percent-encoded because it may hold Chinese characters or spaces. It is there for
// the reader of the link; the lookup uses the id before it.
QString DemoMailApi::fileUrl(const File& f) const {
    return m_service->http()->baseUrl() + kFilePrefix + f.id + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(f.name));
}

// The pointer leads into m_files and must not be kept across an append to that list. An unknown id
// gives null.
const DemoMailApi::File* DemoMailApi::fileById(const QString& id) const {
    for (const File& f : m_files)
        if (f.id == id)
            return &f;
    return nullptr;
}

// Stores the letter and returns its index; nobody has it in a box until deliver is called.
// Addresses are kept in the order sender, recipients, copies, blind copies, and rowJson builds
// contact ids from these positions. fileCount asks for generated documents, so send passes 0 and
// attaches the uploaded files itself.
int DemoMailApi::addLetter(const QString& from, const QStringList& to, const QStringList& copy,
                           const QStringList& bcc, const QString& title, const QString& content, qint64 time,
                           int fileCount, int toEveryone) {
    Letter l;
    l.title = title;
    l.content = content;
    l.time = time;
    l.toEveryone = toEveryone;
    l.addresses << Address{from, QStringLiteral("FROM")};
    for (const QString& a : to)
        l.addresses << Address{a, QStringLiteral("TO")};
    for (const QString& a : copy)
        l.addresses << Address{a, QStringLiteral("COPY")};
    for (const QString& a : bcc)
        l.addresses << Address{a, QStringLiteral("BCC")};
    for (int i = 0; i < fileCount; ++i) {
        // The list size is still the index of the letter being made. Letter 12 with two files
        // takes entries 2 and 3 of the five names.
        const QString name = pick(kDocs, m_letters.size() + i);
        m_files << File{QStringLiteral("mf-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)), name,
                        DemoAttachFiles::document(name)};
        l.files << m_files.size() - 1;
    }
    m_letters << l;
    return m_letters.size() - 1;
}

// Makes the sender's row first, already read, and then an unread one for each person whose address
// the letter names. Addresses are compared without regard to case, and those that belong to nobody
// here get no row. Returns the indexes of the new rows. A sender who also writes to himself gets
// both a sent and a received row.
QList<int> DemoMailApi::deliver(int letter, const QString& fromUserId) {
    QList<int> rows;
    const auto add = [&](const QString& owner, bool sent) {
        Row r;
        // The number is padded to four digits, so row 7 becomes "dm-0007"; longer numbers are kept
        // whole.
        r.uuid = QStringLiteral("dm-%1").arg(m_nextRow++, 4, 10, QLatin1Char('0'));
        r.owner = owner;
        r.letter = letter;
        r.sent = sent;
        r.read = sent;
        r.version = m_nextVersion++;
        m_rows << r;
        rows << m_rows.size() - 1;
    };
    // An empty id means mail from outside, which has no sent copy.
    if (!fromUserId.isEmpty())
        add(fromUserId, true);
    // Someone named both as recipient and in copy still gets one row.
    QStringList reached;
    for (const Address& a : m_letters.at(letter).addresses) {
        if (a.type == QLatin1String("FROM"))
            continue;
        for (const DemoPerson& p : m_service->people())
            if (p.email.compare(a.contact, Qt::CaseInsensitive) == 0 && !reached.contains(p.uuid)) {
                reached << p.uuid;
                add(p.uuid, false);
            }
    }
    return rows;
}

// Fills the boxes from the first four people; with fewer than four the mailbox stays empty. Times
// are counted back from the moment of the call, so the newest mail always looks fresh.
void DemoMailApi::buildMailbox() {
    const QList<DemoPerson>& people = m_service->people();
    if (people.size() < 4)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 hour = 3600 * 1000;
    int n = 0;
    // Four letters a working day for four weeks, oldest first so that versions follow time.
    for (int day = 27; day >= 0; --day) {
        for (int k = 3; k >= 0; --k, ++n) {
            // The offsets 0 to 3 modulo 4 give four different people, so nobody writes to himself
            // or is named twice. For day 27 and k 3 the sender is person 2, the recipient person 3
            // and the copy goes to person 1.
            const DemoPerson& from = people.at((day + k) % 4);
            const DemoPerson& to = people.at((day + k + 1) % 4);
            QStringList toList{to.email};
            if (n % 2)
                toList << people.at((day + k + 2) % 4).email;
            QStringList copy;
            if (n % 3 == 0)
                copy << people.at((day + k + 3) % 4).email;
            const QString content = QStringLiteral("<p>%1</p><p>%2</p><p>%3</p>")
                                        .arg(pick(kOpenings, n), pick(kBodies, n), from.nickName);
            // Letters of a day lie two hours apart, and the shift of up to six minutes is too
            // small to change their order. The last one, with day 0, k 0 and n 111, is 16 minutes
            // old.
            const qint64 time = now - day * 24 * hour - k * 2 * hour - 10 * 60 * 1000 - (n % 7) * 60 * 1000;
            // One letter in five has attachments, with their number going round from one to three:
            // n 2 has one, n 7 two, n 12 three and n 17 one again.
            const int letter = addLetter(from.email, toList, copy, {}, pick(kSubjects, n), content, time,
                                         n % 5 == 2 ? 1 + (n / 5) % 3 : 0);
            deliver(letter, from.uuid);
        }
        if (day == 9) {
            // A blind copy: liuyang does not see that lina reads along.
            const qint64 t = now - day * 24 * hour - 5 * hour;
            // The blind copy gives its reader a row like any other recipient; rowJson is what
            // hides the address from the rest.
            deliver(
                addLetter(people.at(0).email, {people.at(3).email}, {}, {people.at(1).email},
                          QStringLiteral("市场部年度考核结果（保密）"),
                          QStringLiteral("<p>刘洋：</p><p>年度考核结果已确定，详见面谈安排。</p><p>张伟</p>"),
                          t, 0),
                people.at(0).uuid);
        }
        if (day == 6) {
            // A separate delivery: every recipient gets a mail of their own.
            const qint64 t = now - day * 24 * hour - 3 * hour;
            // The last two arguments ask for one generated attachment and set the mark that
            // rowJson reports as the status.
            deliver(
                addLetter(
                    people.at(0).email, {people.at(1).email, people.at(2).email, people.at(3).email}, {}, {},
                    QStringLiteral("国庆假期安排通知"),
                    QStringLiteral("<p>各位同事：</p><p>十月一日至七日放假，八日正常上班。</p><p>张伟</p>"),
                    t, 1, 1),
                people.at(0).uuid);
        }
        if (day == 1) {
            // From outside: one of lina's external contacts.
            const qint64 t = now - day * 24 * hour - 4 * hour;
            // The sender has no account, so the user id is empty and just the recipient gets a
            // row.
            deliver(
                addLetter(QStringLiteral("chen.jing@partner.example.com"), {people.at(1).email}, {}, {},
                          QStringLiteral("合作方案初稿"),
                          QStringLiteral("<p>李经理您好：</p><p>附上合作方案初稿，请您审阅。</p><p>陈静</p>"),
                          t, 1),
                QString());
        }
    }
    // Every box has mail: older mail is read, some of it went to the dustbin or the deleted box;
    // the last two days are still unread.
    QHash<QString, int> seen;
    // Rows are counted separately for each owner and for sent and received mail, so the patterns
    // below spread over every box instead of over the whole list.
    for (Row& r : m_rows) {
        const int i = seen[r.owner + (r.sent ? QStringLiteral("|s") : QStringLiteral("|r"))]++;
        const bool recent = m_letters.at(r.letter).time > now - 2 * 24 * hour;
        if (r.sent || !recent)
            r.read = true;
        else
            r.read = false;
        if (recent)
            continue;
        // The remainders pick scattered rows: received mail 5, 16 and 27 of a box goes to state 1,
        // and 8 and 25 to state 2. The first matching test wins. No new versions are given, as
        // this is still part of the starting state.
        if (!r.sent && i % 11 == 5)
            r.deleteState = 1;
        else if (!r.sent && i % 17 == 8)
            r.deleteState = 2;
        else if (r.sent && i % 13 == 6)
            r.deleteState = 1;
        else if (r.sent && i % 9 == 4)
            r.deleteState = 2;
    }
}

// Contacts belong to one owner and are counted by a version series of their own, apart from that
// of the mail.
void DemoMailApi::buildContacts() {
    const QString lina = QStringLiteral("u-0002");
    const struct {
        const char* name;
        const char* address;
        const char* tel;
    } contacts[] = {
        {"陈静", "chen.jing@partner.example.com", "0571-86001234"},
        {"赵磊", "zhao.lei@supplier.example.com", "13900001111"},
        {"Zoe Martin", "zoe.martin@example.org", "+44 20 7946 0000"},
    };
    for (const auto& c : contacts) {
        Contact contact;
        // These ids come from the version counter, while saveContact uses random ones for contacts
        // added later.
        contact.uuid = QStringLiteral("ec-%1").arg(m_nextContactVersion);
        contact.owner = lina;
        contact.nickName = QString::fromUtf8(c.name);
        contact.address = QString::fromLatin1(c.address);
        contact.tel = QString::fromLatin1(c.tel);
        contact.version = m_nextContactVersion++;
        m_contacts << contact;
    }
}

// Returns copies, including rows deleted for good, so changing them has no effect on the mailbox.
QList<DemoMailApi::Row> DemoMailApi::rowsOf(const QString& userId) const {
    QList<Row> out;
    for (const Row& r : m_rows)
        if (r.owner == userId)
            out << r;
    return out;
}

// Deleted contacts are included too; their status of 1 tells them apart.
QList<DemoMailApi::Contact> DemoMailApi::contactsOf(const QString& userId) const {
    QList<Contact> out;
    for (const Contact& c : m_contacts)
        if (c.owner == userId)
            out << c;
    return out;
}

// The owner is part of the search, so the id of someone else's mail is treated as unknown. The
// pointer leads into m_rows and is good until a row is appended.
DemoMailApi::Row* DemoMailApi::rowOf(const QString& owner, const QString& uuid) {
    for (Row& r : m_rows)
        if (r.owner == owner && r.uuid == uuid)
            return &r;
    return nullptr;
}

// Call this after changing a row. The new number is higher than all given before, so the row
// counts as changed for every client and moves to the end of the sync order.
void DemoMailApi::touch(Row& row) { row.version = m_nextVersion++; }

// Joins the shared letter with one person's state. The owner's address is looked up first because
// it decides whether a blind copy may be shown.
QJsonObject DemoMailApi::rowJson(const Row& row) const {
    const Letter& l = m_letters.at(row.letter);
    QString ownAddress;
    for (const DemoPerson& p : m_service->people())
        if (p.uuid == row.owner)
            ownAddress = p.email;
    QJsonArray contacts;
    // The position in the full address list goes into the id, so ids stay the same for all
    // readers. If the blind copy at position 2 of letter 5 is left out, the others still see
    // mc-5-0 and mc-5-1.
    for (int i = 0; i < l.addresses.size(); ++i) {
        const Address& a = l.addresses.at(i);
        // A blind copy is the sender's and its own recipient's to know.
        if (a.type == QLatin1String("BCC") && !row.sent &&
            a.contact.compare(ownAddress, Qt::CaseInsensitive) != 0)
            continue;
        contacts.append(
            QJsonObject{{QStringLiteral("uuid"), QStringLiteral("mc-%1-%2").arg(row.letter).arg(i)},
                        {QStringLiteral("contact"), a.contact},
                        {QStringLiteral("type"), a.type},
                        {QStringLiteral("status"), 0}});
    }
    QJsonArray files;
    for (int index : l.files) {
        const File& f = m_files.at(index);
        files.append(QJsonObject{{QStringLiteral("uuid"), f.id},
                                 {QStringLiteral("name"), f.name},
                                 {QStringLiteral("url"), fileUrl(f)},
                                 {QStringLiteral("size"), f.data.size()}});
    }
    // Version and time are passed as doubles, the number type of JSON values here; whole numbers
    // stay exact up to 2 to the power of 53.
    return QJsonObject{{QStringLiteral("user_id"), row.owner},
                       {QStringLiteral("uuid"), row.uuid},
                       {QStringLiteral("title"), l.title},
                       {QStringLiteral("content"), l.content},
                       {QStringLiteral("version"), double(row.version)},
                       {QStringLiteral("status"), l.toEveryone},
                       {QStringLiteral("receive_date"), double(l.time)},
                       {QStringLiteral("type"), row.sent ? 0 : 1},
                       {QStringLiteral("is_read"), row.read ? 1 : 0},
                       {QStringLiteral("is_delete"), row.deleteState},
                       {QStringLiteral("files"), files},
                       {QStringLiteral("contacts"), contacts}};
}

// Picks the method by path and returns false, with the reply untouched, when the path is not one
// of its own. Refusals still return true, since the request has been answered.
bool DemoMailApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    const QString& path = req.path;
    if (path == kStatusPath) {
        out = HttpTestReply::json(changeStatus(req, me));
        return true;
    }
    if (!path.startsWith(kInbox))
        return false;
    const QString rest = path.mid(kInbox.size());
    QByteArray body;
    if (rest == QLatin1String("mail/sync.json")) {
        body = sync(req, me);
    } else if (rest == QLatin1String("read.json")) {
        body = markRead(req, me, false);
    } else if (rest == QLatin1String("read_batch.json")) {
        body = markRead(req, me, true);
    } else if (rest == QLatin1String("send_service.json")) {
        body = send(req, me);
    } else if (rest == QLatin1String("user/contact_list.json")) {
        body = contactList(req, me);
    } else if (rest == QLatin1String("user/add_contact.json")) {
        // The empty id asks saveContact for a new contact.
        body = saveContact(req, me, QString());
    } else if (rest.startsWith(QLatin1String("user/update_contact/")) &&
               rest.endsWith(QLatin1String(".json"))) {
        // The prefix has 20 characters and ".json" has 5, hence 20 and 25. In the branch for
        // deletion the prefix has 17, so "user/del_contact/ec-1.json" with its 26 characters
        // leaves the 4 of "ec-1".
        body = saveContact(req, me, rest.mid(20, rest.size() - 25));
    } else if (rest.startsWith(QLatin1String("user/del_contact/")) && rest.endsWith(QLatin1String(".json"))) {
        body = req.method == "DELETE" ? deleteContact(me, rest.mid(17, rest.size() - 22))
                                      : refused(QStringLiteral("请求方式错误"));
    } else if (rest.endsWith(QLatin1String("/detail.json"))) {
        // Here the id comes first and the fixed ending of 12 characters is cut off.
        body = detail(rest.left(rest.size() - 12), me);
    } else {
        return false;
    }
    out = HttpTestReply::json(body);
    return true;
}

bool DemoMailApi::handleFile(const HttpTestRequest& req, HttpTestReply& out) const {
    if (!req.path.startsWith(kFilePrefix))
        return false;
    // The id ends at the first slash, so "mf-1/report.docx" looks up "mf-1" and the name plays no
    // part.
    const File* f = fileById(req.path.mid(kFilePrefix.size()).section(QLatin1Char('/'), 0, 0));
    if (!f) {
        out.status = 404;
        out.body = "not found";
        // A missing file is answered here with 404; true keeps it from being taken for a path of
        // some other area.
        return true;
    }
    out.status = 200;
    out.body = f->data;
    out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    return true;
}

// Returns the caller's rows that are newer than client_version, or all of them if that is missing
// or not a number. Rows deleted for good are included, as a client learns of the deletion this
// way.
QByteArray DemoMailApi::sync(const HttpTestRequest& req, const DemoPerson& me) const {
    bool isNumber = false;
    const qint64 above = req.queryValue(QStringLiteral("client_version")).toLongLong(&isNumber);
    const int limit = boundedNumber(req.queryValue(QStringLiteral("limit")), 50, 1, 200);
    QList<const Row*> changed;
    for (const Row& r : m_rows)
        if (r.owner == me.uuid && (!isNumber || r.version > above))
            changed << &r;
    // The order matters when the list is cut at the limit: the client can go on from the last
    // version it got without missing a row. List order would not do, as touch gives old rows new
    // numbers.
    std::sort(changed.begin(), changed.end(),
              [](const Row* a, const Row* b) { return a->version < b->version; });
    QJsonArray list;
    for (int i = 0; i < changed.size() && i < limit; ++i)
        list.append(rowJson(*changed.at(i)));
    // The total counts everything newer than the client's version, not just this page. With 120
    // changed rows and a limit of 50, the pages hold 50, 50 and 20, and "continue" is the text
    // "true" for the first two.
    return ok(QJsonObject{{QStringLiteral("total"), changed.size()},
                          {QStringLiteral("continue"),
                           changed.size() > limit ? QStringLiteral("true") : QStringLiteral("false")},
                          {QStringLiteral("list"), list}});
}

// Moves mails between the states 0 normal, 1 dustbin, 2 deleted box and 3 deleted for good. An
// unknown type is refused before any row is changed. After that each id is handled on its own:
// those that cannot be changed are listed in the reply and the others still take effect.
QByteArray DemoMailApi::changeStatus(const HttpTestRequest& req, const DemoPerson& me) {
    const QString type = req.formValue(QStringLiteral("type"));
    int state = -1;
    if (type == QLatin1String("delMail"))
        state = 2;
    else if (type == QLatin1String("completeDelMail"))
        state = 3;
    else if (type == QLatin1String("rubMail"))
        state = 1;
    else if (type == QLatin1String("recover"))
        state = 0;
    if (state < 0)
        return refused(QStringLiteral("操作类型错误"));
    QJsonArray failed;
    for (const QString& id : textArray(req.formValue(QStringLiteral("mail_id")))) {
        Row* r = rowOf(me.uuid, id);
        // A mail deleted for good stays so only to tell the other clients at their next sync.
        if (!r || r->deleteState == 3) {
            failed.append(id);
            continue;
        }
        r->deleteState = state;
        touch(*r);
    }
    return ok(QJsonObject{{QStringLiteral("update_error_mail"), failed}});
}

// Marks either all received mail or the listed ids. Just the rows that were unread get a new
// version, so repeating the request causes no further sync traffic. Unknown ids are passed over
// without an error.
QByteArray DemoMailApi::markRead(const HttpTestRequest& req, const DemoPerson& me, bool all) {
    if (all) {
        if (req.formValue(QStringLiteral("mail_type")) != QLatin1String("receive"))
            return refused(QStringLiteral("参数错误"));
        for (Row& r : m_rows)
            if (r.owner == me.uuid && !r.sent && !r.read) {
                r.read = true;
                touch(r);
            }
        return ok();
    }
    for (const QString& id : textArray(req.formValue(QStringLiteral("mail_id")))) {
        Row* r = rowOf(me.uuid, id);
        if (r && !r->read) {
            r->read = true;
            touch(*r);
        }
    }
    return ok();
}

// Mail in the dustbin or the deleted box can still be opened; mail deleted for good is reported as
// missing, the same as an unknown id.
QByteArray DemoMailApi::detail(const QString& uuid, const DemoPerson& me) const {
    for (const Row& r : m_rows)
        if (r.owner == me.uuid && r.uuid == uuid && r.deleteState != 3)
            return ok(QJsonObject{{QStringLiteral("mail"), rowJson(r)}});
    return refused(QStringLiteral("邮件不存在"));
}

QByteArray DemoMailApi::contactList(const HttpTestRequest& req, const DemoPerson& me) const {
    // The fallback of -1 lies below every version, so a client without one gets the full list.
    const int above = boundedNumber(req.queryValue(QStringLiteral("version")), -1, -1, 1 << 30);
    const int limit = boundedNumber(req.queryValue(QStringLiteral("limit")), 50, 1, 200);
    QList<Contact> changed;
    for (const Contact& c : m_contacts)
        if (c.owner == me.uuid && c.version > above)
            changed << c;
    // Sorted before the cut for the same reason as in sync. An edited contact keeps its place in
    // m_contacts but has a newer version.
    std::sort(changed.begin(), changed.end(),
              [](const Contact& a, const Contact& b) { return a.version < b.version; });
    QJsonArray list;
    for (int i = 0; i < changed.size() && i < limit; ++i) {
        const Contact& c = changed.at(i);
        list.append(QJsonObject{{QStringLiteral("uuid"), c.uuid},
                                {QStringLiteral("address"), c.address},
                                {QStringLiteral("tel"), c.tel},
                                {QStringLiteral("nick_name"), c.nickName},
                                {QStringLiteral("version"), c.version},
                                {QStringLiteral("status"), c.status}});
    }
    return ok(QJsonObject{{QStringLiteral("list"), list}});
}

// Adds a contact when uuid is empty and otherwise changes an existing one. The address is checked
// first, so a refused request leaves no half-filled contact behind.
QByteArray DemoMailApi::saveContact(const HttpTestRequest& req, const DemoPerson& me, const QString& uuid) {
    const QString address = req.formValue(QStringLiteral("address")).trimmed();
    if (address.isEmpty() || !address.contains(QLatin1Char('@')))
        return refused(QStringLiteral("请输入正确的邮箱地址"));
    Contact* contact = nullptr;
    if (uuid.isEmpty()) {
        Contact c;
        c.uuid = QStringLiteral("ec-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
        c.owner = me.uuid;
        m_contacts << c;
        // The pointer into the list holds because nothing is appended between here and the reply.
        contact = &m_contacts.last();
    } else {
        // A deleted contact has status 1 and is not found, so it cannot be brought back by an
        // update.
        for (Contact& c : m_contacts)
            if (c.owner == me.uuid && c.uuid == uuid && c.status == 0)
                contact = &c;
        if (!contact)
            return refused(QStringLiteral("联系人不存在"));
    }
    // All three fields are replaced by what the form gives, and the new version makes contactList
    // report the change.
    contact->address = address;
    contact->tel = req.formValue(QStringLiteral("tel"));
    contact->nickName = req.formValue(QStringLiteral("nick_name"));
    contact->version = m_nextContactVersion++;
    return ok(
        QJsonObject{{QStringLiteral("contact"), QJsonObject{{QStringLiteral("uuid"), contact->uuid},
                                                            {QStringLiteral("address"), contact->address},
                                                            {QStringLiteral("tel"), contact->tel},
                                                            {QStringLiteral("nick_name"), contact->nickName},
                                                            {QStringLiteral("version"), contact->version},
                                                            {QStringLiteral("status"), 0}}}});
}

// The entry stays in the list with status 1 and a new version, so other clients hear of the
// deletion from contactList. Deleting it a second time is refused.
QByteArray DemoMailApi::deleteContact(const DemoPerson& me, const QString& uuid) {
    for (Contact& c : m_contacts)
        if (c.owner == me.uuid && c.uuid == uuid && c.status == 0) {
            c.status = 1;
            c.version = m_nextContactVersion++;
            return ok();
        }
    return refused(QStringLiteral("联系人不存在"));
}

// Builds a letter from the form parts, stores it and delivers it. Address parts may be repeated,
// one address in each, while a repeated title or content replaces the one before. Addresses
// without an account are accepted and simply reach nobody.
QByteArray DemoMailApi::send(const HttpTestRequest& req, const DemoPerson& me) {
    QString title;
    QString content;
    QStringList to;
    QStringList copy;
    QStringList bcc;
    bool toEveryone = false;
    QList<File> files;
    QList<int> known;
    // New uploads are held in a local list until the request is accepted. A file_id instead names
    // a file already stored, which the letter shares by index without a copy; unknown ids are
    // ignored.
    for (const HttpTestPart& p : req.parts) {
        const QString value = QString::fromUtf8(p.data);
        if (p.name == QLatin1String("title"))
            title = value;
        else if (p.name == QLatin1String("content"))
            content = value;
        else if (p.name == QLatin1String("to"))
            to << value.trimmed();
        else if (p.name == QLatin1String("copy"))
            copy << value.trimmed();
        else if (p.name == QLatin1String("bcc"))
            bcc << value.trimmed();
        else if (p.name == QLatin1String("type"))
            toEveryone = value == QLatin1String("to_everyone");
        else if (p.name == QLatin1String("file") && !p.fileName.isEmpty())
            files << File{QStringLiteral("mf-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                          p.fileName, p.data};
        else if (p.name == QLatin1String("file_id"))
            for (int i = 0; i < m_files.size(); ++i)
                if (m_files.at(i).id == value)
                    known << i;
    }
    // Parts that were empty or held just spaces must go before the check below, or they would
    // count as recipients.
    to.removeAll(QString());
    copy.removeAll(QString());
    bcc.removeAll(QString());
    if (to.isEmpty() && copy.isEmpty() && bcc.isEmpty())
        return refused(QStringLiteral("请填写收件人"));
    const int letter = addLetter(me.email, to, copy, bcc, title, content, QDateTime::currentMSecsSinceEpoch(),
                                 0, toEveryone ? 1 : 0);
    // The letter's attachments are completed before deliver and the notices, so whoever reacts to
    // a notice finds them in place.
    for (const File& f : files) {
        m_files << f;
        m_letters[letter].files << m_files.size() - 1;
    }
    m_letters[letter].files << known;
    // The sender's own row is among the results and is skipped. The push counter is raised once
    // for each notice, and push_id reads the same number because the values in a braced list are
    // evaluated from left to right.
    for (int index : deliver(letter, me.uuid)) {
        const Row& r = m_rows.at(index);
        if (r.sent)
            continue;
        // Online recipients hear of it at once; the others find it at their next sync.
        m_service->msg()->sendTo(r.owner, ZulCmd::EMailPushNotify,
                                 {QStringLiteral("MailPushNotify"),
                                  {{QStringLiteral("id"), ++m_pushId},
                                   {QStringLiteral("mail_id"), r.uuid},
                                   {QStringLiteral("summary"), title},
                                   {QStringLiteral("from"), me.email},
                                   {QStringLiteral("push_id"), QStringLiteral("mail-push-%1").arg(m_pushId)},
                                   {QStringLiteral("descrip"), QStringLiteral("新邮件")},
                                   {QStringLiteral("operation"), QStringLiteral("create")}}});
    }
    return ok(QJsonObject(), QStringLiteral("发送成功"));
}
