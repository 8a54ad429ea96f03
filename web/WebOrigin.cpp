/*
 * Decides whether a document may talk to native code, and blanks secrets in addresses and texts.
 * An address passes as a qrc: resource, a listed service page or a file under the program folder.
 * The frame overload starts with that address check and, for http and https, also compares the
 * engine's origin with the address. redactUrl() blanks query fields by name and ends in
 * redactText(), which handles the session's own values and fields in JSON or form text.
 */
#include "web/WebOrigin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebFrame>
#include <QWebSecurityOrigin>

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "web/ServiceAddress.h"

namespace {
QString g_programDirOverride;

// The service's pages that the client opens, each by the exact rule of ServiceAddress::isPage;
// every other address of the API host is content.
bool isServicePage(const QUrl& url) {
    const ApiUrls& u = apiUrls();
    // A new page that needs the bridge must join this list; otherwise its address counts as
    // content.
    for (const QString* page :
         {&u.postIndexPageUrl, &u.postDetailPageUrl, &u.documentCenterListPageUrl,
          &u.documentCenterLogsPageUrl, &u.regCompanyPageUrl, &u.passwordPageUrl, &u.adminIndexPageUrl,
          &u.reportIndexPageUrl, &u.reportDetailPageUrl, &u.kpiListPageUrl, &u.kpiUiPageUrl,
          &u.kpiModalUiPageUrl, &u.hrIndexPageUrl, &u.projectListPageUrl, &u.projectDetailPageUrl,
          &u.financeIndexPageUrl, &u.crmIndexPageUrl, &u.dashboardPageUrl, &u.serviceTermsPageUrl})
        if (ServiceAddress::isPage(url, *page))
            return true;
    return false;
}

bool isOurFile(const QUrl& url) {
    // A file address with a host names a network share, so it is refused before its path is looked
    // at.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return false;
    // The real path: "..", symbolic links and doubled separators cannot lead out of the folder.
    const QString real = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const QString root = WebOrigin::programDir();
    // A missing file has an empty real path and is refused. An empty root must be too, as it would
    // be a prefix of every path. The root's closing "/" keeps /opt/app2/x.html from matching
    // /opt/app/.
    return !real.isEmpty() && !root.isEmpty() && real.startsWith(root);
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
    return isServicePage(url) || isOurFile(url);
}

bool WebOrigin::isTrusted(const QWebFrame* frame) {
    if (!frame)
        return false;
    const QUrl url = frame->url();
    if (!isTrusted(url))
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return true;
    const QWebSecurityOrigin origin = frame->securityOrigin();
    // An origin may carry no port of its own, as with a scheme's default; the address's port then
    // stands in.
    const int port = origin.port() > 0 ? origin.port() : ServiceAddress::portOf(url);
    return origin.scheme().compare(scheme, Qt::CaseInsensitive) == 0 &&
           ServiceAddress::bareHost(origin.host()) == ServiceAddress::bareHost(url.host()) &&
           port == ServiceAddress::portOf(url);
}

QString WebOrigin::redactUrl(const QString& url) {
    QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() || !u.hasQuery())
        return redactText(url);
    QUrlQuery q(u);
    bool changed = false;
    for (const auto& item : q.queryItems()) {
        if (isSecretFieldName(item.first)) {
            // Removes duplicates as well: token=a&token=b ends as a single token=***, moved behind
            // the other fields.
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
    // The session's values are masked wherever they stand; the patterns below go by field name
    // instead.
    QString out = maskSecret(maskSecret(text, apiToken()), getUserPassword());
    // "password":"..." in JSON and password=... in form or query text.
    static const QRegularExpression json(
        QStringLiteral("(\"(?:password|token|pwd|passwd)\"\\s*:\\s*\")((?:[^\"\\\\]|\\\\.)*)(\")"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression form(
        QStringLiteral("((?:^|[?&\\s])(?:password|token|pwd|passwd)=)([^&\\s\"]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // An escaped quote does not end the value, so "pwd":"a\"b" becomes "pwd":"***" as a whole.
    out.replace(json, QStringLiteral("\\1***\\3"));
    // For example, a=1&token=xyz&b=2 becomes a=1&token=***&b=2.
    out.replace(form, QStringLiteral("\\1***"));
    return out;
}
