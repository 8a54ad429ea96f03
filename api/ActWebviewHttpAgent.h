#pragma once
// One server call made for an embedded web page. The page names a path under the task
// service, its form-encoded parameters and extra headers; the agent adds the common query,
// sends it as POST or GET and hands the reply to a callback on the main thread.
// Requests only ever go to the API host of the endpoint table, whatever the page asks for.

#include <QByteArray>
#include <QJsonDocument>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include "api/MyHttp.h"

struct ActWebviewHttpAgentReq {
    QString url;
    QString reqType; // "POST" or "GET", exactly
    QString param;
    QString taskId;
    QString pageType;
    QString action;
    QString pId;
    QMap<QString, QVariant> httpHeader;
};

struct ActWebviewHttpAgentRsp {
    bool isSucced = false;
    QString msg; // the whole reply text on success, else the failure text
    QString taskId;
    QString pageType;
    QString agentId;
    QString url;
    QString action;
    QString pId;
    QJsonDocument replyDoc;
};
Q_DECLARE_METATYPE(ActWebviewHttpAgentRsp)

class ActWebviewHttpAgent : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(ActWebviewHttpAgentRsp* rsp, void* userData);

    explicit ActWebviewHttpAgent(QObject* parent = nullptr);
    ~ActWebviewHttpAgent() override;

    void setCallback(Callback callback, void* userData);
    QString agentId() const { return m_agentId; }

    // False, and no callback ever, for an unknown request type or a URL off the API host.
    bool startAsync(const ActWebviewHttpAgentReq& req);

    // The full URL the request goes to (before the common query), for a given page path.
    static QString fullUrlFor(const QString& url);

private slots:
    void httpReadyRead();
    void httpFinished();

private:
    QByteArray m_buffer;
    MyHttp m_http;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    QString m_agentId;
    QString m_url;
    QString m_reqType;
    QString m_param;
    QString m_taskId;
    QString m_pageType;
    QString m_action;
    QString m_pId;
    QMap<QString, QVariant> m_httpHeader;
    QString m_fullUrl;
};
