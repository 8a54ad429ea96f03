#pragma once
// The request dispatcher of the work pages. A page's notify() text (keys "apiName" and
// "params") arrives here through the view's page bridge, never from script directly: this
// object is not published, so none of its signals or slots can be called by a page.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "api/ActWebviewHttpAgent.h"
#include "app/AttachItemInfo.h"

class WorkHtmlJS : public QObject {
    Q_OBJECT
public:
    explicit WorkHtmlJS(QObject* parent = nullptr);
    ~WorkHtmlJS() override;

    // True when the text was a request this object knows (or not JSON at all).
    bool notify(const QString& str);
    static QString cacheFilePath();

    // The parts of a request every page view reads alike.
    static ActWebviewHttpAgentReq agentRequest(const QVariantMap& params);
    static QList<AttachItemInfo> attachList(const QVariant& files);
    // The "replydata" of a finished server call: the reply object, or result 1 and the failure.
    static QJsonObject agentReply(const ActWebviewHttpAgentRsp& rsp);
    static void saveCacheData(const QVariantMap& data);
    static QJsonObject readCacheData(const QStringList& keys);

signals:
    void sigHttpAgentFinished(ActWebviewHttpAgentRsp rsp);
    void sigAddAttachFile(QString taskId, QList<AttachItemInfo>& attachments, FileFilterE type, int limitNum);
    void sigCloseWin();
    void sigRightClicked(QString fullpath);
    void sigLogin(QString id);
    void sigLoginAfterReg(QString id, QString password);
    void sigDownloadTemplete(QString templeteUrl);
    void sigDownloadAccountList(QString accListUrl);
    void sigRightClickedInEditor(bool hasContent, bool hasSelect, QString editorName);
    void sigGetCacheData(QStringList value);

private:
    static void agentCallback(ActWebviewHttpAgentRsp* rsp, void* self);
    void agentFinished(const ActWebviewHttpAgentRsp& rsp);

    QList<ActWebviewHttpAgent*> m_agents;
};
