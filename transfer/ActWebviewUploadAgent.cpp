/*
 * Streams one file to a page's address as a multipart form and reports the outcome with the page's
 * own request fields echoed back. startUpload checks the file, builds the body and posts it; the
 * MyHttp signals then gather the reply in m_reply until httpFinished judges it. Refused files go
 * through refuse and never reach the network. Cancelling sets m_cancelled, which keeps
 * httpFinished from reporting.
 */
#include "transfer/ActWebviewUploadAgent.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QUuid>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "api/QUpFile.h"
#include "app/SessionValues.h"
#include "transfer/ActFileUpload.h"

// The three delimiters must match the boundary named in the content type, so all come from
// m_boundary and stay fixed for the object's life. With boundary "b" they are "--b", "--b" and
// "--b--", each ended by CR LF; the last two also start with CR LF, which closes the part before
// them.
ActWebviewUploadAgent::ActWebviewUploadAgent()
    : m_agentId(QUuid::createUuid().toString()), m_http(nullptr),
      m_boundary(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    m_opening = "--" + m_boundary.toUtf8() + "\r\n";
    m_separator = "\r\n--" + m_boundary.toUtf8() + "\r\n";
    m_closing = "\r\n--" + m_boundary.toUtf8() + "--\r\n";
    connect(&m_http, &MyHttp::readyRead, this, &ActWebviewUploadAgent::httpReadyRead);
    connect(&m_http, &MyHttp::uploadProgress, this, &ActWebviewUploadAgent::httpUpdatePrg);
    connect(&m_http, &MyHttp::finished, this, &ActWebviewUploadAgent::httpFinished);
}

ActWebviewUploadAgent::~ActWebviewUploadAgent() {
    // The flag is set before the abort, so a finished signal raised by the abort itself finds it
    // and calls no callback on a dying object.
    m_cancelled = true;
    m_http.abort();
}

// An empty url falls back to the ordinary upload address, and one already starting with the API
// base is kept whole. Anything else is appended to the base as it stands, with no slash added.
QString ActWebviewUploadAgent::targetUrl(const QString& pageUrl) {
    const QString base = getApiBaseUrl(0);
    if (pageUrl.isEmpty())
        return apiUrls().fileUpload;
    if (pageUrl.startsWith(base))
        return pageUrl;
    return base + pageUrl;
}

ActWebviewUploadAgentRsp ActWebviewUploadAgent::baseResult() const {
    ActWebviewUploadAgentRsp rsp;
    rsp.taskid = m_req.taskid;
    rsp.pid = m_req.pid;
    rsp.agentId = m_agentId;
    rsp.url = m_req.url;
    rsp.action = m_req.action;
    rsp.page = m_req.page;
    return rsp;
}

void ActWebviewUploadAgent::refuse(const QString& msg) {
    ActWebviewUploadAgentRsp rsp = baseResult();
    rsp.msg = msg;
    if (m_finished)
        m_finished(rsp, m_userData);
}

void ActWebviewUploadAgent::startUpload(const ActWebviewUploadAgentReq& req, AgentProgressCallback progress,
                                        AgentFinishedCallback finished, void* userData) {
    // Request and callbacks are stored before the first check, because refuse reads them to answer
    // the caller.
    m_req = req;
    m_progress = progress;
    m_finished = finished;
    m_userData = userData;
    const qint64 size = QFileInfo(req.filePath).size();
    if (size > ActFileUpload::kMaxUploadSize) {
        refuse(QStringLiteral("文件大小超过限制（40M），上传失败"));
        return;
    }
    if (size == 0) {
        refuse(QStringLiteral("文件大小为零，上传失败"));
        return;
    }
    // Clears what the previous upload left: an old cancel would silence this one, and
    // httpReadyRead only appends, so an old reply would end up in front of the new one.
    m_cancelled = false;
    m_reply.clear();
    const QByteArray head =
        QUpFile::formHead(m_opening, m_separator, apiToken(), QFileInfo(req.filePath).fileName());
    // The old body is kept aside until postStream has been called, and is put back if the new file
    // can't be opened.
    std::unique_ptr<QUpFile> retired = std::move(m_body);
    m_body.reset(new QUpFile(req.filePath, head, m_closing));
    if (!m_body->openAll()) {
        m_body = std::move(retired);
        refuse(QStringLiteral("文件打开失败"));
        return;
    }
    for (auto it = req.httpHeader.constBegin(); it != req.httpHeader.constEnd(); ++it)
        m_http.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    m_http.setContentType(QStringLiteral("multipart/form-data; boundary=") + m_boundary);
    m_http.setContentLength(m_body->size());
    m_http.postStream(targetUrl(req.url), m_body.get());
    // Ownership leaves the unique_ptr here, and the event loop deletes the old body later.
    if (retired)
        retired.release()->deleteLater();
}

void ActWebviewUploadAgent::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActWebviewUploadAgent::httpReadyRead() { m_reply += m_http.readAll(); }

void ActWebviewUploadAgent::httpUpdatePrg(qlonglong sent, qlonglong total) {
    if (m_progress)
        m_progress(sent, total, m_userData);
}

void ActWebviewUploadAgent::httpFinished() {
    // Runs before the cancel check so that a cancelled upload also closes its file.
    if (m_body)
        m_body->closeAll();
    if (m_cancelled)
        return;
    // Collects any bytes that arrived after the last readyRead, so the JSON is parsed whole.
    m_reply += m_http.readAll();
    ActWebviewUploadAgentRsp rsp = baseResult();
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
    } else {
        QString msg;
        if (JsonReply().checkResult(JsonValue::replyObject(m_reply), QStringLiteral("文件上传失败！"), msg)) {
            rsp.success = true;
            // On success msg carries the entire raw reply for the page to read; on failure it
            // carries a text to show.
            rsp.msg = QString::fromUtf8(m_reply);
        } else {
            rsp.msg = msg;
        }
    }
    if (m_finished)
        m_finished(rsp, m_userData);
}
