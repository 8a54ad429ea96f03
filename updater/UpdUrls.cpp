/*
 * Builds the update-check address from the scheme flag and the configured host. initUpdateUrls()
 * stores the result, so the scheme must be set before it runs; until then updateCheckUrl() is
 * empty, and later changes do not reach it.
 */
#include "updater/UpdUrls.h"

#include <QUrl>

#include "updater/UpdSettings.h"

namespace upd {

namespace {

bool g_https = true;
QString g_checkUrl;

// Keeps a value from breaking the query apart: "a&b" becomes "a%26b".
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

} // namespace

bool useHttpsScheme() { return g_https; }
void setUseHttpsScheme(bool https) { g_https = https; }

QString getApiBaseUrl(int kind) {
    Q_UNUSED(kind) // the updater knows only the first API host
    return (g_https ? QStringLiteral("https://") : QStringLiteral("http://")) + UpdSettings::apiHost() +
           QLatin1Char('/');
}

void initUpdateUrls() {
    g_checkUrl = getApiBaseUrl(0) + QStringLiteral("qtask/") + QStringLiteral("api/") +
                 QStringLiteral("app/check_upgrade.json");
}

QString updateCheckUrl() { return g_checkUrl; }

QString appendUpdateQuery() {
    return QStringLiteral("?app_key=") + encoded(UpdSettings::appKey()) + QStringLiteral("&token=") +
           QStringLiteral("&comp_id=") + QStringLiteral("&plat=") + encoded(UpdSettings::platform());
}

} // namespace upd
