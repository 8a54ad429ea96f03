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

// Percent-decoded until it stays the same, as a chain of servers and handlers may decode it:
// a secret encoded twice reads as itself. Each pass that changes it shortens it; nothing when it
// has not settled after many (then it is not let out).
std::optional<QString> fullyDecoded(QString text) {
    for (int pass = 0; pass < 32; ++pass) {
        const QString once = QUrl::fromPercentEncoding(text.toUtf8());
        if (once == text)
            return text;
        text = once;
    }
    return std::nullopt;
}

// Whether the decoded text names the secret, in whatever case.
bool names(const QString& text, const QString& secret) {
    if (secret.isEmpty())
        return false;
    const std::optional<QString> decoded = fullyDecoded(text);
    return !decoded || decoded->contains(secret, Qt::CaseInsensitive);
}

// Query items of a mail address that have the mail program attach a file of this computer.
bool isAttachment(const QString& key) {
    return key.compare(QLatin1String("attach"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("attachment"), Qt::CaseInsensitive) == 0;
}
} // namespace

UrlOpener& UrlOpener::current() {
    static SystemUrlOpener system;
    return g_installed ? *g_installed : system;
}

UrlOpener* UrlOpener::install(UrlOpener* opener) { return std::exchange(g_installed, opener); }

std::optional<QUrl> UrlOpener::withoutSecrets(const QUrl& url) {
    QUrl out = url;
    // The kept items' values one after the other: a secret split over two items is whole there.
    QString values;
    if (url.hasQuery()) {
        const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
        // Item by item on the query as written, so what stays keeps its spelling and order; read
        // fully decoded, so that no spelling of a name or a value gets past.
        QStringList kept;
        for (const QString& item : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
            const int eq = item.indexOf(QLatin1Char('='));
            const std::optional<QString> key = fullyDecoded(item.left(eq));
            const std::optional<QString> value = eq < 0 ? QString() : fullyDecoded(item.mid(eq + 1));
            if (!key || !value)
                return std::nullopt;
            if (isSecretFieldName(*key) || isSessionValue(*key, *value) || (mail && isAttachment(*key)))
                continue;
            kept.append(item);
            values += *value;
        }
        out.setQuery(kept.isEmpty() ? QString() : kept.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    // Anywhere else (a path, a fragment, a value of another name) the secret cannot be cut out
    // without guessing what the address means: such an address does not leave.
    const QString text = out.toString(QUrl::FullyEncoded);
    for (const QString& secret : {apiToken(), getUserPassword()})
        if (names(text, secret) || names(values, secret))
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
