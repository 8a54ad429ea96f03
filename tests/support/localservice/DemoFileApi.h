#pragma once
// The file area of the local demo service: the stored-file and temporary-file uploads keep the
// bytes in memory and answer the "file" object, saving to the document centre answers for known
// files, and the files are served again under "demo/files/<uuid>/<name>".

#include <QByteArray>
#include <QHash>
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

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);

private:
    struct StoredFile {
        QString uuid;
        QString name;
        QByteArray data;
        QString creatorId;
        qint64 time = 0;
    };

    QByteArray uploadReply(const HttpTestRequest& req, const DemoPerson& me, bool temporary);

    LocalDemoService* m_service;
    QHash<QString, StoredFile> m_files;          // by uuid
    QHash<QString, QSet<QString>> m_saved;       // document centre: user id -> file ids
};
