#pragma once
// The work view of the company-registration page: every result of the page's server calls
// goes back to the page.

#include "web/WorkWebView.h"

#include "api/ActWebviewHttpAgent.h"

class RegCompanyWebView : public WorkWebView {
    Q_OBJECT
public:
    explicit RegCompanyWebView(const WebViewDeps& deps, QWidget* parent = nullptr);

public slots:
    void slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp);
};
