#pragma once
// Network access of the service's pages. Their addresses may carry the session token, and a page
// hands its address to every resource it loads as "Referer": a request to another origin
// (scheme, host and port) goes without one.

#include <QNetworkAccessManager>

class NoForeignRefererAccess : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit NoForeignRefererAccess(QObject* parent = nullptr);

    // The request as it is sent: without its referrer when that names another origin.
    static QNetworkRequest withoutForeignReferer(const QNetworkRequest& request);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
