/*
 * Requests the next page of changes from the version held in the store and passes the raw reply to
 * a callback. startAsync reads that version anew on each start, so the owner must have stored one
 * page before asking for the next, or the same range is requested again. Nothing is parsed or
 * written here.
 */
#include "task/actions/TaskSyncPage.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"

namespace {
// In milliseconds: 300000 is five minutes.
constexpr int kPageTimeoutMs = 300000;
constexpr int kPageLimit = 500;
} // namespace

TaskSyncPage::TaskSyncPage(UserStoreSource& stores, const char* className, const char* versionName,
                           QString (*endpoint)(), VersionOf versionOf)
    : ActBase(nullptr), m_stores(stores), m_className(className), m_versionName(versionName),
      m_endpoint(endpoint), m_versionOf(versionOf) {
    setTimeout(kPageTimeoutMs);
}

void TaskSyncPage::setCallback(Callback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

bool TaskSyncPage::startAsync() {
    DBTask* store = m_stores.taskDb();
    // A store that cannot answer asks from the start, like a new one.
    m_version = store ? (store->*m_versionOf)() : -1;
    ParamList params;
    appendCommonParams(params);
    params << qMakePair(QStringLiteral("client_version"), QString::number(m_version))
           << qMakePair(QStringLiteral("limit"), QString::number(kPageLimit));
    // Both names go into the printf format itself, so neither may contain a percent sign.
    const QByteArray line = QByteArray("[Action] ") + m_className + " startAsync " + m_versionName + " = %d";
    qvLog(LogName::Info)->print(3, line.constData(), m_version);
    m_http.getForm(m_endpoint(), params);
    return true;
}

void TaskSyncPage::handleResult() {
    if (m_cancelled) {
        const QByteArray line = QByteArray("[Action] ") + m_className + " httpFinished cancled";
        qvLog(LogName::Info)->print(3, "%s", line.constData());
        return;
    }
    // A transport error is logged but does not return: the callback still runs, and it receives no
    // error code, just the reply buffer.
    if (m_http.errorCode() != 0) {
        const QByteArray line = QByteArray("[Action] ") + m_className + " httpFinished error=%d msg=%s";
        qvLog(LogName::Info)
            ->print(3, line.constData(), m_http.errorCode(), m_http.errorString().toUtf8().constData());
    }
    if (m_callback)
        m_callback(&m_replyData, m_userData);
}
