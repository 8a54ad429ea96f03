/*
 * Takes file uploads, keeps each under a new uuid and serves the bytes back under that uuid.
 * handle() routes the requests: uploadReply() fills m_files and answers with an address from
 * urlOf(), which a later request brings back to handle(). storedBytes() and attachmentOf() read
 * the same table for other callers. The bytes of an entry are either in `data` or a slice of a
 * spool file, and an empty spoolFile means the former; code that reads an entry has to check this
 * first.
 */
#include "tests/support/localservice/DemoFileApi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

// `extra` is copied and `result` written over it, so a "result" or a non-empty "msg" replaces a
// key of that name. An empty `msg` is left out of the reply.
QByteArray envelope(int result, const QString& msg, const QJsonObject& extra = QJsonObject()) {
    QJsonObject o = extra;
    o.insert(QStringLiteral("result"), result);
    if (!msg.isEmpty())
        o.insert(QStringLiteral("msg"), msg);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

DemoFileApi::DemoFileApi(LocalDemoService* service) : QObject(service), m_service(service) {
    // The multipart body with its file, a little above the largest file.
    connect(service, &LocalDemoService::started, this, [this] {
        m_service->http()->spoolBodies({QLatin1String(kStored), QLatin1String(kTemp)},
                                       QFileInfo(m_service->settingsPath()).absolutePath() +
                                           QStringLiteral("/uploads"),
                                       kMaxUpload + 1048576);
    });
}

// Returns false for an unknown uuid and also for a file held in memory, leaving the outputs
// untouched. On success the caller must read just `length` bytes from `offset`, as the spool file
// can hold more than the upload.
bool DemoFileApi::storedBytes(const QString& uuid, QString& file, qint64& offset, qint64& length) const {
    const auto it = m_files.constFind(uuid);
    if (it == m_files.constEnd() || it->spoolFile.isEmpty())
        return false;
    file = it->spoolFile;
    offset = it->spoolOffset;
    length = it->size;
    return true;
}

namespace {
// Reads pieces of at most 1 MiB, so a large upload is never in memory whole: 2.5 MiB takes three
// reads. The result is empty when the file can't be opened or positioned, which differs from the
// hash of a zero-length file.
QByteArray md5Of(const QString& file, qint64 offset, qint64 length) {
    QFile f(file);
    QCryptographicHash h(QCryptographicHash::Md5);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return QByteArray();
    while (length > 0) {
        const QByteArray chunk = f.read(qMin<qint64>(1 << 20, length));
        if (chunk.isEmpty())
            break;
        h.addData(chunk);
        length -= chunk.size();
    }
    return h.result().toHex();
}
} // namespace

DemoEndpoint DemoFileApi::install(LocalDemoService* service) {
    DemoFileApi* api = new DemoFileApi(service);
    // The endpoint captures a plain pointer; the object's parent is the service, which deletes it.
    return [api](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return api->handle(req, me, out);
    };
}

QByteArray DemoFileApi::uploadReply(const HttpTestRequest& req, const DemoPerson& me, bool temporary) {
    const HttpTestPart* file = nullptr;
    for (const HttpTestPart& p : req.parts) {
        // A later part of the same name replaces an earlier one, so one request stores one file at
        // most.
        if (p.name == QLatin1String("file"))
            file = &p;
    }
    if (!file || file->fileName.isEmpty())
        return envelope(1, QStringLiteral("没有文件"));
    StoredFile f;
    // Without braces the uuid is just hex digits and hyphens, so urlOf() can put it into a path
    // unencoded.
    f.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the last component of the sent name, so a served path stays one segment.
    f.name =
        QString(file->fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    f.data = file->data;
    f.size = file->data.size();
    if (!file->spoolFile.isEmpty()) {
        // Tested before the insert, so a refused upload leaves no entry. The spool limit set in
        // the constructor is 1 MiB higher, which leaves room for a file slightly over kMaxUpload
        // to get this message.
        if (file->spoolLength > kMaxUpload)
            return envelope(1, QStringLiteral("文件大小超过限制"));
        f.spoolFile = file->spoolFile;
        f.spoolOffset = file->spoolOffset;
        f.size = file->spoolLength;
    }
    f.creatorId = me.uuid;
    f.time = QDateTime::currentMSecsSinceEpoch();
    m_files.insert(f.uuid, f);
    // Text after the last dot: "a.tar.gz" gives "gz", and a name without a dot gives an empty
    // suffix.
    const QString suffix =
        f.name.contains(QLatin1Char('.')) ? f.name.section(QLatin1Char('.'), -1) : QString();
    QJsonObject o;
    o.insert(QStringLiteral("uuid"), f.uuid);
    o.insert(QStringLiteral("name"), f.name);
    o.insert(QStringLiteral("size"), double(f.size));
    o.insert(QStringLiteral("url"), urlOf(f.uuid, f.name));
    // The two kinds of upload are stored alike and differ in the reply: the suffix is "ext" or
    // "expand", the time "time" or "create_date". The temporary one carries no md5, which spares
    // reading a spooled file through.
    if (temporary) {
        o.insert(QStringLiteral("ext"), suffix);
        o.insert(QStringLiteral("time"), double(f.time));
    } else {
        o.insert(QStringLiteral("expand"), suffix);
        const QByteArray md5 = f.spoolFile.isEmpty()
                                   ? QCryptographicHash::hash(f.data, QCryptographicHash::Md5).toHex()
                                   : md5Of(f.spoolFile, f.spoolOffset, f.size);
        o.insert(QStringLiteral("md5"), QString::fromLatin1(md5));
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

// handle() looks at the uuid segment alone, so the name in the address serves the client and
// doesn't affect which file is found.
QString DemoFileApi::urlOf(const QString& uuid, const QString& name) const {
    return m_service->http()->baseUrl() + QLatin1String(kFilesPrefix) + uuid + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QJsonObject DemoFileApi::attachmentOf(const QString& uuid) const {
    const auto it = m_files.constFind(uuid);
    if (it == m_files.constEnd())
        return QJsonObject();
    // Computed anew on each call, so for a spooled file every call reads the whole slice from
    // disk. An unknown uuid has already returned an empty object.
    const QByteArray md5 = it->spoolFile.isEmpty()
                               ? QCryptographicHash::hash(it->data, QCryptographicHash::Md5).toHex()
                               : md5Of(it->spoolFile, it->spoolOffset, it->size);
    return QJsonObject{{QStringLiteral("uuid"), it->uuid},
                       {QStringLiteral("name"), it->name},
                       {QStringLiteral("expand"), it->name.section(QLatin1Char('.'), -1)},
                       {QStringLiteral("size"), double(it->size)},
                       {QStringLiteral("url"), urlOf(it->uuid, it->name)},
                       {QStringLiteral("check_num"), QString::fromLatin1(md5)},
                       {QStringLiteral("create_date"), double(it->time)},
                       {QStringLiteral("version"), 1}};
}

// Returns true once a path belongs to this area, even when the answer is an error; false leaves
// `out` untouched.
bool DemoFileApi::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    const QString path = req.path;
    if (path == QLatin1String(kStored) || path == QLatin1String(kTemp)) {
        out = HttpTestReply::json(uploadReply(req, me, path == QLatin1String(kTemp)));
        return true;
    }
    if (path.startsWith(QLatin1String(kPanPrefix)) && path.endsWith(QLatin1String(".json"))) {
        // Cuts the prefix and the five characters of ".json", so ".../my/file/ab12.json" gives
        // "ab12".
        const QString id = path.mid(int(qstrlen(kPanPrefix))).chopped(5);
        if (!m_files.contains(id)) {
            out = HttpTestReply::json(envelope(1, QStringLiteral("文件不存在")));
        } else {
            // The first save creates the person's set; saving the same file again changes nothing
            // and still answers with success.
            m_saved[me.uuid].insert(id);
            out = HttpTestReply::json(envelope(0, QStringLiteral("保存成功")));
        }
        return true;
    }
    if (path.startsWith(QLatin1String(kFilesPrefix))) {
        // Takes the first segment after the prefix: "ab12/report.pdf" gives "ab12".
        const QString id = path.mid(int(qstrlen(kFilesPrefix))).section(QLatin1Char('/'), 0, 0);
        const auto it = m_files.constFind(id);
        if (it == m_files.constEnd()) {
            out.status = 404;
            out.body = "not found";
        } else {
            out.status = 200;
            if (it->spoolFile.isEmpty()) {
                out.body = it->data;
            } else {
                // A spooled file is named by path, offset and length instead of being loaded into
                // `body`. The offset and length matter, since they limit the reply to the upload's
                // own bytes.
                out.bodyFile = it->spoolFile;
                out.bodyFileOffset = it->spoolOffset;
                out.bodyFileLength = it->size;
            }
            out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
        }
        return true;
    }
    return false;
}
