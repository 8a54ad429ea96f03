#pragma once
// A web page that only shows the HTML it is given: no scripts, plug-ins or remote content, and
// it never navigates. A clicked link is handed out through linkClicked; a refresh, a form, a
// frame or anything else that would load another page is refused.

#include <QWebPage>

class ResourceOnlyNetworkAccess;

class TextOnlyWebPage : public QWebPage {
    Q_OBJECT
public:
    explicit TextOnlyWebPage(QObject* parent = nullptr);

    ResourceOnlyNetworkAccess* resourceAccess() const { return m_access; }
    // Navigations refused so far (link clicks not counted).
    int refusedNavigations() const { return m_refused; }

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                 NavigationType type) override;

private:
    ResourceOnlyNetworkAccess* m_access;
    int m_refused = 0;
};
