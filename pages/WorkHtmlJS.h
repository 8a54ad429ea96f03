#pragma once
// The request dispatcher of the work and task pages. A page's notify() text (keys "apiName" and
// "params") arrives here through the view's page bridge, never from script directly: this
// object is not published, so none of its signals or slots can be called by a page.
// The API name is looked up in a fixed, case-sensitive table; the handler emits a signal of
// PageRequestDispatcher (all the views see of this object) for the owning view (direct
// connections: the listeners run inside notify), emits on the signal hub, asks the
// standalone-window manager for a window, or starts a server exchange whose agent the bridge
// owns until it completes. Main thread only.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "api/ActWebviewHttpAgent.h"
#include "transfer/TransferRecords.h"
#include "web/PageRequestDispatcher.h"

class ActWebviewUploadAgent;
class PageServices;
struct PagesProjectDetail;

class WorkHtmlJS : public PageRequestDispatcher {
    Q_OBJECT
public:
    enum SyncKind { NoSync = 0, TaskSync = 1, TaskAndCommentSync = 2 };

    explicit WorkHtmlJS(QObject* parent = nullptr);
    ~WorkHtmlJS() override;

    // The dispatch code of an API name; 0 for a name that is not in the table.
    static int apiCode(const QString& apiName);
    static const QMap<QString, int>& apiTable();
    // The request as it is logged: every value whose key names a password or token is masked,
    // in "params" (at any depth) and in the form or JSON text of "param".
    static QString logText(const QString& request);
    // What a finished page request of the agent asks of the task synchronisation.
    static SyncKind syncFor(bool success, const QString& pageType, const QString& action);
    // Post kind of a "send_post" type.
    static int postKind(const QString& type);
    // Whether the user may see a project: its creator, else any of its partners.
    static bool maySeeProject(const PagesProjectDetail& project, const QString& userId);

    int pendingHttpAgentCount() const;
    int pendingUploadCount() const;

    static void httpAgentFinishedCallback(ActWebviewHttpAgentRsp* rsp, void* bridge);
    static void uploadFinishedCallback(const ActWebviewUploadAgentRsp& result, void* bridge);

public slots:
    // True when the text named an API of the table (or was not JSON at all).
    bool notify(const QString& str) override;
    void slotGetProjectDetailInfo(const PagesProjectDetail& rsp);

private:
    // The services of the standalone windows' manager; null without one.
    static PageServices* pageServices();
    void dispatch(int code, const QVariantMap& p);
    void dispatchTask(int code, const QVariantMap& p);
    void dispatchLinks(int code, const QVariantMap& p);
    void startHttpAgent(const QVariantMap& p);
    void startBatchUpload(const QVariantMap& p);
    void queryProject(const QString& id);
    void saveBoxHeight(const QVariantMap& p);
    void getAttachment(const QVariantMap& p);
    void clickHyperlink(const QString& href);
    void downloadFile(const QVariantMap& p);
    void openTaskResource(const QString& url);
    void onHttpAgentFinished(const ActWebviewHttpAgentRsp& rsp);
    void onUploadFinished(const ActWebviewUploadAgentRsp& result);

    mutable QMutex m_agentLock;
    QList<ActWebviewHttpAgent*> m_agents;
    mutable QMutex m_uploadLock;
    QList<ActWebviewUploadAgent*> m_uploads;
};
