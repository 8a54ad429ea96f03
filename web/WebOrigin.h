#pragma once
// Which documents may talk to native code. A page reaches the client only when its main frame
// shows one of the pages the client itself opens: a page of the service on the configured API
// host (same scheme, host and port, and a path of the endpoint table's page list), a built-in
// resource (qrc:) or a file whose real path lies under the program folder. Everything else - a
// link to another site, a redirect, a file the user was sent, and every other address of the API
// host, which may send back what users uploaded - is content and gets no bridge.
// Also the one place that strips secrets from page addresses and texts before they are logged.

#include <QString>
#include <QUrl>

class WebOrigin {
public:
    static bool isTrusted(const QUrl& url);
    // The path as a server reads it: decoded, the parameters (";...") of every segment dropped and
    // dot segments resolved. Empty when servers may read it differently (an encoded separator).
    static QString servedPath(const QUrl& url);
    // The real program folder, ending in "/"; tests may point it elsewhere (empty restores it).
    static QString programDir();
    static void setProgramDirForTest(const QString& dir);

    // The address with the values of "password" and "token" query parameters blanked.
    static QString redactUrl(const QString& url);
    // Any text (a request, a form body): the session token and password, and the values of
    // password and token fields in JSON or form text, blanked.
    static QString redactText(const QString& text);
};
