/*
 * Turns the task API's JSON objects into task, comment, tag and history records, key by key
 * through the JsonValue conversions. Keys shared by two record types are read by a template, which
 * needs the same member names in both. People and files sit in a nested "rel" object:
 * parseTaskUser reads it into a temporary TaskUserInfo, and the caller copies the parts its record
 * has. Lists filled directly from an object are appended to, so callers should pass a fresh
 * record.
 */
#include "api/JsonTaskParsers.h"

#include <QJsonArray>

#include "api/JsonValues.h"

using namespace JsonValue;

namespace {

QJsonArray arrayOf(const QJsonObject& o, const char* key) { return at(o, key).toArray(); }

QJsonObject objectOf(const QJsonObject& o, const char* key) { return at(o, key).toObject(); }

// First element of a people array: (uuid, nick_name); false for an empty or missing array.
bool firstPerson(const QJsonObject& o, const char* key, QString& id, QString& name) {
    // A value that is no array reads as an empty one, so id and name then keep what they held.
    const QJsonArray a = arrayOf(o, key);
    if (a.isEmpty())
        return false;
    // A first element that is no object reads as an empty one: id and name become "" and the
    // result is still true.
    const QJsonObject p = a.first().toObject();
    id = text(at(p, "uuid"));
    name = text(at(p, "nick_name"));
    return true;
}

// The map is keyed by uuid, so a person listed twice counts once and the later name wins. Entries
// without a uuid share the key "".
void fillPeople(const QJsonObject& o, const char* key, QHash<QString, QString>& map) {
    for (const QJsonValue& v : arrayOf(o, key)) {
        const QJsonObject p = v.toObject();
        map.insert(text(at(p, "uuid")), text(at(p, "nick_name")));
    }
}

TaskAttachInfo parseAttach(const QJsonObject& f) {
    TaskAttachInfo a;
    a.uuid = text(at(f, "uuid"));
    a.name = text(at(f, "name"));
    a.expand = text(at(f, "expand"));
    // Read as 64 bits: wholeNumber would turn a size of 5000000000 into 0.
    a.size = longNumber(at(f, "size"));
    a.url = text(at(f, "url"));
    a.checkNum = text(at(f, "check_num"));
    a.summary = text(at(f, "summary"));
    // The creator is nested in the file's own "rel". Without one creatorId keeps its default, as a
    // missing "rel" reads as an empty object and then as an empty array.
    const QJsonArray creator = arrayOf(objectOf(f, "rel"), "creator");
    if (!creator.isEmpty())
        a.creatorId = text(at(creator.first().toObject(), "uuid"));
    a.deleted = flag(at(f, "delete"));
    // A null date leaves the field as it was, but a missing key is undefined rather than null and
    // sets 1970.
    date(at(f, "create_date"), a.createDate);
    date(at(f, "last_up_date"), a.lastUpDate);
    a.version = wholeNumber(at(f, "version"));
    return a;
}

CmmtLikedUser parseLikedUser(const QJsonObject& u) {
    CmmtLikedUser l;
    l.uuid = text(at(u, "uuid"));
    l.ico = text(at(u, "ico"));
    l.sex = wholeNumber(at(u, "sex"));
    l.nickName = text(at(u, "nick_name"));
    return l;
}

// The keys a full and a last comment share.
template <typename Cmmt> void fillCommentCommon(const QJsonObject& o, Cmmt& c) {
    c.uuid = text(at(o, "uuid"));
    c.subjectId = text(at(o, "subject_id"));
    c.name = text(at(o, "name"));
    c.content = text(at(o, "content"));
    date(at(o, "create_date"), c.createDate);
    date(at(o, "last_up_date"), c.lastUpDate);
    // Servers send 0 or 1 here; by flag's rule the literal true would leave the comment undeleted.
    c.deleted = flag(at(o, "delete"));
    c.version = wholeNumber(at(o, "version"));
    c.summary = text(at(o, "summary"));
    c.liked = flag(at(o, "liked"));
    c.likedNum = wholeNumber(at(o, "liked_num"));
    // Appended without clearing: filling the same record twice lists each liker twice.
    for (const QJsonValue& v : arrayOf(o, "liked_user"))
        c.likedUsers.append(parseLikedUser(v.toObject()));
}

// The keys a list task and a detail task share.
template <typename Task> void fillTaskCommon(const QJsonObject& o, Task& t) {
    t.uuid = text(at(o, "uuid"));
    t.showId = text(at(o, "show_id"));
    t.name = text(at(o, "name"));
    t.summary = text(at(o, "summary"));
    t.groupType = wholeNumber(at(o, "group_type"));
    t.compId = text(at(o, "comp_id"));
    t.priority = wholeNumber(at(o, "priority"));
    t.parentUuid = text(at(o, "parent_uuid"));
    date(at(o, "plan_start_date"), t.planStartDate);
    // Unlike the start date above, a missing, zero or impossible end date leaves the field
    // unchanged, so a task without a deadline does not get one in 1970.
    endDate(at(o, "plan_end_date"), t.planEndDate);
    t.lifecycle = longNumber(at(o, "lifecycle"));
    t.cronExpression = text(at(o, "cron_expression"));
    t.modifyFrom = text(at(o, "modify_from"));
    t.modifyTo = text(at(o, "modify_to"));
    t.lockStatus = wholeNumber(at(o, "lock_status"));
    date(at(o, "create_date"), t.createDate);
    date(at(o, "last_up_date"), t.lastUpDate);
    date(at(o, "last_opt_date"), t.lastOptDate);
    date(at(o, "real_start_date"), t.realStartDate);
    date(at(o, "real_end_date"), t.realEndDate);
    t.status = text(at(o, "status"));
    // Truncated instead of read by wholeNumber, which gives 0 for any fraction: 66.7 becomes 66
    // here.
    t.progressPercent = truncatedNumber(at(o, "progress_percent"));
    t.deleted = flag(at(o, "delete"));
    t.version = wholeNumber(at(o, "version"));
    // The four counters are expected as strings: "12" gives 12, while the bare number 12 gives 0.
    t.fileNum = counterText(at(o, "file_num"));
    t.memberSize = counterText(at(o, "member_size"));
    t.commentTimes = counterText(at(o, "comment_times"));
    t.childNum = counterText(at(o, "child_num"));
    t.newStatus = flag(at(o, "new_status"));
    t.newComment = flag(at(o, "new_comment"));
    t.projectId = text(at(o, "project_id"));
    t.kpiId = text(at(o, "kpi_id"));
    t.crmId = text(at(o, "crm_id"));
    t.liked = flag(at(o, "liked"));
    t.likedNum = wholeNumber(at(o, "liked_num"));
}
} // namespace

bool JsonTaskUser::parseTaskUser(const QJsonObject& rel, TaskUserInfo& info) const {
    if (rel.isEmpty())
        return false;
    // The result is ignored on purpose of the defaults: with no manager listed, the id and name
    // stay as the caller passed them, and the other keys are still read.
    firstPerson(rel, "manager", info.managerId, info.managerName);
    fillPeople(rel, "partner", info.partners);
    fillPeople(rel, "follower", info.followers);
    firstPerson(rel, "creator", info.creatorId, info.creatorName);
    // Every element adds a record, even one that is no object, so the list's size equals the
    // array's length when it started empty.
    for (const QJsonValue& v : arrayOf(rel, "attach_file"))
        info.attachments.append(parseAttach(v.toObject()));
    return true;
}

bool JsonComment::parseComment(const QJsonObject& obj, TaskCmmtInfo& info) const {
    if (obj.isEmpty())
        return false;
    fillCommentCommon(obj, info);
    // A fresh record for each call, since parseTaskUser adds to its lists; people or files of an
    // earlier comment cannot mix in.
    TaskUserInfo rel;
    if (JsonTaskUser().parseTaskUser(objectOf(obj, "rel"), rel)) {
        info.creatorId = rel.creatorId;
        info.creatorName = rel.creatorName;
        // Replaces the list instead of adding to it, so parsing into a used record does not double
        // the files.
        info.attachments = rel.attachments;
    }
    // Counted after the copy and outside the branch, so the number matches the list even when
    // "rel" is missing or empty.
    info.attachNum = info.attachments.size();
    return true;
}

bool JsonComment::parseLastComment(const QJsonObject& obj, TaskLastCmmtInfo& info) const {
    if (obj.isEmpty())
        return false;
    fillCommentCommon(obj, info);
    TaskUserInfo rel;
    if (JsonTaskUser().parseTaskUser(objectOf(obj, "rel"), rel)) {
        info.creatorId = rel.creatorId;
        info.creatorName = rel.creatorName;
    }
    // This record gets only the number of files. Without a "rel" the temporary list is empty and
    // the number is 0.
    info.attachNum = rel.attachments.size();
    return true;
}

bool JsonTaskHistory::parseHistory(const QJsonObject& obj, TaskHistoryInfo& info) const {
    if (obj.isEmpty())
        return false;
    info.uuid = text(at(obj, "uuid"));
    info.subjectId = text(at(obj, "subject_id"));
    info.creatorId = text(at(obj, "creator_id"));
    // No null test here: a null date reads as 1970 like a missing one.
    info.lastUpDate = instant(at(obj, "last_up_date"));
    // Set on each call, with 1970 as the fallback, whereas the date() used for the other records
    // can leave an old value standing.
    info.createDate = instant(at(obj, "create_date"));
    info.deleted = flag(at(obj, "delete"));
    info.content = text(at(obj, "content"));
    info.version = wholeNumber(at(obj, "version"));
    return true;
}

bool JsonTaskTag::parseTag(const QJsonObject& obj, TaskTagInfo& info) const {
    if (obj.isEmpty())
        return false;
    info.uuid = text(at(obj, "uuid"));
    info.name = text(at(obj, "name"));
    info.type = text(at(obj, "type"));
    // This key is in camel case, unlike "creator_id" in a history entry. Lookups match the exact
    // spelling, so the two cannot be interchanged.
    info.creatorId = text(at(obj, "creatorId"));
    date(at(obj, "create_date"), info.createDate);
    date(at(obj, "last_up_date"), info.lastUpDate);
    info.deleted = flag(at(obj, "delete"));
    info.version = wholeNumber(at(obj, "version"));
    return true;
}

bool JsonTask::parseTaskSimple(const QJsonObject& obj, TaskBaseInfo& info) const {
    // A task without its id can be neither told apart nor opened: it is no task.
    if (obj.isEmpty() || text(at(obj, "uuid")).isEmpty())
        return false;
    // Filling starts only after the id check, which is what keeps a refused record untouched.
    fillTaskCommon(obj, info);
    TaskUserInfo rel;
    if (JsonTaskUser().parseTaskUser(objectOf(obj, "rel"), rel)) {
        // Copied even when "rel" names no creator or manager; the fields then take the temporary
        // record's defaults. Partners, followers and files are parsed as well but dropped, since a
        // list task does not take them.
        info.creatorId = rel.creatorId;
        info.creatorName = rel.creatorName;
        info.managerId = rel.managerId;
        info.managerName = rel.managerName;
    }
    return true;
}

bool JsonTask::parseTaskDetail(const QJsonObject& obj, TaskDetailInfo& info) const {
    if (obj.isEmpty() || text(at(obj, "uuid")).isEmpty())
        return false;
    fillTaskCommon(obj, info);
    info.detail = text(at(obj, "detail"));
    TaskUserInfo rel;
    if (JsonTaskUser().parseTaskUser(objectOf(obj, "rel"), rel)) {
        info.creatorId = rel.creatorId;
        info.creatorName = rel.creatorName;
        info.managerId = rel.managerId;
        info.managerName = rel.managerName;
        // These three are assigned, so they replace earlier contents, while the tags below are
        // appended.
        info.partners = rel.partners;
        info.followers = rel.followers;
        info.attachments = rel.attachments;
    }
    for (const QJsonValue& v : arrayOf(obj, "tags")) {
        // Declared inside the loop: a null date leaves its field unchanged, and a shared record
        // would carry over the previous tag's date.
        TaskTagInfo tag;
        // An element that is empty or no object is refused by parseTag and skipped, so there may
        // be fewer tags than array elements.
        if (JsonTaskTag().parseTag(v.toObject(), tag))
            info.tags.append(tag);
    }
    return true;
}
