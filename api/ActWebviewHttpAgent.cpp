/*
 * Carries a web page's request to the server and the reply back. startAsync() logs the request
 * with secrets masked, keeps its fields, checks type and target, and sends; httpReadyRead()
 * gathers the body, and httpFinished() judges it and calls the callback with the kept taskId,
 * action and other ids, by which the receiver can match reply to request. There is one set of
 * fields and one buffer, so an agent serves one request at a time, and setCallback() has to come
 * before the reply.
 */
#include "api/ActWebviewHttpAgent.h"

#include <QStringList>
#include <QUrl>
#include <QUuid>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {
// Pages may put session values into their parameters; none of them reaches the log.
QByteArray safe(const QString& s) {
    return maskSecret(maskSecret(s, apiToken()), getUserPassword()).toUtf8();
}

// A form of the page (a registration, a password change) carries its own secrets: the values
// of keys naming a password or token are left out.
QByteArray safeForm(const QString& form) {
    QStringList parts = form.split(QLatin1Char('&'));
    for (QString& part : parts) {
        // The key is decoded and lower-cased before the match, so "new%50wd=x" is caught and
        // logged as "new%50wd=***". A part without "=" has no value to hide and stays.
        const int eq = part.indexOf(QLatin1Char('='));
        const QString key =
            QUrl::fromPercentEncoding(part.left(eq < 0 ? part.size() : eq).toUtf8()).toLower();
        if (eq >= 0 && (key.contains(QLatin1String("password")) || key.contains(QLatin1String("pwd")) ||
                        key.contains(QLatin1String("token"))))
            part = part.left(eq + 1) + QStringLiteral("***");
    }
    // The key test misses session values sent under other names; safe() masks those.
    return safe(parts.join(QLatin1Char('&')));
}

FileLogger* log() {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(LogName::Info), QString(), 5, false);
}
} // namespace

ActWebviewHttpAgent::ActWebviewHttpAgent(QObject* parent)
    : QObject(parent), m_http(nullptr), m_agentId(QUuid::createUuid().toString()) {
    connect(&m_http, &MyHttp::readyRead, this, &ActWebviewHttpAgent::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &ActWebviewHttpAgent::httpFinished);
}

ActWebviewHttpAgent::~ActWebviewHttpAgent() = default;

void ActWebviewHttpAgent::setCallback(Callback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

QString ActWebviewHttpAgent::fullUrlFor(const QString& url) {
    // Before the endpoint table is filled root is empty, so every url starts with it and passes
    // unchanged; startAsync() then refuses it for the missing root host.
    const QString& root = apiUrls().taskServiceRoot;
    return url.startsWith(root) ? url : root + url;
}

bool ActWebviewHttpAgent::startAsync(const ActWebviewHttpAgentReq& req) {
    log()->print(3,
                 "[Action] ActWebviewHttpAgent startAsync action=%s url=%s param=%s reqType=%s taskId=%s "
                 "pId=%s pageType=%s",
                 safe(req.action).constData(), safe(req.url).constData(), safeForm(req.param).constData(),
                 safe(req.reqType).constData(), safe(req.taskId).constData(), safe(req.pId).constData(),
                 safe(req.pageType).constData());
    m_buffer.clear();
    m_url = req.url;
    m_reqType = req.reqType;
    m_param = req.param;
    m_taskId = req.taskId;
    m_pageType = req.pageType;
    m_action = req.action;
    m_pId = req.pId;
    m_httpHeader = req.httpHeader;
    m_fullUrl = fullUrlFor(m_url);

    if (m_reqType != QLatin1String("POST") && m_reqType != QLatin1String("GET")) {
        log()->print(3, "[Action] ActWebviewHttpAgent startAsync error msg=reqType error");
        return false;
    }
    // A path such as "@other.host/x" or "\\other" could move the authority once the root is
    // put in front; the page gets the API host or nothing.
    const QUrl target(m_fullUrl, QUrl::TolerantMode);
    const QUrl root(apiUrls().taskServiceRoot, QUrl::TolerantMode);
    // Ports compare as written: without one on either side both are -1 and match.
    if (root.host().isEmpty() || !target.isValid() || target.scheme() != root.scheme() ||
        target.host().compare(root.host(), Qt::CaseInsensitive) != 0 || target.port() != root.port()) {
        log()->print(3, "[Action] ActWebviewHttpAgent startAsync error msg=url not on the api host");
        return false;
    }

    for (auto it = m_httpHeader.cbegin(); it != m_httpHeader.cend(); ++it)
        m_http.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());

    if (m_reqType == QLatin1String("POST")) {
        if (!m_http.hasRawHeader("Content-Type"))
            m_http.setRawHeader("Content-Type", "application/x-www-form-urlencoded;charset=utf-8");
        // toLatin1 can't carry characters beyond Latin-1, so param has to arrive percent-encoded.
        // The leading "&" only makes an empty first pair: "a=1" is sent as "&a=1".
        const QByteArray body = "&" + m_param.toLatin1();
        m_http.post(m_fullUrl + appendCommonQuery(), body);
        return true;
    }
    // The common query brings the "?" and at least app_key, so the page's parameters can follow
    // after "&".
    m_http.get(m_fullUrl + appendCommonQuery() + QLatin1Char('&') + m_param);
    return true;
}

void ActWebviewHttpAgent::httpReadyRead() { m_buffer += m_http.readAll(); }

void ActWebviewHttpAgent::httpFinished() {
    // Takes what arrived after the last readyRead; without it the end of the body could be lost.
    m_buffer += m_http.readAll();
    ActWebviewHttpAgentRsp rsp;
    rsp.taskId = m_taskId;
    rsp.pageType = m_pageType;
    rsp.agentId = m_agentId;
    rsp.url = m_fullUrl;
    rsp.action = m_action;
    rsp.pId = m_pId;
    // The page gets networkFailureText(); the code and the error text go only to the log.
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        log()->print(3, "[Action] ActWebviewHttpAgent httpFinished action=%s error=%d msg=%s",
                     safe(m_action).constData(), m_http.errorCode(), safe(m_http.errorString()).constData());
    } else {
        // The page gets the text up to a zero byte; the check reads the same text.
        const int nul = m_buffer.indexOf('\0');
        const QByteArray text = nul < 0 ? m_buffer : m_buffer.left(nul);
        const QJsonObject reply = JsonValue::replyObject(text);
        rsp.isSucced = JsonReply().checkResult(reply, QStringLiteral("数据获取失败！"), rsp.msg);
        if (rsp.isSucced) {
            // Replaces whatever checkResult left in msg: on success the receiver gets the whole
            // reply, on failure the reason stays.
            rsp.msg = QString::fromUtf8(text);
            log()->print(3, "[Action] ActWebviewHttpAgent httpFinished action=%s isSucced=true",
                         safe(m_action).constData());
        } else {
            log()->print(3, "[Action] ActWebviewHttpAgent httpFinished action=%s isSucced=false msg=%s",
                         safe(m_action).constData(), safe(rsp.msg).constData());
        }
    }
    // rsp lives on this stack frame, so the callback has to copy what it wants to keep.
    if (m_callback)
        m_callback(&rsp, m_userData);
}
