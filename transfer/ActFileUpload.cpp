#include "transfer/ActFileUpload.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "api/QUpFile.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {
const char* const kTooLarge = "文件大小超过限制（40M），上传失败";
const char* const kEmpty = "文件大小为零，上传失败";
const char* const kOpenFailed = "文件打开失败";
const char* const kFileFailed = "文件失败！！！";
} // namespace

ActFileUpload::ActFileUpload()
    : m_http(nullptr), m_boundary(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    m_opening = "--" + m_boundary.toUtf8() + "\r\n";
    m_separator = "\r\n--" + m_boundary.toUtf8() + "\r\n";
    m_closing = "\r\n--" + m_boundary.toUtf8() + "--\r\n";
    connect(&m_http, &MyHttp::readyRead, this, &ActFileUpload::httpReadyRead);
    connect(&m_http, &MyHttp::uploadProgress, this, &ActFileUpload::httpUpdatePrg);
    connect(&m_http, &MyHttp::finished, this, &ActFileUpload::httpFinished);
}

ActFileUpload::~ActFileUpload() {
    m_cancelled = true;
    m_http.abort();
}

void ActFileUpload::startAsync(const QString& filePath, UploadProgressCallback progress,
                               UploadResultCallback result, void* userData, int type, const QString& url) {
    qvLog()->print(3, "[Action] ActFileUpload startAsync filePath=%s", filePath.toUtf8().constData());
    m_filePath = filePath;
    m_progress = progress;
    m_result = result;
    m_userData = userData;
    m_type = type;
    const qint64 size = QFileInfo(filePath).size();
    if (size > kMaxUploadSize) {
        refuse(QString::fromUtf8(kTooLarge));
        return;
    }
    if (size == 0) {
        refuse(QString::fromUtf8(kEmpty));
        return;
    }
    m_cancelled = false;
    m_reply.clear();
    const QByteArray head =
        QUpFile::formHead(m_opening, m_separator, apiToken(), QFileInfo(filePath).fileName());
    std::unique_ptr<QUpFile> retired = std::move(m_body);
    m_body.reset(new QUpFile(filePath, head, m_closing));
    if (!m_body->openAll()) {
        m_body = std::move(retired);
        refuse(QString::fromUtf8(kOpenFailed));
        return;
    }
    m_http.setContentType(QStringLiteral("multipart/form-data; boundary=") + m_boundary);
    m_http.setContentLength(m_body->size());
    QString target;
    if (!url.isEmpty())
        target = getApiBaseUrl(0) + url + QStringLiteral("&plat=") + apiPlatform();
    else
        target = (type == 1 ? apiUrls().fileUpload : apiUrls().fileTempUpload) + appendCommonQuery();
    m_http.postStream(target, m_body.get());
    if (retired)
        retired.release()->deleteLater();
}

void ActFileUpload::cancel() {
    m_cancelled = true;
    m_http.abort();
}

void ActFileUpload::refuse(const QString& msg) {
    ActFileUploadRsp rsp;
    rsp.error = 999;
    rsp.errorNo = -1;
    rsp.msg = msg;
    deliverResult(rsp);
}

void ActFileUpload::deliverResult(const ActFileUploadRsp& rsp) {
    if (m_result)
        m_result(rsp, m_userData);
    emit sigGetHttpResult(rsp);
}

void ActFileUpload::httpReadyRead() { m_reply += m_http.readAll(); }

void ActFileUpload::httpUpdatePrg(qlonglong sent, qlonglong total) {
    if (m_progress)
        m_progress(sent, total, m_userData);
    emit sigGetHttpUpLoadPrg(sent, total);
}

ActFileUploadRsp ActFileUpload::parseFileReply(const QByteArray& body) {
    ActFileUploadRsp rsp;
    const QJsonObject obj = JsonValue::replyObject(body);
    if (obj.isEmpty()) {
        rsp.msg = QString::fromUtf8(kFileFailed);
        return rsp;
    }
    JsonReply().parseHeader(obj, QString::fromUtf8(kFileFailed), rsp);
    if (rsp.error != 0)
        return rsp;
    const QJsonObject f = obj.value(QStringLiteral("file")).toObject();
    rsp.uuid = JsonValue::text(f.value(QStringLiteral("uuid")));
    rsp.name = JsonValue::text(f.value(QStringLiteral("name")));
    rsp.expand = JsonValue::text(f.value(QStringLiteral("expand")));
    rsp.size = JsonValue::longNumber(f.value(QStringLiteral("size")));
    rsp.url = JsonValue::text(f.value(QStringLiteral("url")));
    rsp.md5 = JsonValue::text(f.value(QStringLiteral("md5")));
    rsp.summary = JsonValue::text(f.value(QStringLiteral("summary")));
    rsp.isDelete = JsonValue::flag(f.value(QStringLiteral("delete")));
    if (f.contains(QStringLiteral("create_date")))
        rsp.createDate = JsonValue::instant(f.value(QStringLiteral("create_date")));
    if (f.contains(QStringLiteral("last_up_date")))
        rsp.lastUpDate = JsonValue::instant(f.value(QStringLiteral("last_up_date")));
    rsp.version = JsonValue::wholeNumber(f.value(QStringLiteral("version")));
    const QJsonArray creator =
        f.value(QStringLiteral("rel")).toObject().value(QStringLiteral("creator")).toArray();
    if (creator.size() >= 2)
        rsp.creatorId = JsonValue::text(creator.at(1).toObject().value(QStringLiteral("uuid")));
    return rsp;
}

ActFileUploadRsp ActFileUpload::parseTempReply(const QByteArray& body) {
    ActFileUploadRsp rsp;
    const QJsonObject obj = JsonValue::replyObject(body);
    rsp.errorNo = JsonReply::resultCode(obj);
    if (rsp.errorNo != 0) {
        rsp.error = 999;
        rsp.msg = JsonValue::text(obj.value(QStringLiteral("msg")));
        return rsp;
    }
    const QJsonObject f = obj.value(QStringLiteral("file")).toObject();
    rsp.uuid = JsonValue::text(f.value(QStringLiteral("uuid")));
    rsp.name = JsonValue::text(f.value(QStringLiteral("name")));
    rsp.expand = JsonValue::text(f.value(QStringLiteral("ext")));
    rsp.size = JsonValue::longNumber(f.value(QStringLiteral("size")));
    rsp.url = JsonValue::text(f.value(QStringLiteral("url")));
    rsp.time = JsonValue::instant(f.value(QStringLiteral("time")));
    rsp.error = 0;
    return rsp;
}

void ActFileUpload::httpFinished() {
    if (m_body)
        m_body->closeAll();
    if (m_cancelled)
        return;
    m_reply += m_http.readAll();
    ActFileUploadRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.error = 1;
        rsp.msg = networkFailureText();
        rsp.errorNo = m_http.errorCode();
        rsp.innerMsg = m_http.errorString();
    } else if (m_type == 1) {
        rsp = parseFileReply(m_reply);
    } else {
        rsp = parseTempReply(m_reply);
    }
    qvLog()->print(3,
                   "[Action] ActFileUpload httpFinished error=%d msg=%s errorNo=%d innerMsg=%s filePath=%s",
                   rsp.error, rsp.msg.toUtf8().constData(), rsp.errorNo, rsp.innerMsg.toUtf8().constData(),
                   m_filePath.toUtf8().constData());
    deliverResult(rsp);
}
