// Feeds arbitrary bytes through the organisation reply readers: synchronisation pages, the
// company list and the self-built group replies. Raw bytes seldom form JSON, so the bytes also
// drive a small generator that builds replies from the keys the readers use.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "FuzzJsonGen.h"
#include "org/OrgReplies.h"

namespace {
// The key names given to the generator, so that built replies hit the lookups that random bytes
// would miss. "list" and "group" must stay, since readAll opens these two itself to reach the
// group readers. A list at namespace scope keeps its array for the whole run, so each input can
// use it again.
const std::initializer_list<const char*> kKeys = {"result",
                                                  "msg",
                                                  "continue",
                                                  "dept_list",
                                                  "dept_user_rel_list",
                                                  "user_list",
                                                  "user_rel_list",
                                                  "list",
                                                  "uuid",
                                                  "parent_uuid",
                                                  "name",
                                                  "delete",
                                                  "version",
                                                  "user_id",
                                                  "dept_id",
                                                  "is_main",
                                                  "id",
                                                  "nick_name",
                                                  "sex",
                                                  "email",
                                                  "f_email",
                                                  "mobile",
                                                  "phone",
                                                  "job_name",
                                                  "ico",
                                                  "signature",
                                                  "summary",
                                                  "job_num",
                                                  "status",
                                                  "birthday",
                                                  "hire_date",
                                                  "install_mobile",
                                                  "source_uid",
                                                  "target_uid",
                                                  "create_date",
                                                  "last_up_date",
                                                  "full_name",
                                                  "member_num",
                                                  "comp_id",
                                                  "creator_id",
                                                  "is_delete",
                                                  "count",
                                                  "group"};

// Runs one reply through the readers, for both the raw and the built input. Apart from the version
// check the results are dropped: those readers only have to get through the bytes without a crash.
void readAll(const QByteArray& bytes) {
    OrgSyncData data;
    bool ok = false;
    QString msg;
    // ok and msg are not looked at, because the rule on the versions below must hold for a refused
    // page too. data is new on each call, so no maximum carries over from an earlier reply.
    OrgReplies::readOrgSyncPage(bytes, data, ok, msg);
    // Running maxima never fall below the start.
    if (data.deptVersion < -1 || data.personVersion < -1 || data.deptMemVersion < -1 ||
        data.userRelVersion < -1)
        __builtin_trap();
    CompanyInfo company;
    OrgReplies::readFirstCompany(bytes, company, nullptr);
    // Bytes that are not JSON, or whose top level is an array, give an empty object here. The
    // group readers below then run on no keys at all, and the loop has no rounds.
    const QJsonObject obj = QJsonDocument::fromJson(bytes).object();
    OrgReplies::readMyGroupEnvelope(obj, msg);
    // A missing "group", or one that is not an object, turns into an empty object, so this reader
    // is called for every input.
    OrgReplies::readMyGroup(obj.value(QLatin1String("group")).toObject());
    // An entry does not say whether it is a group or a member, so each goes through both readers.
    // For "list":[1,{}] both entries arrive as empty objects, the number because toObject() finds
    // no object in it.
    for (const QJsonValue& v : obj.value(QLatin1String("list")).toArray()) {
        OrgReplies::readMyGroup(v.toObject());
        OrgReplies::readMyGroupMember(v.toObject());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // QByteArray copies the input, so the readers never hold the fuzzer's own buffer.
    readAll(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FuzzJsonGen gen(data, size, kKeys);
    // The readers take bytes, so the built object is written out as JSON text and parsed again,
    // the same path as the raw input.
    readAll(QJsonDocument(gen.object(3)).toJson(QJsonDocument::Compact));
    return 0;
}
