#pragma once
// The transcript page's only way out: built-in resources and the files of the user's image,
// voice and temporary folders, and the head pictures the client keeps. Everything else (web addresses, other
// files, data: addresses) is answered with an error without leaving the process; remote pictures reach the
// page only through the image cache.

#include <QNetworkAccessManager>
#include <QUrl>

class MsgPageNetworkAccess : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    static bool isAllowed(const QUrl& url);

signals:
    void sigRefused(QUrl url);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};
