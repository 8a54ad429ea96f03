#include "task/actions/TaskDetailReply.h"

#include "api/JsonReply.h"
#include "api/JsonTaskParsers.h"
#include "app/SessionValues.h"

#include <QJsonDocument>
#include <QJsonObject>

bool parseTaskDetailReply(const QByteArray& body, TaskDetailInfo& detail, QString& msg) {
    const QString failText = QStringLiteral("获取任务详情失败！！！");
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    if (!JsonReply().checkResult(reply, failText, msg))
        return false;
    TaskDetailInfo parsed;
    if (!JsonTask().parseTaskDetail(reply.value(QStringLiteral("task")).toObject(), parsed) ||
        parsed.compId != getCompanyId()) {
        msg = failText;
        return false;
    }
    detail = parsed;
    return true;
}
