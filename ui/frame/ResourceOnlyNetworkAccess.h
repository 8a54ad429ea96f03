#pragma once
// Network access for views that show our own text: only the built-in resources (qrc:) are read;
// every other request, remote or local file, fails at once without touching the network.

#include <QNetworkAccessManager>

class ResourceOnlyNetworkAccess : public QNetworkAccessManager {
    Q_OBJECT
public:
    explicit ResourceOnlyNetworkAccess(QObject* parent = nullptr);

    // Requests refused so far; for tests and diagnostics.
    int refusedCount() const { return m_refused; }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override;

private:
    int m_refused = 0;
};
