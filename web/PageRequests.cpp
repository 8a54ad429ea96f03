/*
 * Turns the loosely typed maps of a page's request into records and a finished server call into a
 * reply object, and keeps page values in an INI file. The functions share no state in memory:
 * saveCacheData() and readCacheData() meet through the file that cacheFilePath() works out anew on
 * each call.
 */
#include "web/PageRequests.h"

#include <QJsonDocument>
#include <QSettings>

#include "app/UserPaths.h"

namespace {
// A missing key gives an empty string, so the records below need no checks for absent fields.
QString text(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toString(); }
} // namespace

ActWebviewHttpAgentReq PageRequests::agentRequest(const QVariantMap& p) {
    ActWebviewHttpAgentReq req;
    req.url = text(p, "url");
    req.reqType = text(p, "type").toUpper();
    req.param = text(p, "param");
    req.action = text(p, "action");
    req.pageType = text(p, "page");
    req.taskId = text(p, "taskid");
    req.pId = text(p, "pid");
    req.httpHeader = p.value(QStringLiteral("httpHeader")).toMap();
    return req;
}

QList<AttachItemInfo> PageRequests::attachList(const QVariant& files) {
    QList<AttachItemInfo> list;
    for (const QVariant& v : files.toList()) {
        const QVariantMap m = v.toMap();
        AttachItemInfo a;
        a.id = text(m, "id");
        a.name = text(m, "name");
        // Going through text accepts both 12 and "12"; text that is no number gives 0.
        a.fileSize = m.value(QStringLiteral("fileSize")).toString().toLongLong();
        a.localPath = text(m, "localPath");
        a.path = text(m, "path");
        list.append(a);
    }
    return list;
}

QJsonObject PageRequests::agentReply(const ActWebviewHttpAgentRsp& rsp) {
    // A success whose text is not a JSON object gives an empty object, without a "result" of its
    // own.
    if (rsp.isSucced)
        return QJsonDocument::fromJson(rsp.msg.toUtf8()).object();
    QJsonObject reply;
    reply.insert(QStringLiteral("result"), 1);
    reply.insert(QStringLiteral("msg"), rsp.msg);
    return reply;
}

QString PageRequests::cacheFilePath() {
    return currentUserDir() + QStringLiteral("cacheData") + QStringLiteral(".ini");
}

void PageRequests::saveCacheData(const QVariantMap& data) {
    QSettings ini(cacheFilePath(), QSettings::IniFormat);
    // Keys absent from the map keep the values stored earlier: this merges and does not replace
    // the file.
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        ini.setValue(it.key(), it.value());
    ini.sync();
}

QJsonObject PageRequests::readCacheData(const QStringList& keys) {
    QSettings ini(cacheFilePath(), QSettings::IniFormat);
    QJsonObject answer;
    // A key never stored is answered with an empty string, so the page finds every key it asked
    // for.
    for (const QString& key : keys)
        answer.insert(key, ini.value(key).toString());
    return answer;
}
