#include "task/actions/ActTaskGetSimple.h"

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"

#include <QJsonDocument>
#include <QJsonObject>

ActTaskGetSimple::ActTaskGetSimple(UserStoreSource& stores)
    : TaskQuery("ActTaskGetSimple", StoreFallback), m_stores(stores) {}

ActTaskGetSimple::~ActTaskGetSimple() = default;

void ActTaskGetSimple::startAsync(const QString& taskId, int mode, Callback callback, void* userData) {
    logLine("startAsync taskId=%s", taskId.toUtf8());
    begin(taskId, mode, callback, userData);
}

QString ActTaskGetSimple::requestUrl() const { return apiUrls().taskDetail + segment(m_input); }

ParamList ActTaskGetSimple::ownParams() const {
    return {qMakePair(QStringLiteral("type"), QStringLiteral("simple"))};
}

// The short form answers without the envelope's signals and without a company check.
bool ActTaskGetSimple::parseReply(const QByteArray& body) {
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    m_rsp.isSucced = JsonReply::resultCode(reply) == 0;
    m_rsp.msg = reply.value(QStringLiteral("msg")).toString();
    if (m_rsp.isSucced) {
        const QJsonObject task = reply.value(QStringLiteral("task")).toObject();
        m_rsp.id = m_input;
        m_rsp.showId = task.value(QStringLiteral("show_id")).toString();
        m_rsp.name = task.value(QStringLiteral("name")).toString();
    }
    return m_rsp.isSucced;
}

bool ActTaskGetSimple::readStore() {
    DBTask* store = m_stores.taskDb();
    TaskSimpleInfo info;
    if (!store || !store->getTaskSimpleInfoByTaskId(m_input, info))
        return false;
    m_rsp.isSucced = true;
    m_rsp.id = info.id;
    m_rsp.showId = info.showId;
    m_rsp.name = info.name;
    m_rsp.groupType = info.groupType;
    return true;
}

void ActTaskGetSimple::resetRecord() {
    m_rsp = ActTaskGetSimpleRsp();
    m_rsp.taskId = m_input;
}
