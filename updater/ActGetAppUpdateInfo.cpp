/*
 * Sends one update check at a time over HTTP and turns the JSON answer into a result record for a
 * plain callback. Reply bytes gather in a buffer as they arrive; when the transfer finishes, the
 * buffer is parsed, or a network message is set instead, and the result is delivered. The busy
 * flag spans the whole run, including the callback, so a new check can start only after the
 * callback has returned. A cancelled check ends without any callback.
 */
#include "updater/ActGetAppUpdateInfo.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "updater/UpdSettings.h"
#include "updater/UpdUrls.h"

namespace upd {

namespace {

// A check reply is a few kilobytes; a server that sends more is not answering a check.
constexpr int kMaxReplyBytes = 1 << 20;

// A missing key and a value of another type both read as empty, so a number 5 gives an empty
// string, not "5".
QString str(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

} // namespace

ActGetAppUpdateInfo::ActGetAppUpdateInfo(QObject* parent) : QObject(parent) {
    connect(&m_http, &MyHttp::readyRead, this, &ActGetAppUpdateInfo::httpReadyRead);
    connect(&m_http, &MyHttp::finished, this, &ActGetAppUpdateInfo::httpFinished);
}

bool ActGetAppUpdateInfo::request(const QString& build, UpdateCheckCallback callback, void* userData) {
    if (m_busy)
        return false;
    m_busy = true;
    m_cancelled = false;
    m_buffer.clear();
    m_build = build;
    m_callback = callback;
    m_userData = userData;
    // An empty build is answered without network traffic: the callback runs before request()
    // returns, and the result is still true because the check was accepted and answered.
    if (build.isEmpty()) {
        ActGetAppUpdateInfoRsp rsp;
        rsp.msg = QStringLiteral("参数错误！！！");
        deliver(rsp);
        m_busy = false;
        return true;
    }
    m_http.get(updateCheckUrl() + appendUpdateQuery() + QStringLiteral("&build=") + build);
    return true;
}

void ActGetAppUpdateInfo::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActGetAppUpdateInfo::httpReadyRead() {
    m_buffer += m_http.readAll();
    // httpFinished tests the size again, so a reply cut off here is reported as a failure and its
    // partial body is never parsed.
    if (m_buffer.size() > kMaxReplyBytes)
        m_http.abort();
}

void ActGetAppUpdateInfo::httpFinished() {
    m_buffer += m_http.readAll();
    if (m_cancelled) {
        m_busy = false;
        return;
    }
    ActGetAppUpdateInfoRsp rsp;
    if (m_http.errorCode() != 0 || m_buffer.size() > kMaxReplyBytes)
        rsp.msg = QStringLiteral("出错了！网络异常，请稍后重试。");
    else
        parseReply(m_buffer, UpdSettings::platform(), rsp);
    deliver(rsp);
    // Cleared after the callback, so a request() made inside it returns false; the callback must
    // also leave this object alive, since a member is written here.
    m_busy = false;
}

void ActGetAppUpdateInfo::deliver(const ActGetAppUpdateInfoRsp& rsp) {
    if (m_callback)
        m_callback(rsp, m_userData);
}

void ActGetAppUpdateInfo::parseReply(const QByteArray& body, const QString& platform,
                                     ActGetAppUpdateInfoRsp& rsp) {
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QJsonValue result = root.value(QLatin1String("result"));
    // Anything but a number counts as code 1, a failure. A body that is not a JSON object ends up
    // here too, as an empty root without "result".
    const double codeValue = result.isDouble() ? result.toDouble() : 1.0;
    const int code = std::fabs(codeValue) < 2147483647.0 ? int(codeValue) : 1;
    rsp.isSucced = code == 0 || code == -10100;
    const QJsonValue msg = root.value(QLatin1String("msg"));
    rsp.msg = msg.isString() ? msg.toString() : QStringLiteral("检查软件更新失败！！！");
    QJsonObject app;
    QJsonObject patch;
    if (code == 0) {
        app = root.value(QLatin1String("app")).toObject();
        patch = root.value(QLatin1String("patch")).toObject();
    } else if (code == -10100) {
        const QJsonObject package = root.value(QLatin1String("version_info"))
                                        .toObject()
                                        .value(QStringLiteral("add_upgrade_package:") + platform)
                                        .toObject()
                                        .value(QLatin1String("package"))
                                        .toObject();
        app = package.value(QLatin1String("app")).toObject();
        patch = package.value(QLatin1String("patch")).toObject();
    } else {
        // Other codes leave with only isSucced and msg set; hasUpdate, status, app and patch stay
        // as the caller passed them.
        return;
    }
    if (!app.isEmpty()) {
        rsp.app.id = str(app, "id");
        rsp.app.name = str(app, "name");
        rsp.app.builder = str(app, "builder");
        rsp.app.logo = str(app, "logo");
        rsp.app.desc = str(app, "desc");
        rsp.app.site = str(app, "site");
    }
    // Also reached when a level of the nested forced-update path is absent, as each missing step
    // yields an empty object: the check then succeeds with no update.
    if (patch.isEmpty()) {
        rsp.hasUpdate = false;
        rsp.status = QStringLiteral("已经是最新版本，不需要更新。");
        return;
    }
    rsp.hasUpdate = true;
    rsp.status = QStringLiteral("软件有新版本。");
    rsp.patch.edition = str(patch, "edition");
    rsp.patch.cmd = str(patch, "cmd");
    rsp.patch.desc = str(patch, "desc");
    rsp.patch.md5 = str(patch, "md5");
    const QJsonValue build = patch.value(QLatin1String("build"));
    const double number = build.isDouble() ? build.toDouble() : 0.0;
    // Out-of-range numbers read as 0 rather than overflowing the conversion.
    rsp.patch.build = QString::number(std::fabs(number) < 2147483647.0 ? int(number) : 0);
    rsp.patch.url = str(patch, "url");
    rsp.patch.size = str(patch, "size");
    rsp.patch.manifest = str(patch, "manifest");
    rsp.patch.signature = str(patch, "signature");
}

} // namespace upd
