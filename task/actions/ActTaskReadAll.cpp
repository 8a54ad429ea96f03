#include "task/actions/ActTaskReadAll.h"

#include "api/ApiUrls.h"
#include "task/actions/TaskReplies.h"

ActTaskReadAll::ActTaskReadAll() : TaskQuery("ActTaskReadAll", BusyGuard | ServerOnly) {}

bool ActTaskReadAll::startAsync(const int& listKind, Callback callback, void* userData) {
    logLine("startAsync%s");
    if (!canStart())
        return false;
    m_listKind = listKind;
    return begin(QString(), SourceServer, callback, userData);
}

QString ActTaskReadAll::typeName(int listKind) {
    static const char* const names[] = {"charge_by_me", "submit_by_me", "copy_to_me", "finish",
                                        "follow_by_me"};
    return listKind >= 0 && listKind <= 4 ? QLatin1String(names[listKind]) : QString();
}

QString ActTaskReadAll::requestUrl() const { return apiUrls().taskReadBatch; }

ParamList ActTaskReadAll::ownParams() const {
    const QString type = typeName(m_listKind);
    if (type.isEmpty())
        return {};
    return {qMakePair(QStringLiteral("type"), type)};
}

bool ActTaskReadAll::parseReply(const QByteArray& body) {
    m_rsp.isSucced = TaskReplies::envelope(body, QStringLiteral("设置所有已读失败！！！"), m_rsp.msg);
    return m_rsp.isSucced;
}

void ActTaskReadAll::resetRecord() {
    m_rsp = ActTaskReadAllRsp();
    m_rsp.listKind = m_listKind;
}
