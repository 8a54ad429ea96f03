#pragma once
// The document centre of the local demo service: its page lists the signed-in person's
// documents and its button asks the client to upload files ("upload_files"); the uploads are
// kept on disk beside the settings and listed newest first.

#include <QList>
#include <QObject>
#include <QString>

#include "tests/support/localservice/LocalDemoService.h"

class DemoDocumentCentre : public QObject {
    Q_OBJECT
public:
    explicit DemoDocumentCentre(LocalDemoService* service);

    // Makes the area, owned by the service.
    static void install(LocalDemoService* service);

    static QByteArray listPage();
    struct Document {
        QString uuid;
        QString name;
        qint64 size = 0;
        qint64 time = 0;
        QString owner;
    };
    QList<Document> documents() const { return m_documents; }

private:
    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);

    LocalDemoService* m_service;
    QList<Document> m_documents;
};
