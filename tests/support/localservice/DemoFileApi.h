#pragma once
// The file area of the local demo service: the stored-file and temporary-file uploads (up to
// 1 GiB) are kept on disk beside the settings, never in memory or the request log, and answer the
// "file" object; saving to the document centre answers for known files, and the files are
// streamed back under "demo/files/<uuid>/<name>".

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include "tests/support/localservice/LocalDemoService.h"

class DemoFileApi : public QObject {
    Q_OBJECT
public:
    explicit DemoFileApi(LocalDemoService* service);

    // Makes the area, owned by the service, and returns the endpoint to register.
    static DemoEndpoint install(LocalDemoService* service);

    static constexpr qint64 kMaxUpload = 1073741824;
    // Where a stored file's bytes are: its spool file, offset and length. False for an unknown id.
    bool storedBytes(const QString& uuid, QString& file, qint64& offset, qint64& length) const;

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);
    // An uploaded file as a task names it among its attachments; empty for an unknown id.
    QJsonObject attachmentOf(const QString& uuid) const;

private:
    struct StoredFile {
        QString uuid;
        QString name;
        QByteArray data;
        QString spoolFile;
        qint64 spoolOffset = 0;
        qint64 size = 0;
        QString creatorId;
        qint64 time = 0;
    };

    QByteArray uploadReply(const HttpTestRequest& req, const DemoPerson& me, bool temporary);
    QString urlOf(const QString& uuid, const QString& name) const;

    LocalDemoService* m_service;
    QHash<QString, StoredFile> m_files;    // by uuid
    QHash<QString, QSet<QString>> m_saved; // document centre: user id -> file ids
};
