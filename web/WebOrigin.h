#pragma once
// Which documents may talk to native code. A page reaches the client only when its main frame
// shows the configured API host (same scheme, host and port) or one of our own files: built-in
// resources (qrc:) and files whose real path lies under the program folder. Everything else - a
// link to another site, a redirect, a file the user was sent, an uploaded file that the API host
// sends back under its file-download paths - gets no bridge.
// Also the one place that strips secrets from page addresses and texts before they are logged.

#include <QString>
#include <QUrl>

class WebOrigin {
public:
    static bool isTrusted(const QUrl& url);
    // The real program folder, ending in "/"; tests may point it elsewhere (empty restores it).
    static QString programDir();
    static void setProgramDirForTest(const QString& dir);

    // The address with the values of "password" and "token" query parameters blanked.
    static QString redactUrl(const QString& url);
    // Any text (a request, a form body): the session token and password, and the values of
    // password and token fields in JSON or form text, blanked.
    static QString redactText(const QString& text);
};
