/*
 * Loads a local HTML page with the user's id in its address and relays between the page and the
 * program. The page's requests arrive as signals of the dispatcher; answers go back as calls of
 * JavaScript functions in the page, with their values gathered in one object.
 */
#include "task/pages/SeparationMgrWebView.h"

#include <QUrl>

#include "app/SessionValues.h"
#include "task/pages/TaskWorkWebview.h"
#include "web/PageRequestDispatcher.h"
#include "web/PageRequests.h"

SeparationMgrWebView::SeparationMgrWebView(const WebViewDeps& deps, QWidget* parent)
    : WorkWebView(deps, parent) {
    // Both connections stand before the page is loaded, so a request it makes while starting finds
    // its receiver.
    connect(htmlJs(), &PageRequestDispatcher::sigHttpAgentFinished, this,
            &SeparationMgrWebView::slotHttpAgentFinished);
    connect(htmlJs(), &PageRequestDispatcher::sigOpenDeliverStaffList, this,
            &SeparationMgrWebView::sigOpenDeliverStaffList);
    loadUrl(pageUrl());
}

SeparationMgrWebView::~SeparationMgrWebView() = default;

QString SeparationMgrWebView::pageUrl() {
    // The path is encoded as a URL, so a space or "#" in the folder name does no harm. The id is
    // encoded on its own: "a&b" becomes "a%26b" and cannot begin a second parameter.
    return QUrl::fromLocalFile(TaskWorkWebview::templateDir() + QStringLiteral("empl_turnover/list.html"))
               .toString(QUrl::FullyEncoded) +
           QStringLiteral("?userID=") + QString::fromLatin1(QUrl::toPercentEncoding(getUserId()));
}

void SeparationMgrWebView::transferTask(const QString& otype, const QString& taskId, const QString& userId) {
    // Nothing is sent to the server here: the page gets the chosen person and carries on itself.
    callJsFunctionWithObject(QStringLiteral("emplTransferTask"), {{QStringLiteral("otype"), otype},
                                                                  {QStringLiteral("taskid"), taskId},
                                                                  {QStringLiteral("userid"), userId}});
}

void SeparationMgrWebView::slotHttpAgentFinished(ActWebviewHttpAgentRsp rsp) {
    callJsFunctionWithObject(QStringLiteral("getResult"),
                             {{QStringLiteral("action"), rsp.action},
                              {QStringLiteral("taskid"), rsp.taskId},
                              {QStringLiteral("url"), rsp.url},
                              {QStringLiteral("page"), rsp.pageType},
                              {QStringLiteral("replydata"), PageRequests::agentReply(rsp)}});
}
