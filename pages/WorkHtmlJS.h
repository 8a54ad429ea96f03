#pragma once
// The request dispatcher of the work pages. A page's notify() text (keys "apiName" and
// "params") arrives here through the view's page bridge, never from script directly: this
// object is not published, so none of its signals or slots can be called by a page.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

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
