#include "web/WebOrigin.h"

#include <QCoreApplication>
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

// The service's pages that the client opens; every other path of the API host is content.
bool isServicePage(const QUrl& url) {
    const QString path = WebOrigin::servedPath(url);
    if (path.isEmpty())
        return false;
    const ApiUrls& u = apiUrls();
    for (const QString* page :
         {&u.postIndexPageUrl, &u.postDetailPageUrl, &u.documentCenterListPageUrl,
          &u.documentCenterLogsPageUrl, &u.regCompanyPageUrl, &u.passwordPageUrl, &u.adminIndexPageUrl,
          &u.reportIndexPageUrl, &u.reportDetailPageUrl, &u.kpiListPageUrl, &u.kpiUiPageUrl,
          &u.kpiModalUiPageUrl, &u.hrIndexPageUrl, &u.projectListPageUrl, &u.projectDetailPageUrl,
          &u.financeIndexPageUrl, &u.crmIndexPageUrl, &u.dashboardPageUrl})
        if (!page->isEmpty() && QUrl(*page).path() == path)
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
    return (isApiHost(url) && isServicePage(url)) || isOurFile(url);
}

QString WebOrigin::servedPath(const QUrl& url) {
    // "%2F" is one segment to one server and a separator to another.
    const QString encoded = url.path(QUrl::FullyEncoded);
    if (encoded.contains(QLatin1String("%2F"), Qt::CaseInsensitive) ||
        encoded.contains(QLatin1String("%5C"), Qt::CaseInsensitive))
        return QString();
    const QString decoded = url.path(QUrl::FullyDecoded);
    if (!decoded.startsWith(QLatin1Char('/')) || decoded.contains(QLatin1Char('\\')) ||
        decoded.contains(QChar(0)))
        return QString();
    QStringList segments;
    const QStringList parts = decoded.mid(1).split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        // Servers drop a segment's parameters: "down;v=1" is "down".
        const QString segment = parts.at(i).left(parts.at(i).indexOf(QLatin1Char(';')));
        const bool last = i == parts.size() - 1;
        if (segment == QLatin1String("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
            if (last)
                segments.append(QString());
        } else if (segment == QLatin1String(".")) {
            if (last)
                segments.append(QString());
        } else {
            segments.append(segment);
        }
    }
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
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
