#include "web/RegCompanyWebView.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "pages/WorkHtmlJS.h"

RegCompanyWebView::RegCompanyWebView(QWidget* parent)
    : WorkWebView(parent)
{
    connect(htmlJs(), &WorkHtmlJS::sigHttpAgentFinished, this, &RegCompanyWebView::slotHttpAgentFinished);
}

void RegCompanyWebView::slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp)
{
    QJsonObject answer;
    answer.insert(QStringLiteral("action"), rsp.action);
    answer.insert(QStringLiteral("url"), rsp.url);
    QJsonObject reply;
    if (rsp.isSucced) {
        reply = QJsonDocument::fromJson(rsp.msg.toUtf8()).object();
    } else {
        reply.insert(QStringLiteral("result"), 1);
        reply.insert(QStringLiteral("msg"), rsp.msg);
    }
    answer.insert(QStringLiteral("replydata"), reply);
    // No debug line with the object: registration replies may carry the new account's secrets.
    callJsFunctionWithObject(QStringLiteral("getResult"), answer);
}
