#pragma once
// The parts of a page's requests that every page view reads alike: a server call through the
// agent and its reply, the attachment records a page hands over, and the per-user cache values.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "api/ActWebviewHttpAgent.h"
#include "app/AttachItemInfo.h"

class PageRequests {
public:
    static ActWebviewHttpAgentReq agentRequest(const QVariantMap& params);
    static QList<AttachItemInfo> attachList(const QVariant& files);
    // The "replydata" of a finished server call: the reply object, or result 1 and the failure.
    static QJsonObject agentReply(const ActWebviewHttpAgentRsp& rsp);
    // The signed-in user's cache file of page values.
    static QString cacheFilePath();
    static void saveCacheData(const QVariantMap& data);
    static QJsonObject readCacheData(const QStringList& keys);
};
