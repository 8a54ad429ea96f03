/*
 * Asks for the user's reminders, narrowed to one kind when the stored kind has a text form. The
 * same kind is used again to read the reply, so it should not change while a request runs.
 */
#include "posts/ActGetNotice.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "posts/PostReplies.h"

ActGetNotice::ActGetNotice() { setTimeout(PostReplies::kTimeoutMs); }

bool ActGetNotice::startAsync() {
    ParamList params;
    appendCommonParams(params);
    qvLog()->print(3, "[Action] ActHrGetNotice startAsync");
    const QString type = PostReplies::noticeTypeText(m_noticeType);
    // Leaving "type" out is how all kinds are asked for.
    if (!type.isEmpty())
        params.append({QStringLiteral("type"), type});
    m_http.getForm(apiUrls().reminderList, params);
    return true;
}

void ActGetNotice::handleResult() {
    if (m_cancelled) {
        qvLog()->print(3, "[Action] ActHrGetNotice httpFinished cancled");
        return;
    }
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActHrGetNotice httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    emit sigGetHttpResult(PostReplies::readNotice(m_replyData, m_noticeType));
}
