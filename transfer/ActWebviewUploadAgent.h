#pragma once
// Uploads a file chosen for a web page: the same streamed multipart body as the file upload,
// sent to the page's address under the first API host with the page's extra headers. Reports
// once through a plain callback; refusals report before startUpload returns.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "api/MyHttp.h"
#include "transfer/TransferRecords.h"

class QUpFile;

class ActWebviewUploadAgent : public QObject {
    Q_OBJECT
public:
    ActWebviewUploadAgent();
    ~ActWebviewUploadAgent() override;

    void startUpload(const ActWebviewUploadAgentReq& req, AgentProgressCallback progress,
                     AgentFinishedCallback finished, void* userData);
    void cancel();
    QString agentId() const { return m_agentId; }

    // Where a page's url goes: only ever under the first API host, never to another host.
    static QString targetUrl(const QString& pageUrl);

private slots:
    void httpReadyRead();
    void httpUpdatePrg(qlonglong sent, qlonglong total);
    void httpFinished();

private:
    ActWebviewUploadAgentRsp baseResult() const;
    void refuse(const QString& msg);

    QString m_agentId;
    ActWebviewUploadAgentReq m_req;
    AgentProgressCallback m_progress = nullptr;
    AgentFinishedCallback m_finished = nullptr;
    void* m_userData = nullptr;
    bool m_cancelled = false;
    QByteArray m_reply;
    // The body outlives the request that reads it: declared before m_http, so the reply goes
    // first; a finished body is retired only after the next request has replaced the reply.
    std::unique_ptr<QUpFile> m_body;
    MyHttp m_http;
    QString m_boundary;
    QByteArray m_opening;
    QByteArray m_separator;
    QByteArray m_closing;
};
