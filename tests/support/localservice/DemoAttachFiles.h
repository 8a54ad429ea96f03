#pragma once
// The attachments the demo tasks name, served under "qtask/api/file/down/<file id>/<name>": each
// a small word-processing document holding the task's name, or a one-page PDF for a ".pdf"
// name, made when asked for.

#include <QByteArray>
#include <QString>

#include "tests/support/localservice/LocalDemoService.h"

class DemoAttachFiles {
public:
    static DemoEndpoint install();

    // The address of an attachment on the service at `baseUrl`.
    static QString url(const QString& baseUrl, const QString& fileId, const QString& fileName);
    // The bytes served for a file name: a document whose text is the name without its suffix.
    static QByteArray document(const QString& fileName);

    static bool handle(const HttpTestRequest& req, HttpTestReply& out);
};
