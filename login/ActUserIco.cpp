#include "login/ActUserIco.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>
#include <cstring>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"

namespace {
const char* const kFormType = "application/x-www-form-urlencoded;charset=utf-8";

void logResult(const char* name, MyHttp& http, bool ok, const QString& msg)
{
    if (http.errorCode() != 0)
        qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s", name, http.errorCode(),
                       http.errorString().toUtf8().constData());
    else
        qvLog()->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", name, ok ? 1 : 0, msg.toUtf8().constData());
}

// The envelope, or the network text after a transport failure.
QJsonObject check(MyHttp& http, const QByteArray& body, const QString& failText, bool& ok, QString& msg)
{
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

HeadTailFileDevice::HeadTailFileDevice(const QString& path, const QByteArray& head, const QByteArray& tail,
                                       QObject* parent)
    : QIODevice(parent)
    , m_file(new QFile(path, this))
    , m_head(head)
    , m_tail(tail)
{
}

HeadTailFileDevice::~HeadTailFileDevice() = default;

bool HeadTailFileDevice::openAll()
{
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    return open(QIODevice::ReadOnly);
}

void HeadTailFileDevice::closeAll()
{
    m_file->close();
    close();
}

qint64 HeadTailFileDevice::size() const { return m_head.size() + m_file->size() + m_tail.size(); }

bool HeadTailFileDevice::seek(qint64 pos)
{
    // Redirects rewind the body.
    return pos >= 0 && pos <= size() && QIODevice::seek(pos);
}

qint64 HeadTailFileDevice::readData(char* data, qint64 maxSize)
{
    if (!m_file->isOpen())
        return -1;
    qint64 p = pos();
    qint64 done = 0;
    const qint64 fileSize = m_file->size();
    while (done < maxSize && p < size()) {
        qint64 n = 0;
        if (p < m_head.size()) {
            n = qMin<qint64>(maxSize - done, m_head.size() - p);
            std::memcpy(data + done, m_head.constData() + p, size_t(n));
        } else if (p < m_head.size() + fileSize) {
            m_file->seek(p - m_head.size());
            n = m_file->read(data + done, qMin<qint64>(maxSize - done, m_head.size() + fileSize - p));
            if (n <= 0)
                return done > 0 ? done : -1;
        } else {
            const qint64 t = p - m_head.size() - fileSize;
            n = qMin<qint64>(maxSize - done, m_tail.size() - t);
            std::memcpy(data + done, m_tail.constData() + t, size_t(n));
        }
        done += n;
        p += n;
    }
    return done;
}

QString ActUserUploadIco::makeBoundary()
{
    // Random, so no image can contain the boundary by design of a sender.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

ActUserUploadIco::ActUserUploadIco()
    : m_boundary(makeBoundary())
{
    m_open = "--" + m_boundary.toLatin1() + "\r\n";
    m_middle = "\r\n--" + m_boundary.toLatin1() + "\r\n";
    m_close = "\r\n--" + m_boundary.toLatin1() + "--\r\n";
    connect(&m_http, &MyHttp::uploadProgress, this, &ActUserUploadIco::sigUpdatePrg);
}

bool ActUserUploadIco::startAsync()
{
    qvLog()->print(3, "[Action] ActUserUploadIco startAsync icoPath=%s", m_path.toUtf8().constData());
    const QString fileName = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.')
        + (m_path.contains(QLatin1Char('.')) ? m_path.section(QLatin1Char('.'), -1) : QString());
    const QByteArray tokenPart = QByteArray("Content-Disposition: form-data; name=\"token\"\r\n"
                                            "Content-Type: text/plain; charset=US-ASCII\r\n"
                                            "Content-Transfer-Encoding: 8bit\r\n\r\n")
        + apiToken().toUtf8();
    const QByteArray fileHead = QStringLiteral("Content-Disposition: form-data; name=\"file\"; filename=\"%1\"\r\n"
                                               "Content-Type: application/octet-stream\r\n"
                                               "Content-Transfer-Encoding: binary\r\n\r\n")
                                    .arg(fileName)
                                    .toUtf8();
    delete m_body;
    m_body = new HeadTailFileDevice(m_path, m_open + tokenPart + m_middle + fileHead, m_close, this);
    if (!m_body->openAll()) {
        ActUserUploadIcoRsp rsp;
        rsp.msg = QStringLiteral("文件打开失败");
        emit sigGetHttpResult(rsp);
        return true;
    }
    m_http.setContentType(QStringLiteral("multipart/form-data; boundary=") + m_boundary);
    m_http.setContentLength(m_body->size());
    m_http.postStream(apiUrls().userUploadHeaderIco + appendCommonQuery(), m_body);
    return true;
}

void ActUserUploadIco::handleResult()
{
    if (m_body)
        m_body->closeAll();
    if (m_cancelled)
        return;
    ActUserUploadIcoRsp rsp;
    const QJsonObject obj = check(m_http, m_replyData, QStringLiteral("头像上传失败！！！"), rsp.isSucced, rsp.msg);
    if (rsp.isSucced)
        rsp.url = JsonValue::text(obj.value(QLatin1String("url")));
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActUserUploadIco httpFinished errror=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    else
        logResult("ActUserUploadIco", m_http, rsp.isSucced, rsp.msg);
    emit sigGetHttpResult(rsp);
}

bool ActUserUpdateIco::startAsync()
{
    qvLog()->print(3, "[Action] ActUserUpdateIco startAsync icoUrl=%s", m_url.toUtf8().constData());
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("ico"), m_url});
    m_http.setContentType(QString::fromLatin1(kFormType));
    m_http.postForm(apiUrls().userChangeHeaderIco, params);
    return true;
}

void ActUserUpdateIco::handleResult()
{
    if (m_cancelled)
        return;
    ActUserUpdateIcoRsp rsp;
    check(m_http, m_replyData, QStringLiteral("修改头像失败！！！"), rsp.isSucced, rsp.msg);
    logResult("ActUserUpdateIco", m_http, rsp.isSucced, rsp.msg);
    emit sigGetHttpResult(rsp);
}

bool ActUserIcoGetAll::startAsync()
{
    qvLog()->print(3, "[Action] ActUserIcoGetAll startAsync");
    m_replyData.clear();
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().userHistoryHeaderIco, params);
    return true;
}

void ActUserIcoGetAll::handleResult()
{
    if (m_cancelled)
        return;
    ActUserIcoGetAllRsp rsp;
    const QJsonObject obj = check(m_http, m_replyData, QStringLiteral("获取用户历史头像失败！！！"), rsp.isSucced, rsp.msg);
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

bool ActUserIcoDel::startAsync()
{
    qvLog()->print(3, "[Action] ActUserIcoDel startAsync");
    m_replyData.clear();
    if (m_ids.isEmpty())
        return true;
    ParamList params;
    appendCommonParams(params);
    for (const QString& id : qAsConst(m_ids))
        params.append({QStringLiteral("ico_id"), id});
    m_http.setContentType(QString::fromLatin1(kFormType));
    m_http.postForm(apiUrls().userDeleteHistoryHeaderIco, params);
    return true;
}

void ActUserIcoDel::handleResult()
{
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
