#include "login/ActUserIco.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "api/QUpFile.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {
const char* const kIconFormType = "application/x-www-form-urlencoded;charset=utf-8";

void logResult(const char* name, MyHttp& http, bool ok, const QString& msg) {
    if (http.errorCode() != 0)
        qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s", name, http.errorCode(),
                       http.errorString().toUtf8().constData());
    else
        qvLog()->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", name, ok ? 1 : 0,
                       msg.toUtf8().constData());
}

// The envelope, or the network text after a transport failure.
QJsonObject check(MyHttp& http, const QByteArray& body, const QString& failText, bool& ok, QString& msg) {
    if (http.errorCode() != 0) {
        ok = false;
        msg = networkFailureText();
        return QJsonObject();
    }
    const QJsonObject obj = JsonValue::replyObject(body);
    ok = JsonReply().checkResult(obj, failText, msg);
    return obj;
}
} // namespace

QString ActUserUploadIco::makeBoundary() {
    // Random, so no image can contain the boundary by design of a sender.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

ActUserUploadIco::ActUserUploadIco() : m_boundary(makeBoundary()) {
    m_open = "--" + m_boundary.toLatin1() + "\r\n";
    m_middle = "\r\n--" + m_boundary.toLatin1() + "\r\n";
    m_close = "\r\n--" + m_boundary.toLatin1() + "--\r\n";
    connect(&m_http, &MyHttp::uploadProgress, this, &ActUserUploadIco::sigUpdatePrg);
}

bool ActUserUploadIco::startAsync() {
    qvLog()->print(3, "[Action] ActUserUploadIco startAsync icoPath=%s", m_path.toUtf8().constData());
    // The suffix of the file name only: a dot in a folder name is no suffix.
    const QString fileName =
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + QFileInfo(m_path).suffix();
    const QByteArray tokenPart = QByteArray("Content-Disposition: form-data; name=\"token\"\r\n"
                                            "Content-Type: text/plain; charset=US-ASCII\r\n"
                                            "Content-Transfer-Encoding: 8bit\r\n\r\n") +
                                 apiToken().toUtf8();
    const QByteArray fileHead =
        QStringLiteral("Content-Disposition: form-data; name=\"file\"; filename=\"%1\"\r\n"
                       "Content-Type: application/octet-stream\r\n"
                       "Content-Transfer-Encoding: binary\r\n\r\n")
            .arg(QString::fromUtf8(QUpFile::quotedFileName(fileName)))
            .toUtf8();
    // The old body is retired only after the new request has replaced the reply that read it.
    QUpFile* retired = m_body;
    m_body = new QUpFile(m_path, m_open + tokenPart + m_middle + fileHead, m_close, this);
    if (!m_body->openAll()) {
        delete m_body;
        m_body = retired;
        m_busy = false; // no request runs, so the next start must not be ignored
        ActUserUploadIcoRsp rsp;
        rsp.msg = QStringLiteral("文件打开失败");
        emit sigGetHttpResult(rsp);
        return true;
    }
    m_http.setContentType(QStringLiteral("multipart/form-data; boundary=") + m_boundary);
    m_http.setContentLength(m_body->size());
    m_http.postStream(apiUrls().userUploadHeaderIco + appendCommonQuery(), m_body);
    if (retired)
        retired->deleteLater();
    return true;
}

void ActUserUploadIco::handleResult() {
    if (m_body)
        m_body->closeAll();
    if (m_cancelled)
        return;
    ActUserUploadIcoRsp rsp;
    const QJsonObject obj =
        check(m_http, m_replyData, QStringLiteral("头像上传失败！！！"), rsp.isSucced, rsp.msg);
    if (rsp.isSucced)
        rsp.url = JsonValue::text(obj.value(QLatin1String("url")));
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActUserUploadIco httpFinished errror=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    else
        logResult("ActUserUploadIco", m_http, rsp.isSucced, rsp.msg);
    emit sigGetHttpResult(rsp);
}

bool ActUserUpdateIco::startAsync() {
    qvLog()->print(3, "[Action] ActUserUpdateIco startAsync icoUrl=%s", m_url.toUtf8().constData());
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("ico"), m_url});
    m_http.setContentType(QString::fromLatin1(kIconFormType));
    m_http.postForm(apiUrls().userChangeHeaderIco, params);
    return true;
}

void ActUserUpdateIco::handleResult() {
    if (m_cancelled)
        return;
    ActUserUpdateIcoRsp rsp;
    check(m_http, m_replyData, QStringLiteral("修改头像失败！！！"), rsp.isSucced, rsp.msg);
    logResult("ActUserUpdateIco", m_http, rsp.isSucced, rsp.msg);
    emit sigGetHttpResult(rsp);
}

bool ActUserIcoGetAll::startAsync() {
    qvLog()->print(3, "[Action] ActUserIcoGetAll startAsync");
    m_replyData.clear();
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().userHistoryHeaderIco, params);
    return true;
}

void ActUserIcoGetAll::handleResult() {
    if (m_cancelled)
        return;
    ActUserIcoGetAllRsp rsp;
    const QJsonObject obj =
        check(m_http, m_replyData, QStringLiteral("获取用户历史头像失败！！！"), rsp.isSucced, rsp.msg);
    if (rsp.isSucced) {
        for (const QJsonValue& v : obj.value(QLatin1String("icos")).toArray()) {
            const QJsonObject o = v.toObject();
            rsp.icos << ActUserIcoInfo{QString::number(JsonValue::wholeNumber(o.value(QLatin1String("id")))),
                                       JsonValue::text(o.value(QLatin1String("url")))};
        }
    }
    logResult("ActUserIcoGetAll", m_http, rsp.isSucced, rsp.msg);
    emit sigGetHttpResult(rsp);
}

bool ActUserIcoDel::startAsync() {
    qvLog()->print(3, "[Action] ActUserIcoDel startAsync");
    m_replyData.clear();
    if (m_ids.isEmpty())
        return true;
    ParamList params;
    appendCommonParams(params);
    for (const QString& id : qAsConst(m_ids))
        params.append({QStringLiteral("ico_id"), id});
    m_http.setContentType(QString::fromLatin1(kIconFormType));
    m_http.postForm(apiUrls().userDeleteHistoryHeaderIco, params);
    return true;
}

void ActUserIcoDel::handleResult() {
    ActUserIcoDelRsp rsp;
    // A cancelled request is reported too, as a failure with the action's own text.
    if (m_cancelled) {
        rsp.msg = QStringLiteral("删除历史头像失败！！！");
    } else {
        check(m_http, m_replyData, QStringLiteral("删除历史头像失败！！！"), rsp.isSucced, rsp.msg);
        logResult("ActUserIcoDel", m_http, rsp.isSucced, rsp.msg);
    }
    if (m_callback)
        m_callback(rsp);
}
