#include "task/actions/ActTaskSearch.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

#include <QJsonDocument>
#include <QJsonObject>

ActTaskSearch::ActTaskSearch() : TaskQuery("ActTaskSearch", BusyGuard | ServerOnly) {}

bool ActTaskSearch::startAsync(const QString& userId, int type, int sortType, int start, int limit,
                               Callback callback, void* userData) {
    logLine("startAsync userId=%s", userId.toUtf8());
    if (userId.isEmpty() || start < 0 || limit < 1 || !canStart())
        return false;
    m_type = type;
    m_sortType = sortType;
    m_start = start;
    m_limit = limit;
    return begin(userId, SourceServer, callback, userData);
}

QString ActTaskSearch::typeName(int type) {
    switch (type) {
    case 1:
        return QStringLiteral("submitByMe");
    case 2:
        return QStringLiteral("copyToMe");
    case 3:
        return QStringLiteral("finish");
    case 4:
        return QStringLiteral("followByMe");
    default:
        return QStringLiteral("chargeByMe");
    }
}

QString ActTaskSearch::sorterText(int sortType) {
    static const char* const columns[] = {"last_opt_date", "priority",     "status", "plan_end_date",
                                          "creator_name",  "manager_name", nullptr,  "show_id"};
    QJsonObject sorter;
    if (sortType >= 0 && sortType <= 15 && columns[sortType / 2]) {
        sorter.insert(QStringLiteral("column"), QLatin1String(columns[sortType / 2]));
        sorter.insert(QStringLiteral("direction"),
                      sortType % 2 ? QStringLiteral("desc") : QStringLiteral("asc"));
    }
    return QString::fromUtf8(QJsonDocument(sorter).toJson(QJsonDocument::Compact));
}

QString ActTaskSearch::requestUrl() const { return apiUrls().taskList; }

ParamList ActTaskSearch::ownParams() const {
    return {qMakePair(QStringLiteral("user_id"), m_input),
            qMakePair(QStringLiteral("type"), typeName(m_type)),
            qMakePair(QStringLiteral("start"), QString::number(m_start)),
            qMakePair(QStringLiteral("end"), QString::number(m_start + m_limit)),
            qMakePair(QStringLiteral("sorters"), sorterText(m_sortType))};
}

bool ActTaskSearch::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::taskList(body, m_rsp.count, m_rsp.taskList, m_rsp.msg);
    return m_rsp.isSucced;
}
