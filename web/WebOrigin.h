#pragma once
// Which documents may talk to native code. A page reaches the client only when its main frame
// shows one of the pages the client itself opens: a page of the service on the configured API
// host (same scheme, host and port, and a path that is exactly one of the endpoint table's page
// paths as the request sends it), a built-in resource (qrc:) or a file whose real path lies under
// the program folder. Everything else - a link to another site, a redirect, a file the user was
// sent, and every other address of the API host, which may send back what users uploaded - is
// content and gets no bridge. No spelling of a path is read the way some server might read it
// ("..;", "%2e%2e", ";jsessionid"): a server that takes files from the path as sent would answer
// such a path with an upload, so only the exact page path is a page.
// Also the one place that strips secrets from page addresses and texts before they are logged.

#include <QString>
#include <QUrl>

class QWebFrame;

class WebOrigin {
public:
    static bool isTrusted(const QUrl& url);
    // The frame's document: its address as above, and its origin as the engine holds it, with the
    // host as the address wrote it. QUrl reads "2130706433" or "0x7f.1" as 127.0.0.1 where the
    // engine gives the document an origin of its own.
    static bool isTrusted(const QWebFrame* frame);
    // The real program folder, ending in "/"; tests may point it elsewhere (empty restores it).
    static QString programDir();
    static void setProgramDirForTest(const QString& dir);

    // The address with the values of "password" and "token" query parameters blanked.
    static QString redactUrl(const QString& url);
    // Any text (a request, a form body): the session token and password, and the values of
    // password and token fields in JSON or form text, blanked.
    static QString redactText(const QString& text);
};
