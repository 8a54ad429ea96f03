#include "app/UrlOpener.h"

#include <QDesktopServices>
#include <QStringList>

#include <utility>

#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {
class SystemUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener* g_installed = nullptr;

// The items the client adds to its requests, by the value of this session.
bool isSessionValue(const QString& key, const QString& value) {
    const QString own = key == QLatin1String("app_key")   ? apiAppKey()
                        : key == QLatin1String("comp_id") ? apiCompanyId()
                        : key == QLatin1String("plat")    ? apiPlatform()
                        : key == QLatin1String("build")   ? apiBuild()
                                                          : QString();
    return !own.isEmpty() && value == own;
}

bool names(const QString& text, const QString& secret) {
    if (secret.isEmpty())
        return false;
    return text.contains(secret) || QUrl::fromPercentEncoding(text.toUtf8()).contains(secret);
}
} // namespace

UrlOpener& UrlOpener::current() {
    static SystemUrlOpener system;
    return g_installed ? *g_installed : system;
}

UrlOpener* UrlOpener::install(UrlOpener* opener) { return std::exchange(g_installed, opener); }

std::optional<QUrl> UrlOpener::withoutSecrets(const QUrl& url) {
    QUrl out = url;
    if (url.hasQuery()) {
        // Item by item on the query as written, so what stays keeps its spelling and order.
        QStringList kept;
        for (const QString& item : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
            const int eq = item.indexOf(QLatin1Char('='));
            const QString key = QUrl::fromPercentEncoding(item.left(eq).toUtf8());
            const QString value = eq < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(eq + 1).toUtf8());
            if (!isSecretFieldName(key) && !isSessionValue(key, value))
                kept.append(item);
        }
        out.setQuery(kept.isEmpty() ? QString() : kept.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    // Anywhere else (a path, a fragment, a value of another name) the secret cannot be cut out
    // without guessing what the address means: such an address does not leave.
    const QString text = out.toString(QUrl::FullyEncoded);
    if (names(text, apiToken()) || names(text, getUserPassword()))
        return std::nullopt;
    return out;
}

bool UrlOpener::openUrl(const QUrl& url) {
    const std::optional<QUrl> clean = withoutSecrets(url);
    if (!clean) {
        qvLog(LogName::Info)->print(3, "[url] not handed to the desktop: the address names a secret");
        return false;
    }
    return current().open(*clean);
}

bool UrlOpener::openWebLink(const QString& href) {
    const QUrl url(href, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto")) {
        qvLog(LogName::Info)
            ->print(3, "[url] link not opened, scheme=%s", scheme.left(32).toUtf8().constData());
        return false;
    }
    return openUrl(url);
}
