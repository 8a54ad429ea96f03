#include "im/actions/ActIMSyncRetryBase.h"

#include "api/ApiUrls.h"
#include "api/JsonImMessage.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "im/actions/ImActionRecords.h"
#include "im/actions/SyncReplyReader.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "app/CommonUtils.h"

namespace {
const QString kFormType = QStringLiteral("application/x-www-form-urlencoded;charset=utf-8");
}

ActIMSyncRetryBase::ActIMSyncRetryBase(const char* className) : m_className(className) {}

void ActIMSyncRetryBase::setRetryTimes(int times) {
    if (!m_busy)
        m_retryLimit = times;
}

void ActIMSyncRetryBase::sendForm(const QString& url, const ParamList& own) {
    m_retryCount = 0;
    m_lastForm.clear();
    appendCommonParams(m_lastForm);
    m_lastForm += own;
    m_lastUrl = url;
    m_http.setContentType(kFormType);
    m_http.postForm(m_lastUrl, m_lastForm);
}

void ActIMSyncRetryBase::sendBetweenVersions(const QString& url, const QString& idField,
                                             const ActIMSyncBetweenVerReq& req) {
    qvLog(LogName::Info)
        ->print(3, "[Action] %s startAsync version %lld -> %lld", m_className,
                static_cast<long long>(req.leftVersion), static_cast<long long>(req.rightVersion));
    sendForm(url, {{QStringLiteral("uuid"), req.uuid},
                   {idField, req.chatObjectId},
                   {QStringLiteral("left_version"), QString::number(req.leftVersion)},
                   {QStringLiteral("right_version"), QString::number(req.rightVersion)},
                   {QStringLiteral("limit"), QString::number(req.limit)},
                   {QStringLiteral("devtp"), QString::number(req.devType)}});
}

void ActIMSyncRetryBase::reTry() {
    qvLog(LogName::Info)->print(3, "[Action] %s reTry", m_className);
    ++m_retryCount;
    m_replyData.clear();
    m_http.setContentType(kFormType);
    m_http.postForm(m_lastUrl, m_lastForm);
}

bool ActIMSyncRetryBase::readEnvelope(const QString& failText, QString& msg, QJsonObject& reply) const {
    reply = JsonValue::replyObject(m_replyData);
    return JsonImResult().parseSuccess(reply, failText, msg);
}

void ActIMSyncRetryBase::logOutcome(bool success, const QString& msg) const {
    if (m_http.errorCode() != 0)
        qvLog(LogName::Info)
            ->print(3, "[Action] %s httpFinished error=%d msg=%s", m_className, m_http.errorCode(),
                    m_http.errorString().toUtf8().constData());
    else
        qvLog(LogName::Info)
            ->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", m_className, success ? 1 : 0,
                    msg.toUtf8().constData());
}

bool ActIMSyncRetryBase::deliverNow(bool success) {
    if (success || m_retryCount >= m_retryLimit) {
        if (m_deleteWhenDelivered) {
            m_deleteWhenDelivered = false;
            m_autoDelete = true;
        }
        return true;
    }
    // The base deletes an auto-delete action after each reply: keep it for its retries.
    if (m_autoDelete) {
        m_deleteWhenDelivered = true;
        m_autoDelete = false;
    }
    QTimer::singleShot(0, this, &ActIMSyncRetryBase::reTry);
    return false;
}

bool ActIMSyncRetryBase::dropCancelled() {
    if (!m_cancelled)
        return false;
    if (m_deleteWhenDelivered) {
        m_deleteWhenDelivered = false;
        m_autoDelete = true;
    }
    return true;
}

bool ActIMSyncRetryBase::readReply(const QByteArray& bytes, bool group, const QString& failText, QString& msg,
                                   QList<ActRecordInfo>& records) {
    const QJsonObject reply = JsonValue::replyObject(bytes);
    if (!JsonImResult().parseSuccess(reply, failText, msg))
        return false;
    records = readRecords(reply, group);
    return true;
}

QList<ActRecordInfo> ActIMSyncRetryBase::readRecords(const QJsonObject& reply, bool group) {
    QList<ActRecordInfo> out;
    const JsonImMessage parser;
    const QJsonArray items = reply.value(QLatin1String("result")).toArray();
    for (const QJsonValue& item : items) {
        ActRecordInfo r;
        if (group)
            parser.parseGroupMessage(item.toObject(), r);
        else
            parser.parsePrivateMessage(item.toObject(), r);
        if (!isClientOnlyMsgType(r.recordType))
            out.append(r);
    }
    return out;
}

qint64 ActIMSyncRetryBase::readNextVersion(const QJsonObject& reply) {
    const QLatin1String key("next_version");
    return reply.contains(key) ? JsonValue::longFromText(reply.value(key)) : -1;
}

void ActIMSyncRetryBase::readAllMsgInPool(const QString& failText, bool group, AllMsgDeliver deliver) {
    if (m_http.errorCode() != 0) {
        const QString msg = networkFailureText();
        logOutcome(false, msg);
        if (deliverNow(false))
            deliver(false, msg, {});
        return;
    }
    struct Page {
        bool success = false;
        QString msg;
        QList<ActRecordInfo> records;
    };
    m_busy = true;
    // The base would delete an auto-delete action before the page is read: keep it until then.
    if (m_autoDelete) {
        m_deleteWhenDelivered = true;
        m_autoDelete = false;
    }
    const QPointer<ActIMSyncRetryBase> self(this);
    const QByteArray bytes = m_replyData;
    runInThreadPool([self, bytes, failText, group, deliver] {
        auto page = std::make_shared<Page>();
        // The usual reply in one pass over its bytes; anything else the general way.
        if (SyncReplyReader::read(bytes, group, page->records)) {
            page->success = true;
            page->msg = QStringLiteral("success");
        } else {
            page->records.clear();
            page->success = readReply(bytes, group, failText, page->msg, page->records);
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [self, page, deliver] {
                if (!self)
                    return;
                self->m_busy = false;
                if (!self->dropCancelled()) {
                    self->logOutcome(page->success, page->msg);
                    if (self->deliverNow(page->success))
                        deliver(page->success, page->msg, page->records);
                }
                if (self && self->m_autoDelete)
                    self->deleteLater();
            },
            Qt::QueuedConnection);
    });
}
