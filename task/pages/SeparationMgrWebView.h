#pragma once
// The page of the turnover hand-over ("empl_turnover/list.html"): loads it for the signed-in
// user, returns the replies of the page's server requests and passes the page's hand-over
// requests on.

#include "api/ActWebviewHttpAgent.h"
#include "web/WorkWebView.h"

class SeparationMgrWebView : public WorkWebView {
    Q_OBJECT
public:
    explicit SeparationMgrWebView(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~SeparationMgrWebView() override;

    static QString pageUrl();
    void transferTask(const QString& otype, const QString& taskId, const QString& userId);

signals:
    void sigOpenDeliverStaffList(QString otype, QString taskId, QString PrincipalId);

public slots:
    void slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp);
};
