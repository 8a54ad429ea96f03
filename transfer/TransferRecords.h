#pragma once
// Records exchanged by the file actions: downloads to a path, multipart uploads and the upload
// agent of web pages.

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "api/JsonReply.h"
#include "app/CommonTypes.h"

struct ActFileDownloadReq {
    QString url;
    QString savePath;
    // The target is replaced, but only by a complete download.
    bool overwrite = false;
    // The target stays; the download gets a numbered name beside it.
    bool renameIfExists = false;
    QString fileId; // "document_id" of document-centre downloads
    // Largest download taken, by its Content-Length and by what arrives; 0 means no bound.
    qint64 maxBytes = 0;
};

struct ActFileDownloadRsp {
    QString msg;      // failure text; empty on success and on cancel
    QString savePath; // the path written; empty unless isSucceed
    QString url;      // empty unless isSucceed
    bool isCancel = false;
    bool isSucceed = false;
};
Q_DECLARE_METATYPE(ActFileDownloadRsp)

struct ActFileUploadRsp : ActRspHeader {
    QString uuid;
    QString name;
    QString expand;
    qint64 size = 0;
    QString url;
    QString md5;
    QString summary;
    QString creatorId;
    bool isDelete = false;
    QDateTime createDate;
    QDateTime lastUpDate;
    QDateTime time;
    int version = 0;
};
Q_DECLARE_METATYPE(ActFileUploadRsp)

using UploadProgressCallback = void (*)(qint64 done, qint64 total, void* userData);
using UploadResultCallback = void (*)(const ActFileUploadRsp& rsp, void* userData);

struct ActWebviewUploadAgentReq {
    QString url;
    QString filePath;
    QByteArray param;
    QString taskid;
    QString pid;
    QString action;
    QString page;
    QVariantMap httpHeader;
};

struct ActWebviewUploadAgentRsp {
    bool success = false;
    QString msg;
    QString taskid;
    QString pid;
    QString agentId;
    QString url;
    QString action;
    QString page;
    QJsonDocument doc;
};

using AgentProgressCallback = void (*)(qint64 done, qint64 total, void* userData);
using AgentFinishedCallback = void (*)(const ActWebviewUploadAgentRsp& rsp, void* userData);
