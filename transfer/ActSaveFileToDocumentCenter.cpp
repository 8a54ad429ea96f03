/*
 * Posts one request that files an already uploaded file with the document centre, then turns the
 * reply into a single callback. startAsync builds the form from the stored ids, and handleResult
 * later judges the reply collected in m_replyData. A network failure and an unusable reply both
 * end as ok = false.
 */
#include "transfer/ActSaveFileToDocumentCenter.h"

#include <QJsonObject>
#include <QUrl>

#include "api/ApiUrls.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"

bool ActSaveFileToDocumentCenter::startAsync() {
    qvLog()->print(3, "[Action] ActSaveFileToDocumentCenter startAsync uuid = %s",
                   m_fileId.toUtf8().constData());
    ParamList params;
    appendCommonParams(params);
    // An empty folder id leaves the field out of the form altogether instead of sending it blank.
    if (!m_folderId.isEmpty())
        params.append({QStringLiteral("folder_id"), m_folderId});
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    // The id is a path segment: encoded, so "/", "?" or ".." cannot move the request elsewhere.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(m_fileId));
    m_http.postForm(apiUrls().panMyFile.arg(id), params);
    return true;
}

void ActSaveFileToDocumentCenter::handleResult() {
    if (m_cancelled)
        return;
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActSaveFileToDocumentCenter httpfin errmsg = %s",
                       m_http.errorString().toUtf8().constData());
    else
        qvLog()->print(3, "[Action] ActSaveFileToDocumentCenter httpfin success");
    // After a network error the body is not parsed at all: the empty object has no "result", so
    // the code below becomes -1 and the callback gets false.
    const QJsonObject obj = m_http.errorCode() != 0 ? QJsonObject() : JsonValue::replyObject(m_replyData);
    if (!m_callback)
        return;
    const QJsonValue result = obj.value(QStringLiteral("result"));
    // Only a JSON number 0 counts as success. A missing result, the string "0" or a fraction such
    // as 0.5 all become -1.
    const int code = result.isDouble() ? result.toInt(-1) : -1;
    m_callback(code == 0, JsonValue::text(obj.value(QStringLiteral("msg"))));
}
