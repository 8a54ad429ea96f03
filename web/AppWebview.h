#pragma once
// The view of the service's web applications: a BaseWebView whose pages learn, after every
// load, every request name the client understands, and which handles requests of its own when
// the base does not know a name.

#include <QMap>
#include <QStringList>

#include "web/BaseWebView.h"

class AppWebview : public BaseWebView {
    Q_OBJECT
public:
    explicit AppWebview(int appType, QWidget* parent = nullptr);

    void loadUrl(const QString& url);
    int appType() const { return m_appType; }
    // This view's names (sorted), then the base's (sorted).
    QStringList allApiNames() const;

public slots:
    bool notify(QString str) override;

private slots:
    void slotRefreshPost();
    void slotUserInfoUpdate(QString id);

private:
    void downloadTemplate(const QString& url, const QString& proposedPath);
    void startDiscussions(const QString& name, const QStringList& members);
    void configCardPunch();

    QMap<QString, int> m_appApiNameMap;
    int m_appType;
    bool m_downloading = false;
};
