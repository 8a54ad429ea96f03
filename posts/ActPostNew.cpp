/*
 * Turns a post request into an ordered form, posts it and emits the outcome. start keeps a copy of
 * the request, startAsync builds the form from that copy through formOf, and handleResult reports
 * a general network text or the server's answer. formOf is static and works from its argument, so
 * the form can be built without sending it.
 */
#include "posts/ActPostNew.h"

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "posts/PostReplies.h"

ActPostNew::ActPostNew() { setTimeout(PostReplies::kTimeoutMs); }

bool ActPostNew::start(const ActPostNewReq& req) {
    qvLog()->print(3, "[Action] ActPostNew startAsync taskTheme=%s", req.name.toUtf8().constData());
    m_req = req;
    // Qualified because start(req) hides the base method of the same name.
    return ActBase::start();
}

ParamList ActPostNew::formOf(const ActPostNewReq& req) {
    ParamList p;
    appendCommonParams(p);
    const auto add = [&p](const char* name, const QString& value) {
        p.append({QString::fromLatin1(name), value});
    };
    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    add("summary", req.summary);
    add("is_activity_limited", bit(req.isActivityLimited));
    // Sent even when the limit flag is "0".
    add("activity_limit_num", QString::number(req.activityLimitNum));
    add("name", req.name);
    add("content", req.content);
    add("preview_image", req.previewImage);
    add("open_type", QString::number(req.openType));
    add("send_push", bit(req.sendPush));
    // The vote type goes out only with options; a value other than 0 or 1 leaves the key out.
    if (!req.items.isEmpty()) {
        if (req.voteType == 0)
            add("vote_type", QStringLiteral("RADIO"));
        else if (req.voteType == 1)
            add("vote_type", QStringLiteral("CHECKBOX"));
    }
    // Indexed by postType, so the order of the names is fixed: 2 gives "VOTE". A value outside 0
    // to 3 sends no post_type.
    static const char* const kTypes[] = {"DEF", "NOTICE", "VOTE", "ACTIVITY"};
    if (req.postType >= 0 && req.postType < 4)
        add("post_type", QString::fromLatin1(kTypes[req.postType]));
    // The server pairs each repeated key with the one that follows it.
    for (int i = 0; i < req.items.size(); ++i) {
        // Options "Yes" and "No" go out as order_num=0, detail=Yes, order_num=1, detail=No;
        // grouping equal keys would break the pairs.
        add("item.order_num", QString::number(i));
        add("item.detail", req.items.at(i));
    }
    for (const QString& id : req.userIds) {
        add("user_id", id);
        add("user_type", QStringLiteral("PARTNER"));
    }
    for (const QString& id : req.resIds) {
        add("res_id", id);
        add("res_rel_type", QStringLiteral("attach_file"));
    }
    return p;
}

bool ActPostNew::startAsync() {
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    m_http.postForm(apiUrls().postNew, formOf(m_req));
    return true;
}

void ActPostNew::handleResult() {
    if (m_cancelled)
        return;
    ActPostNewRsp rsp;
    if (m_http.errorCode() != 0) {
        // The user sees the general text; the exact error goes only to the log.
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActPostNew httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        rsp = PostReplies::readPostNew(m_replyData);
        qvLog()->print(3, "[Action] ActPostNew httpFinished isSucced=%d msg=%s", int(rsp.isSucced),
                       rsp.msg.toUtf8().constData());
    }
    emit sigGetHttpResult(rsp);
}
