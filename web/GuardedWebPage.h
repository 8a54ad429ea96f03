#pragma once
// The page of every service web view. Pages of the service carry the session token in their
// address, and a document learns the address it was reached from (the "Referer" and
// document.referrer) and, in a frame, can reach its parent: so no document that is not ours
// (WebOrigin) is let into a view from a page with the token. A link, script navigation or
// redirect from such a page to another origin leaves the view for the desktop's browser, which
// gets only the target address; a frame of another origin in such a page is refused. Loads the
// program asks for itself carry no referrer and pass.

#include <QWebPage>

class GuardedWebPage : public QWebPage {
    Q_OBJECT
public:
    explicit GuardedWebPage(QObject* parent = nullptr);

    // The address names the session token: a "token" query value, or the current token anywhere.
    static bool carriesToken(const QUrl& url);
    // Whether a document at `target`, reached from `referrer` inside a page whose main document
    // is `mainDocument`, must stay out of the view.
    static bool mustStayOut(const QUrl& target, const QUrl& referrer, const QUrl& mainDocument,
                            bool mainFrame);

    int refusedNavigations() const { return m_refused; }

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                 NavigationType type) override;

private:
    int m_refused = 0;
};
