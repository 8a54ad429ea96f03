#include "task/pages/TaskDetailJson.h"

#include <QJsonArray>
#include <QUrl>

#include "app/CommonUtils.h"
#include "app/SafeHtml.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"

namespace {

QJsonObject personJson(const QString& id, const QString& name) {
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

Im_UserItemData* hubUser(const QString& id) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    return hub ? hub->getUserItem(id) : nullptr;
}

// The keys a tree node and a child row share.
QJsonObject taskCommon(const TaskBaseInfo& t) {
    return {{QStringLiteral("id"), t.uuid},
            {QStringLiteral("pid"), t.parentUuid},
            {QStringLiteral("name"), t.name},
            {QStringLiteral("status"), t.status},
            {QStringLiteral("progress_percent"), t.progressPercent},
            {QStringLiteral("planEndDate"), taskDateTimeText(t.planEndDate)},
            {QStringLiteral("project_id"), t.projectId},
            {QStringLiteral("kpi_id"), t.kpiId},
            {QStringLiteral("crm_id"), t.crmId},
            {QStringLiteral("liked"), t.liked},
            {QStringLiteral("liked_num"), t.likedNum},
            {QStringLiteral("mgr"), personJson(t.managerId, t.managerName)},
            {QStringLiteral("ctor"), personJson(t.creatorId, t.creatorName)},
            {QStringLiteral("version"), t.version},
            {QStringLiteral("groupType"), t.groupType},
            {QStringLiteral("priority"), t.priority},
            {QStringLiteral("lockStatus"), t.lockStatus}};
}

} // namespace

QJsonArray taskFilesToJson(const QList<TaskAttachInfo>& files) {
    QJsonArray out;
    for (const TaskAttachInfo& f : files)
        out.append(QJsonObject{{QStringLiteral("id"), f.uuid},
                               {QStringLiteral("name"), f.name},
                               {QStringLiteral("fileSize"), double(f.size)},
                               {QStringLiteral("ext"), f.expand},
                               {QStringLiteral("path"), f.url},
                               {QStringLiteral("md5"), f.checkNum}});
    return out;
}

// The store and the server keep 0 for a date that is not set: it must not show as 1970.
QString taskDateTimeText(const QDateTime& t) {
    return t.isValid() && t.toMSecsSinceEpoch() > 0 ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                    : QString();
}

QString headImageUrl(const QString& path) {
    if (path.startsWith(QLatin1String(":/defaultHeadImg")))
        return QStringLiteral("qrc") + path;
    if (path.isEmpty())
        return QString();
    return QUrl::fromLocalFile(path).toString();
}

QJsonObject taskTreeToJson(const QList<TaskBaseInfo>& tasks) {
    QJsonArray list;
    for (const TaskBaseInfo& t : tasks) {
        QJsonObject o = taskCommon(t);
        o.insert(QStringLiteral("summary"), t.summary);
        o.insert(QStringLiteral("child_num"), t.childNum);
        o.insert(QStringLiteral("addtion"),
                 QJsonObject{{QStringLiteral("showId"), t.showId},
                             {QStringLiteral("updateDate"), taskDateTimeText(t.lastUpDate)}});
        list.append(o);
    }
    return {{QStringLiteral("list"), list}};
}

QJsonObject childTaskListToJson(const QList<ActTaskListItem>& tasks, const QString& type) {
    QJsonArray list;
    for (const ActTaskListItem& t : tasks) {
        QJsonObject o = taskCommon(t);
        o.insert(QStringLiteral("addtion"), QJsonObject{{QStringLiteral("showId"), t.showId}});
        o.insert(QStringLiteral("commentNew"), t.newStatus ? QStringLiteral("1") : QStringLiteral("0"));
        o.insert(QStringLiteral("num"), t.commentTimes);
        list.append(o);
    }
    return {{QStringLiteral("list"), list}, {QStringLiteral("type"), type}};
}

QJsonObject taskHistoryToJson(const QList<TaskHistoryInfo>& logs) {
    QJsonArray out;
    for (const TaskHistoryInfo& h : logs) {
        QJsonObject user;
        if (const Im_UserItemData* u = hubUser(h.creatorId))
            user = {{QStringLiteral("status"), u->status()},
                    {QStringLiteral("ico"), headImageUrl(u->headImage())},
                    {QStringLiteral("id"), h.creatorId},
                    {QStringLiteral("name"), u->name()}};
        else
            user = {{QStringLiteral("id"), h.creatorId},
                    {QStringLiteral("name"), QString()},
                    {QStringLiteral("ico"), QStringLiteral("qrc:/defaultHeadImg/Man.png")}};
        out.append(QJsonObject{
            {QStringLiteral("id"), h.uuid},
            {QStringLiteral("taskid"), h.subjectId},
            {QStringLiteral("content"), h.content},
            {QStringLiteral("createDate"),
             h.createDate.isValid() ? h.createDate.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString()},
            {QStringLiteral("userInfo"), user}});
    }
    return {{QStringLiteral("logs"), out}};
}

QJsonObject commentListToJson(int total, int start, const QList<TaskCmmtInfo>& comments,
                              const QString& type) {
    QJsonArray logs;
    for (const TaskCmmtInfo& c : comments) {
        QJsonObject user{{QStringLiteral("id"), c.creatorId}, {QStringLiteral("name"), c.creatorName}};
        if (const Im_UserItemData* u = hubUser(c.creatorId)) {
            user.insert(QStringLiteral("status"), u->status());
            user.insert(QStringLiteral("ico"), headImageUrl(makeWordAvatar(u->headImage(), u->name())));
        } else {
            user.insert(QStringLiteral("ico"), QStringLiteral("qrc:/defaultHeadImg/UnknownPerson.png"));
        }
        QJsonArray liked;
        for (const CmmtLikedUser& l : c.likedUsers)
            liked.append(QJsonObject{{QStringLiteral("uuid"), l.uuid},
                                     {QStringLiteral("ico"), l.ico},
                                     {QStringLiteral("nick_name"), l.nickName},
                                     {QStringLiteral("sex"), l.sex}});
        logs.append(
            QJsonObject{{QStringLiteral("id"), c.uuid},
                        {QStringLiteral("userInfo"), user},
                        {QStringLiteral("optType"), QStringLiteral("COMMENT")},
                        {QStringLiteral("content"), cutToEditorHtml(c.content)},
                        {QStringLiteral("createDate"),
                         c.createDate.isValid() ? c.createDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                : QString()},
                        {QStringLiteral("liked"), c.liked ? 1 : 0},
                        {QStringLiteral("liked_num"), c.likedNum},
                        {QStringLiteral("liked_user"), liked},
                        {QStringLiteral("files"), taskFilesToJson(c.attachments)}});
    }
    return {{QStringLiteral("logs"), logs},
            {QStringLiteral("type"), type},
            {QStringLiteral("total"), total},
            {QStringLiteral("start"), start}};
}
