#pragma once
// The page of every service web view. Pages of the service carry the session token in their
// address and reach native code, and a document learns the address it was reached from (the
// "Referer" and document.referrer) and, in a frame of the same origin, can reach its parent. So
// the view decides on the target, whatever the request's referrer says: while it shows one of
// our documents (WebOrigin) or a page with the token, a link, script navigation or redirect to
// anything else leaves the view for the desktop's browser, which gets only the target address,
// and a frame that is not ours is refused when it could reach the page (same origin) or learn
// the token. Loads the program asks for itself (loadAsked) go anywhere.

#include <QNetworkAccessManager>
#include <QUrl>
#include <QWebPage>

class GuardedWebPage : public QWebPage {
    Q_OBJECT
public:
    explicit GuardedWebPage(QObject* parent = nullptr);

    // The address names the session token: a "token" query value, or the current token anywhere.
    static bool carriesToken(const QUrl& url);
    // Whether a document at `target` must stay out of a view whose main frame shows (or is
    // loading) `viewDocument`; `referrer` is the request's "Referer".
    static bool mustStayOut(const QUrl& target, const QUrl& referrer, const QUrl& viewDocument,
                            bool mainFrame);

    // The program's own load of the main frame: accepted whatever it names.
    void loadAsked(const QNetworkRequest& request,
                   QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation,
                   const QByteArray& body = QByteArray());
    // The main frame's last navigation was refused here: a load that ends failed because of it
    // is not a failure to retry.
    bool mainNavigationRefused() const { return m_mainRefused; }
    int refusedNavigations() const { return m_refused; }

protected:
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request,
                                 NavigationType type) override;

private:
    // The last address the main frame was let to: what the view shows or is loading. A script
    // that rewrites the address (history.replaceState) does not change it.
    QUrl m_viewDocument;
    // The program's load, until the main frame's navigation to it has been seen.
    QUrl m_programTarget;
    bool m_programLoad = false;
    bool m_mainRefused = false;
    int m_refused = 0;
};
