#include "web/WebOrigin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {
QString g_programDirOverride;

int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool isApiHost(const QUrl& url) {
    const QUrl api(getApiBaseUrl(0), QUrl::TolerantMode);
    if (api.host().isEmpty() || url.host().isEmpty())
        return false;
    return url.scheme().compare(api.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(api.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(url) == effectivePort(api) && url.userInfo().isEmpty();
}

// Where the API host sends back files that users uploaded: a page there is a user's file, not
// one of the service's pages, whatever host serves it.
bool isFileDownloadPath(const QUrl& url) {
    static const QStringList prefixes{QStringLiteral("/qtask/api/file/down/"),
                                      QStringLiteral("/qtask/api/inbox/file/")};
    const QString path = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    for (const QString& prefix : prefixes)
        if (path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool isOurFile(const QUrl& url) {
    if (!url.isLocalFile() || !url.host().isEmpty())
        return false;
    // The real path: "..", symbolic links and doubled separators cannot lead out of the folder.
    const QString real = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const QString root = WebOrigin::programDir();
    return !real.isEmpty() && !root.isEmpty() && real.startsWith(root);
}

const QStringList& secretKeys() {
    static const QStringList keys{QStringLiteral("password"), QStringLiteral("token"), QStringLiteral("pwd"),
                                  QStringLiteral("passwd")};
    return keys;
}
} // namespace

QString WebOrigin::programDir() {
    const QString dir =
        g_programDirOverride.isEmpty() ? QCoreApplication::applicationDirPath() : g_programDirOverride;
    const QString real = QFileInfo(dir).canonicalFilePath();
    return real.isEmpty() ? QString() : real + QLatin1Char('/');
}

void WebOrigin::setProgramDirForTest(const QString& dir) { g_programDirOverride = dir; }

bool WebOrigin::isTrusted(const QUrl& url) {
    if (!url.isValid())
        return false;
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return true;
    return (isApiHost(url) && !isFileDownloadPath(url)) || isOurFile(url);
}

QString WebOrigin::redactUrl(const QString& url) {
    QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() || !u.hasQuery())
        return redactText(url);
    QUrlQuery q(u);
    bool changed = false;
    for (const auto& item : q.queryItems()) {
        if (secretKeys().contains(item.first, Qt::CaseInsensitive)) {
            q.removeAllQueryItems(item.first);
            q.addQueryItem(item.first, QStringLiteral("***"));
            changed = true;
        }
    }
    if (changed)
        u.setQuery(q);
    return redactText(u.toString());
}

QString WebOrigin::redactText(const QString& text) {
    QString out = maskSecret(maskSecret(text, apiToken()), getUserPassword());
    // "password":"..." in JSON and password=... in form or query text.
    static const QRegularExpression json(
        QStringLiteral("(\"(?:password|token|pwd|passwd)\"\\s*:\\s*\")((?:[^\"\\\\]|\\\\.)*)(\")"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression form(
        QStringLiteral("((?:^|[?&\\s])(?:password|token|pwd|passwd)=)([^&\\s\"]*)"),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(json, QStringLiteral("\\1***\\3"));
    out.replace(form, QStringLiteral("\\1***"));
    return out;
}
