#include "tests/support/localservice/DemoFileApi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include "tests/support/http/HttpTestServer.h"

namespace {
const char* const kStored = "/qtask/api/file.json";
const char* const kTemp = "/qtask/api/file/temp.json";
const char* const kPanPrefix = "/qtask/api/pan/my/file/";
const char* const kFilesPrefix = "/demo/files/";

QByteArray envelope(int result, const QString& msg, const QJsonObject& extra = QJsonObject())
{
    QJsonObject o = extra;
    o.insert(QStringLiteral("result"), result);
    if (!msg.isEmpty())
        o.insert(QStringLiteral("msg"), msg);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

DemoFileApi::DemoFileApi(LocalDemoService* service)
    : QObject(service)
    , m_service(service)
{
}

DemoEndpoint DemoFileApi::install(LocalDemoService* service)
{
    DemoFileApi* api = new DemoFileApi(service);
    return [api](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return api->handle(req, me, out);
    };
}

QByteArray DemoFileApi::uploadReply(const HttpTestRequest& req, const DemoPerson& me, bool temporary)
{
    const HttpTestPart* file = nullptr;
    for (const HttpTestPart& p : req.parts) {
        if (p.name == QLatin1String("file"))
            file = &p;
    }
    if (!file || file->fileName.isEmpty())
        return envelope(1, QStringLiteral("没有文件"));
    StoredFile f;
    f.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the last component of the sent name, so a served path stays one segment.
    f.name = QString(file->fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    f.data = file->data;
    f.creatorId = me.uuid;
    f.time = QDateTime::currentMSecsSinceEpoch();
    m_files.insert(f.uuid, f);
    const QString suffix = f.name.contains(QLatin1Char('.')) ? f.name.section(QLatin1Char('.'), -1) : QString();
    QJsonObject o;
    o.insert(QStringLiteral("uuid"), f.uuid);
    o.insert(QStringLiteral("name"), f.name);
    o.insert(QStringLiteral("size"), double(f.data.size()));
    o.insert(QStringLiteral("url"), m_service->http()->baseUrl() + QLatin1String(kFilesPrefix) + f.uuid + QLatin1Char('/')
                                        + QString::fromLatin1(QUrl::toPercentEncoding(f.name)));
    if (temporary) {
        o.insert(QStringLiteral("ext"), suffix);
        o.insert(QStringLiteral("time"), double(f.time));
    } else {
        o.insert(QStringLiteral("expand"), suffix);
        o.insert(QStringLiteral("md5"),
                 QString::fromLatin1(QCryptographicHash::hash(f.data, QCryptographicHash::Md5).toHex()));
        o.insert(QStringLiteral("summary"), QString());
        o.insert(QStringLiteral("delete"), 0);
        o.insert(QStringLiteral("create_date"), double(f.time));
        o.insert(QStringLiteral("last_up_date"), double(f.time));
        o.insert(QStringLiteral("version"), 1);
        QJsonArray creator;
        creator.append(QJsonObject{{QStringLiteral("uuid"), QStringLiteral("comp")}});
        creator.append(QJsonObject{{QStringLiteral("uuid"), me.uuid}});
        o.insert(QStringLiteral("rel"), QJsonObject{{QStringLiteral("creator"), creator}});
    }
    return envelope(0, QString(), QJsonObject{{QStringLiteral("file"), o}});
}

bool DemoFileApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out)
{
    const QString path = req.path;
    if (path == QLatin1String(kStored) || path == QLatin1String(kTemp)) {
        out = HttpTestReply::json(uploadReply(req, me, path == QLatin1String(kTemp)));
        return true;
    }
    if (path.startsWith(QLatin1String(kPanPrefix)) && path.endsWith(QLatin1String(".json"))) {
        const QString id = path.mid(int(qstrlen(kPanPrefix))).chopped(5);
        if (!m_files.contains(id)) {
            out = HttpTestReply::json(envelope(1, QStringLiteral("文件不存在")));
        } else {
            m_saved[me.uuid].insert(id);
            out = HttpTestReply::json(envelope(0, QStringLiteral("保存成功")));
        }
        return true;
    }
    if (path.startsWith(QLatin1String(kFilesPrefix))) {
        const QString id = path.mid(int(qstrlen(kFilesPrefix))).section(QLatin1Char('/'), 0, 0);
        const auto it = m_files.constFind(id);
        if (it == m_files.constEnd()) {
            out.status = 404;
            out.body = "not found";
        } else {
            out.status = 200;
            out.body = it->data;
            out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
        }
        return true;
    }
    return false;
}
