/*
 * Serves a document page, the JSON list behind it and the upload that adds to it. install()
 * creates the object and registers handle(), which tells the three paths apart. The page's script
 * fetches the list with the token from its own address, and its button passes the upload address
 * to the client through `jsobject`. Both list and upload work on m_documents, which lives in
 * memory and is filled with a few shared entries by the constructor.
 */
#include "tests/support/localservice/DemoDocumentCentre.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "tests/support/http/HttpTestServer.h"

namespace {
const char* const kPage = "/qtask/html/quorvaneQT/document_center/list.html";
const char* const kUpload = "/qtask/api/pan/upload.json";
const char* const kList = "/qtask/api/pan/list.json";

QByteArray jsonText(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
} // namespace

DemoDocumentCentre::DemoDocumentCentre(LocalDemoService* service) : QObject(service), m_service(service) {
    const QList<QPair<QString, qint64>> seeded = {{QStringLiteral("2026年度工作计划.docx"), 48213},
                                                  {QStringLiteral("客户拜访记录.xlsx"), 20480},
                                                  {QStringLiteral("产品介绍.pdf"), 1843200}};
    for (const auto& s : seeded) {
        // `owner` stays empty here, which the list in handle() takes as visible to everyone.
        Document d;
        d.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        d.name = s.first;
        d.size = s.second;
        d.time = QDateTime(QDate(2026, 3, 2), QTime(9, 30)).toMSecsSinceEpoch();
        m_documents << d;
    }
    // The server and the settings path are read when the service reports its start, not during
    // construction. `this` as context drops the connection when the area is destroyed.
    connect(service, &LocalDemoService::started, this, [this] {
        // The document centre's uploads join the file area's on disk.
        HttpTestServer* http = m_service->http();
        http->spoolBodies({QLatin1String(kUpload)},
                          QFileInfo(m_service->settingsPath()).absolutePath() + QStringLiteral("/uploads"),
                          1073741824LL + 1048576);
    });
}

void DemoDocumentCentre::install(LocalDemoService* service) {
    auto* area = new DemoDocumentCentre(service);
    // The lambda holds a plain pointer; the area is a child of the service and so lives until the
    // service deletes its children.
    service->addEndpoints([area](const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
        return area->handle(req, me, out);
    });
}

QByteArray DemoDocumentCentre::listPage() {
    // param() returns the value still percent-encoded, so it can go into the next address
    // unchanged. Names pass through textContent before innerHTML, so a "<" in a name shows as
    // text. size() rounds down: 48213 bytes show as 47KB and 1843200 as 1MB. Without `jsobject`,
    // as in an ordinary browser, the button does nothing.
    return QByteArray(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>文档中心</title><style>"
        "body{font-family:'Noto Sans CJK SC','WenQuanYi Micro "
        "Hei',sans-serif;margin:18px;color:#333;background:#F8F8F8}"
        "h2{font-size:18px;color:#1f6fb2;display:inline-block;margin-right:20px}"
        "button{padding:6px 20px;background:#1f8fe6;color:#fff;border:0}"
        "table{width:100%;border-collapse:collapse;margin-top:14px;background:#fff}"
        "td,th{padding:6px 8px;border-bottom:1px solid #eee;text-align:left;font-size:13px}</style>"
        "<script>"
        "function param(n){var m=new RegExp('[?&]'+n+'=([^&]*)').exec(location.search);return m?m[1]:'';}"
        "function size(b){return b<1024?b+'B':b<1048576?Math.floor(b/1024)+'KB':Math.floor(b/1048576)+'MB';}"
        // The interface's own form of a time, whatever the engine's locale would write.
        "function two(n){return (n<10?'0':'')+n;}"
        "function when(ms){var d=new Date(ms);return "
        "d.getFullYear()+'-'+two(d.getMonth()+1)+'-'+two(d.getDate())"
        "+' '+two(d.getHours())+':'+two(d.getMinutes());}"
        "function refreshPage(){var x=new XMLHttpRequest();"
        "x.open('GET','/qtask/api/pan/list.json?token='+param('token'));"
        "x.onload=function(){var r=JSON.parse(x.responseText),h='';(r.list||[]).forEach(function(d){"
        "var t=document.createElement('td');t.textContent=d.name;"
        "h+='<tr><td>'+t.innerHTML+'</td><td>'+size(d.size)+'</td><td>'+when(d.time)+'</td></tr>';});"
        "document.getElementById('rows').innerHTML=h;};x.send();}"
        "function "
        "upload(){if(window.jsobject)jsobject.notify(JSON.stringify({apiName:'upload_files',type:'page',"
        "params:{url:'qtask/api/pan/upload.json?folder_id=root&token='+param('token')}}));}"
        "window.onload=refreshPage;"
        "</script></head><body><h2>文档中心</h2><button id=\"upload\" onclick=\"upload()\">上传文件</button>"
        "<table><thead><tr><th>名称</th><th>大小</th><th>上传时间</th></tr></thead><tbody "
        "id=\"rows\"></tbody>"
        "</table></body></html>");
}

bool DemoDocumentCentre::handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out) {
    if (req.path == QLatin1String(kPage)) {
        out.body = listPage();
        out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        return true;
    }
    if (req.path == QLatin1String(kList)) {
        QJsonArray list;
        // Uploads are appended, so walking backwards puts the newest first and the constructor's
        // entries last.
        for (int i = m_documents.size() - 1; i >= 0; --i) {
            const Document& d = m_documents.at(i);
            if (!d.owner.isEmpty() && d.owner != me.uuid)
                continue;
            // JSON numbers are doubles; byte counts and millisecond times are far below 2^53 and
            // stay exact.
            list.append(QJsonObject{
                {"id", d.uuid}, {"name", d.name}, {"size", double(d.size)}, {"time", double(d.time)}});
        }
        out = HttpTestReply::json(jsonText({{"result", 0}, {"list", list}}));
        return true;
    }
    if (req.path != QLatin1String(kUpload))
        return false;
    const HttpTestPart* file = nullptr;
    // There is no break, so the last part named "file" wins. The pointer refers into `req` and is
    // good for this call only.
    for (const HttpTestPart& p : req.parts)
        if (p.name == QLatin1String("file"))
            file = &p;
    if (!file || file->fileName.isEmpty()) {
        out = HttpTestReply::json(jsonText({{"result", 1}, {"msg", QStringLiteral("没有文件")}}));
        return true;
    }
    Document d;
    d.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Keeps the last path component under either separator: "C:\docs\a.pdf" becomes "a.pdf".
    d.name =
        QString(file->fileName).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    // A spoolLength of 0 or more means the bytes went to disk, so an empty spooled file counts as
    // 0; a negative one means they are in `data`.
    d.size = file->spoolLength >= 0 ? file->spoolLength : file->data.size();
    d.time = QDateTime::currentMSecsSinceEpoch();
    d.owner = me.uuid;
    // Only this record is kept by the area; the list needs no access to the bytes.
    m_documents << d;
    out = HttpTestReply::json(
        jsonText({{"result", 0},
                  {"file", QJsonObject{{"uuid", d.uuid}, {"name", d.name}, {"size", double(d.size)}}}}));
    return true;
}
