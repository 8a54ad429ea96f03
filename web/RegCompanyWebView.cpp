/*
 * Closes the loop of the page's server calls: the dispatcher's finished signal reaches
 * slotHttpAgentFinished(), which passes one object to the page function getResult.
 */
#include "web/RegCompanyWebView.h"

#include <QJsonObject>

#include "web/PageRequestDispatcher.h"
#include "web/PageRequests.h"

RegCompanyWebView::RegCompanyWebView(const WebViewDeps& deps, QWidget* parent) : WorkWebView(deps, parent) {
    connect(htmlJs(), &PageRequestDispatcher::sigHttpAgentFinished, this,
            &RegCompanyWebView::slotHttpAgentFinished);
}

// Failed calls are passed on too, with result 1 inside "replydata". The action and url go along so
// that a reply can be matched to its call.
void RegCompanyWebView::slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp) {
    QJsonObject answer;
    answer.insert(QStringLiteral("action"), rsp.action);
    answer.insert(QStringLiteral("url"), rsp.url);
    answer.insert(QStringLiteral("replydata"), PageRequests::agentReply(rsp));
    // No debug line with the object: registration replies may carry the new account's secrets.
    callJsFunctionWithObject(QStringLiteral("getResult"), answer);
}
