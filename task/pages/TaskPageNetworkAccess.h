#pragma once
// Network access of the task pages. A task's description and its comments are HTML that any
// colleague writes, and the page fetched every picture they name as it was shown: opening a task
// told any server the colleague chose who read it, and when. The pages fetch from the service's
// own API hosts only (and local files and built-in resources); anything else is answered with an
// error without leaving the process. Referrers to other origins are dropped as for every page.

#include "web/NoForeignRefererAccess.h"

#include <QUrl>

class TaskPageNetworkAccess : public NoForeignRefererAccess {
    Q_OBJECT
public:
    using NoForeignRefererAccess::NoForeignRefererAccess;

    static bool isAllowed(const QUrl& url);

signals:
    void sigRefused(QUrl url);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
