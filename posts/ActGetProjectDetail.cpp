/*
 * Loads one project by id. startWithId stores the id and starts the request, startAsync builds the
 * address from it through urlFor, and handleResult emits whatever the reader makes of the buffer,
 * after a failure too.
 */
#include "posts/ActGetProjectDetail.h"

#include <QUrl>

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "posts/PostReplies.h"

ActGetProjectDetail::ActGetProjectDetail() { setTimeout(PostReplies::kTimeoutMs); }

bool ActGetProjectDetail::startWithId(const QString& projectId) {
    // Stored before start(), because startAsync takes the id from this field.
    m_projectId = projectId;
    return start();
}

QString ActGetProjectDetail::urlFor(const QString& projectId) {
    // An id "a/b" becomes "a%2Fb" and stays one segment. The "%2" it brings in is not taken for a
    // place marker, since arg runs only once.
    return apiUrls().projectDetail.arg(QString::fromLatin1(QUrl::toPercentEncoding(projectId)));
}

bool ActGetProjectDetail::startAsync() {
    ParamList params;
    appendCommonParams(params);
    qvLog()->print(3, "[Action] ActGetProjectDetail startAsync projectid = %s",
                   m_projectId.toUtf8().constData());
    m_http.getForm(urlFor(m_projectId), params);
    return true;
}

void ActGetProjectDetail::handleResult() {
    if (m_cancelled) {
        qvLog()->print(3, "[Action] ActGetProjectDetail httpFinished cancled");
        return;
    }
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActGetProjectDetail httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    // After a transport failure the buffer holds no JSON, which reads as "网络数据不正常".
    emit sigGetHttpResult(PostReplies::readProjectDetail(m_replyData));
}
